/*
 * Answers screen readers through MSAA, with one COM object for each window, painted text or latest
 * announcement they ask about. An object keeps only a shared link to the host and a note of what
 * it stands for; names, states and places are read afresh from the controls at each question, so
 * nothing has to be kept in step. Children are numbered by their place in one list, built the same
 * way for counting, fetching, hit testing, focus and the ids given out by AccessibleChildId.
 * StartAccessibility has to succeed before the rest is used, since it fills the table of library
 * functions that the other calls go through untested.
 */
#include "AccessibleObject.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "AccessibleDescription.h"
#include "Label.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

// The calls into COM and MSAA, from libraries loaded with a screen reader's first question.
struct Libraries {
  HRESULT(WINAPI* coInitializeEx)(LPVOID, DWORD) = nullptr;
  void(WINAPI* coUninitialize)() = nullptr;
  LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* accessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
  BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
};

// One table for the whole program, made at the first call. Its pointers are null until Load
// succeeds, and callers use them without a test.
Libraries& Loaded() {
  static Libraries libraries;
  return libraries;
}

// F is deduced from the table's member, so the signature declared there is what the address gets
// cast to. Nothing checks it against the library: a wrong parameter list would show only when
// called.
template <class F>
bool Find(HMODULE library, const char* name, F& function) {
  // A library that failed to load arrives here as null, so Load needs no check of its own.
  if (library == nullptr) return false;
  // Through the generic function type, which converts to any other without a word.
  function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
  return function != nullptr;
}

bool Load() {
  Libraries& l = Loaded();
  // One pointer can speak for all five, because the table is only ever overwritten with a complete
  // set.
  if (l.sysAllocStringLen != nullptr) return true;
  HMODULE ole = LoadLibraryW(L"ole32.dll");
  HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
  HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
  // Gathered apart from the shared table: if one function is missing, the table stays empty and
  // the next call tries again.
  Libraries found;
  if (!Find(ole, "CoInitializeEx", found.coInitializeEx) ||
      !Find(ole, "CoUninitialize", found.coUninitialize) ||
      !Find(oleacc, "LresultFromObject", found.lresultFromObject) ||
      !Find(oleacc, "AccessibleObjectFromWindow", found.accessibleObjectFromWindow) ||
      !Find(oleaut, "SysAllocStringLen", found.sysAllocStringLen)) {
    return false;
  }
  l = found;
  return true;
}

// What an out-parameter holds before it is given a value.
void Empty(VARIANT* v) {
  *v = VARIANT{};
  v->vt = VT_EMPTY;
}

// What a window's object lists as its children: its painted texts in reading order, its windowed
// children, and on the form the news announced last.
struct Child {
  HWND window = nullptr;  // a windowed child's own window, or the surface a text is painted on
  // Set for a painted text alone. With this null and `announcement` false, the entry stands for a
  // window. The label may be destroyed while an object still holds this pointer, so it is checked
  // by TextControl before it is followed.
  const TControl* text = nullptr;
  bool announcement = false;
};

// The order decides the ids MSAA clients use, counted from 1: on a form with two texts and one
// button, the texts are 1 and 2, the button 3 and the news 4. The list is built anew for each
// question, so an id can come to mean something else once a control is added or removed.
std::vector<Child> ChildrenOf(const AccessibleHost& host, HWND window) {
  std::vector<Child> children;
  const TWinControl* surface = host.ControlOf(window);
  if (surface == nullptr) return children;
  for (const TLabel* label : AccessibleTexts(*surface)) children.push_back({window, label, false});
  for (int i = 0; i < surface->ControlCount(); ++i) {
    const TControl* control = surface->Controls(i);
    if (!control->IsWindowed()) continue;
    // A control without a window yet takes no place in the list, and those after it move up by
    // one.
    if (HWND peer = host.WindowOf(*control)) children.push_back({peer, nullptr, false});
  }
  // Only a surface without a parent, the form, carries the news. It comes last, so its id equals
  // the number of children.
  if (surface->Parent == nullptr) children.push_back({window, nullptr, true});
  return children;
}

// The form is a client area, not a window, because the framed window around it has an object of
// its own, which get_accParent returns. Panes and any value outside the enumeration leave the
// switch for the last line.
LONG ToMsaaRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Window:
      return ROLE_SYSTEM_CLIENT;
    case AccessibleRole::Button:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::CheckBox:
      return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::Alert:
      return ROLE_SYSTEM_ALERT;
    case AccessibleRole::StaticText:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Pane:
      break;
  }
  return ROLE_SYSTEM_PANE;
}

// What a screen reader reads of one object.
struct Reading {
  LONG role = ROLE_SYSTEM_CLIENT;
  std::wstring name;
  LONG state = 0;
  std::wstring defaultAction;
};

// The string is allocated by the system and becomes the caller's to free. Empty text gives S_FALSE
// and a null string, MSAA's way of saying that the property has no value here.
HRESULT Text(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (text.empty()) return S_FALSE;
  *out = Loaded().sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

VARIANT Long(LONG value) {
  VARIANT v;
  Empty(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// Right and bottom are outside: with left 10 and right 20, x = 10 hits and x = 20 misses, so two
// neighbours that share an edge never both claim a point.
bool Inside(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A COM interface has no virtual destructor: an object goes by its own Release, never by delete
// through the interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Accessible final : public IAccessible {
 public:
  Accessible(std::shared_ptr<AccessibleLink> link, Child self) : link_(std::move(link)), self_(self) {}
  virtual ~Accessible() = default;
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // IAccessible derives from IDispatch, and that from IUnknown, so one pointer serves all three.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local, because after the delete the member can no longer be read.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: screen readers call IAccessible directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    AccessibleHost* host = Host();
    if (host == nullptr) return CO_E_OBJNOTCONNECTED;
    // A text and the news belong to the surface's object; a window's object to its parent's, or
    // for the form to the window the desktop frames.
    if (self_.text != nullptr || self_.announcement) {
      *parent = NewWindowAccessible(link_, self_.window);
      return S_OK;
    }
    // A top-level window's ancestor is the desktop, so having a control is what marks the window
    // above as one of the program's own.
    HWND above = GetAncestor(self_.window, GA_PARENT);
    if (above != nullptr && host->ControlOf(above) != nullptr) {
      *parent = NewWindowAccessible(link_, above);
      return S_OK;
    }
    return Loaded().accessibleObjectFromWindow(self_.window, static_cast<DWORD>(OBJID_WINDOW),
                                               __uuidof(IDispatch), reinterpret_cast<void**>(parent));
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    AccessibleHost* host = Host();
    if (host == nullptr) return CO_E_OBJNOTCONNECTED;
    // Texts and the news are leaves: they report zero children and succeed.
    if (IsWindowObject()) *count = static_cast<LONG>(ChildrenOf(*host, self_.window).size());
    return S_OK;
  }

  // Success hands the client a new object whose single reference it must release. The object
  // itself is no child of its own, so CHILDID_SELF is refused like an id past the end.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
    if (child == nullptr) return E_POINTER;
    *child = nullptr;
    if (Host() == nullptr) return CO_E_OBJNOTCONNECTED;
    if (id.vt != VT_I4) return E_INVALIDARG;
    if (id.lVal == CHILDID_SELF) return E_INVALIDARG;
    *child = ChildObject(id.lVal);
    return *child != nullptr ? S_OK : E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
    return WithReading(id, [&](const Reading& r) { return Text(r.name, name); });
  }
  // The object is still read although there is no value to give: one whose control is gone reports
  // itself disconnected, a living one S_FALSE.
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
    return WithReading(id, [&](const Reading&) { return Text({}, value); });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
    return WithReading(id, [&](const Reading&) { return Text({}, description); });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
    if (role == nullptr) return E_POINTER;
    // Emptied before the reading, so that a failure leaves the client a valid VARIANT.
    Empty(role);
    return WithReading(id, [&](const Reading& r) {
      *role = Long(r.role);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
    if (state == nullptr) return E_POINTER;
    Empty(state);
    return WithReading(id, [&](const Reading& r) {
      *state = Long(r.state);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
    return WithReading(id, [&](const Reading&) { return Text({}, help); });
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file != nullptr) *file = nullptr;
    if (topic != nullptr) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* shortcut) override {
    return WithReading(id, [&](const Reading&) { return Text({}, shortcut); });
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
    return WithReading(id, [&](const Reading& r) { return Text(r.defaultAction, action); });
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    Empty(focus);
    AccessibleHost* host = Host();
    if (host == nullptr) return CO_E_OBJNOTCONNECTED;
    if (!IsWindowObject()) return S_FALSE;
    // GetFocus knows only the calling thread's windows. The apartment entered in
    // StartAccessibility brings COM calls to the thread that made the object.
    HWND focused = GetFocus();
    if (focused == nullptr) return S_FALSE;
    if (focused == self_.window) {
      *focus = Long(CHILDID_SELF);
      return S_OK;
    }
    const std::vector<Child> children = ChildrenOf(*host, self_.window);
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Child& c = children[i];
      if (c.text != nullptr || c.announcement) continue;
      // Focus deeper down is answered with the direct child that contains it: for a button in a
      // panel, the form returns the panel, which the client can ask in turn.
      if (c.window == focused || IsChild(c.window, focused)) {
        focus->vt = VT_DISPATCH;
        // Index to id: the third entry, i = 2, is child 3. The new object's reference goes to the
        // client with the VARIANT.
        focus->pdispVal = ChildObject(static_cast<LONG>(i + 1));
        return S_OK;
      }
    }
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    Empty(selection);
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override {
    return WithObject(id, [&](Accessible& object) -> HRESULT {
      AccessibleHost* host = object.Host();
      // Taking the focus must be the only flag; combined with a selection flag it is refused too.
      if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
      const std::optional<Reading> r = object.Read();
      if (!r || !object.IsWindowObject() || (r->state & STATE_SYSTEM_FOCUSABLE) == 0) return S_FALSE;
      host->TakeFocus(object.self_.window);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* width, LONG* height, VARIANT id) override {
    if (x == nullptr || y == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    *x = *y = *width = *height = 0;
    return WithObject(id, [&](Accessible& object) -> HRESULT {
      const std::optional<RECT> r = object.Location();
      // The news has no place, nor has a control that is gone; both leave the four zeros set
      // above.
      if (!r) return S_FALSE;
      *x = r->left;
      *y = r->top;
      *width = r->right - r->left;
      *height = r->bottom - r->top;
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    if (end != nullptr) Empty(end);
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (hit == nullptr) return E_POINTER;
    Empty(hit);
    AccessibleHost* host = Host();
    if (host == nullptr) return CO_E_OBJNOTCONNECTED;
    const std::optional<RECT> own = Location();
    if (!own || !Inside(*own, x, y)) return S_FALSE;
    if (IsWindowObject()) {
      const std::vector<Child> children = ChildrenOf(*host, self_.window);
      // The last listed lies on top: windowed children above the texts painted beneath them.
      for (std::size_t i = children.size(); i-- > 0;) {
        // Each candidate is a fresh object with one reference, which either goes to the client on
        // a hit or is released before the next is tried.
        Accessible* child = ChildObject(static_cast<LONG>(i + 1));
        if (child == nullptr) continue;
        const std::optional<RECT> r = child->Location();
        const std::optional<Reading> read = child->Read();
        // A hidden control still has bounds, so its state must be asked as well. The news drops
        // out here for having no location.
        if (r && read && (read->state & STATE_SYSTEM_INVISIBLE) == 0 && Inside(*r, x, y)) {
          hit->vt = VT_DISPATCH;
          hit->pdispVal = child;
          return S_OK;
        }
        child->Release();
      }
    }
    *hit = Long(CHILDID_SELF);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
    return WithObject(id, [&](Accessible& object) -> HRESULT {
      const std::optional<Reading> r = object.Read();
      // Texts and the news never get this far, since Read gives them no default action.
      if (!r || r->defaultAction.empty() || !object.IsWindowObject()) return DISP_E_MEMBERNOTFOUND;
      object.Host()->ClickLater(object.self_.window);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

 private:
  // The link is shared, so it stays valid as long as a client holds the object. Its host can be
  // null, which callers must test first.
  AccessibleHost* Host() const { return link_->host; }
  bool IsWindowObject() const { return self_.text == nullptr && !self_.announcement; }

  // A new reference to the object listed under `id`, or nullptr.
  Accessible* ChildObject(LONG id) const {
    AccessibleHost* host = Host();
    // An id of 0 has to stop here: less one, as an unsigned index, it would wrap round to the
    // largest number.
    if (host == nullptr || !IsWindowObject() || id < 1) return nullptr;
    const std::vector<Child> children = ChildrenOf(*host, self_.window);
    if (static_cast<std::size_t>(id) > children.size()) return nullptr;
    return new Accessible(link_, children[static_cast<std::size_t>(id) - 1]);
  }

  // Runs `f` on this object, or on the child `id` names.
  template <class F>
  HRESULT WithObject(const VARIANT& id, F f) {
    if (Host() == nullptr) return CO_E_OBJNOTCONNECTED;
    if (id.vt != VT_I4) return E_INVALIDARG;
    // CHILDID_SELF runs on this object and leaves its count alone. A child is made for this one
    // call and released after it, so `f` must not keep a pointer to it.
    if (id.lVal == CHILDID_SELF) return f(*this);
    Accessible* child = ChildObject(id.lVal);
    if (child == nullptr) return E_INVALIDARG;
    const HRESULT result = f(*child);
    child->Release();
    return result;
  }

  template <class F>
  HRESULT WithReading(const VARIANT& id, F f) {
    return WithObject(id, [&](Accessible& object) -> HRESULT {
      const std::optional<Reading> r = object.Read();
      // The host is there but the control has gone, which the client is told in the same way as a
      // missing host.
      return r ? f(*r) : CO_E_OBJNOTCONNECTED;
    });
  }

  // The painted control this object stands for, while it is still painted where it was.
  const TControl* TextControl() const {
    // Needs a host, which Read and Location have tested. The surface is asked whether it still has
    // the label before anyone follows the pointer.
    const TWinControl* surface = Host()->ControlOf(self_.window);
    return surface != nullptr && surface->HasChild(self_.text) ? self_.text : nullptr;
  }

  // Nothing once the control is gone.
  std::optional<Reading> Read() const {
    AccessibleHost* host = Host();
    if (host == nullptr) return std::nullopt;
    Reading r;
    if (self_.announcement) {
      if (host->ControlOf(self_.window) == nullptr) return std::nullopt;
      r.role = ROLE_SYSTEM_ALERT;
      r.name = host->Announcement();
      // Heard, never seen.
      r.state = STATE_SYSTEM_READONLY | STATE_SYSTEM_OFFSCREEN;
      return r;
    }
    const TControl* control = self_.text != nullptr ? TextControl() : host->ControlOf(self_.window);
    if (control == nullptr) return std::nullopt;
    const AccessibleDescription d = DescribeAccessible(*control);
    r.role = ToMsaaRole(d.role);
    r.name = ToUtf16(d.name);
    if (d.invisible) r.state |= STATE_SYSTEM_INVISIBLE;
    if (d.checked) r.state |= STATE_SYSTEM_CHECKED;
    if (d.readOnly) r.state |= STATE_SYSTEM_READONLY;
    // The rest concerns windows: focus, window visibility and actions do not apply to a painted
    // text.
    if (self_.text != nullptr) return r;
    // Also catches a window hidden through an ancestor, as IsWindowVisible looks at the parents
    // too.
    if (!IsWindowVisible(self_.window)) r.state |= STATE_SYSTEM_INVISIBLE;
    // Whatever a click no longer reaches is out of use, as a disabled control is.
    if (d.readOnly) r.state |= STATE_SYSTEM_UNAVAILABLE;
    if (d.focusable) r.state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == self_.window) r.state |= STATE_SYSTEM_FOCUSED;
    if (!d.actions.empty()) {
      // MSAA has room for one default action, so the first stands for all. A toggle is named after
      // what it would do next: a checked box offers "Uncheck".
      if (d.actions.front() == AccessibleAction::Toggle) {
        r.defaultAction = d.checked ? L"Uncheck" : L"Check";
      } else {
        r.defaultAction = L"Press";
      }
    }
    return r;
  }

  std::optional<RECT> Location() const {
    AccessibleHost* host = Host();
    if (host == nullptr || self_.announcement) return std::nullopt;
    if (self_.text != nullptr) {
      const TControl* text = TextControl();
      if (text == nullptr) return std::nullopt;
      return host->ScreenBounds(*text);
    }
    if (host->ControlOf(self_.window) == nullptr) return std::nullopt;
    RECT r{};
    // The form's object is its client area; any other window is all client.
    GetClientRect(self_.window, &r);
    // The rectangle is passed as two points, its corners, and a null target window means screen
    // coordinates, which MSAA expects.
    MapWindowPoints(self_.window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // Starts at one, the creator's own reference, so a new object is handed out without AddRef.
  LONG references_ = 1;
  std::shared_ptr<AccessibleLink> link_;
  // What the object stands for, not its id: it goes on naming the same control when the list
  // around it changes.
  Child self_;
};
#pragma GCC diagnostic pop

}  // namespace

// Load comes first, because CoInitializeEx is itself reached through the table. SUCCEEDED also
// accepts S_FALSE, for a thread already initialised, which needs its own CoUninitialize just the
// same.
bool StartAccessibility() {
  return Load() && SUCCEEDED(Loaded().coInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

// Call it only after StartAccessibility returned true, once for each time and on the same thread;
// before that the pointer may be null.
void StopAccessibility() { Loaded().coUninitialize(); }

// Turns the object into the answer to WM_GETOBJECT, whose wParam is passed on. The system takes
// the references it needs, so the caller still releases its own.
LRESULT AccessibleResult(IAccessible* object, WPARAM wParam) {
  return Loaded().lresultFromObject(__uuidof(IAccessible), wParam, object);
}

IAccessible* NewWindowAccessible(const std::shared_ptr<AccessibleLink>& link, HWND window) {
  return new Accessible(link, {window, nullptr, false});
}

// A null `child` asks for the news: on a form with three texts and one button that is 5. Only
// painted texts are matched by pointer, so a windowed child gives 0, as does anything not listed;
// 0 is also CHILDID_SELF, the surface itself.
LONG AccessibleChildId(const AccessibleHost& host, const TWinControl& surface, const TControl* child) {
  HWND window = host.WindowOf(surface);
  if (window == nullptr) return 0;
  const std::vector<Child> children = ChildrenOf(host, window);
  const auto it = std::find_if(children.begin(), children.end(), [&](const Child& c) {
    return child != nullptr ? c.text == child : c.announcement;
  });
  return it != children.end() ? static_cast<LONG>(it - children.begin() + 1) : 0;
}

}  // namespace numira::win32
