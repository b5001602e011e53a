// Reads Numira's window as a Windows screen reader does, from a process of its own, through MSAA.
//
//   MsaaTree tree        every object under the window's client area, one a line, indented by depth:
//                        role "name" [states] (default action)
//   MsaaTree windows     the object each child window answers for itself, one a line
//   MsaaTree do NAME...  the default action of the first object of each NAME, in that order
//   MsaaTree focus NAME  the keyboard focus to the first object named NAME (accSelect)
//   MsaaTree events S    for S seconds, each event Numira raises as it arrives: what it is, then
//                        the object it names, read as the tree reads it
//
// Exit status 0 when done, 2 when no Numira window is there, 1 when MSAA fails.

#include <windows.h>
// Defines the interface ids that oleacc.h declares, so that they link.
#include <initguid.h>
// Needs windows.h first.
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

// Bytes as they are: the console's code page would mangle the Chinese texts.
void Write(HANDLE to, const std::string& text) {
  DWORD written = 0;
  WriteFile(to, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Say(const std::string& line) { Write(GetStdHandle(STD_OUTPUT_HANDLE), line + "\n"); }

int Fail(const std::string& sentence, int status = 1) {
  Write(GetStdHandle(STD_ERROR_HANDLE), sentence + "\n");
  return status;
}

std::string RoleName(LONG role) {
  switch (role) {
    case ROLE_SYSTEM_CLIENT:
      return "client";
    case ROLE_SYSTEM_WINDOW:
      return "window";
    case ROLE_SYSTEM_PANE:
      return "pane";
    case ROLE_SYSTEM_PUSHBUTTON:
      return "pushbutton";
    case ROLE_SYSTEM_CHECKBUTTON:
      return "checkbutton";
    case ROLE_SYSTEM_ALERT:
      return "alert";
    case ROLE_SYSTEM_STATICTEXT:
      return "statictext";
    default:
      return "role" + std::to_string(role);
  }
}

std::string StateNames(LONG state) {
  static const struct {
    LONG bit;
    const char* name;
  } kNames[] = {{STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_FOCUSED, "focused"},
                {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_READONLY, "readonly"},
                {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_INVISIBLE, "invisible"},
                {STATE_SYSTEM_OFFSCREEN, "offscreen"},     {STATE_SYSTEM_PRESSED, "pressed"}};
  std::string names;
  for (const auto& [bit, name] : kNames) {
    if ((state & bit) == 0) continue;
    if (!names.empty()) names += ',';
    names += name;
    state &= ~bit;
  }
  if (state != 0) {
    char rest[16];
    std::snprintf(rest, sizeof rest, "0x%lx", static_cast<unsigned long>(state));
    names += names.empty() ? rest : std::string(",") + rest;
  }
  return names;
}

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::wstring Take(BSTR text) {
  std::wstring out = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return out;
}

// One object: itself (id CHILDID_SELF) or a simple child of `object`.
struct Node {
  IAccessible* object;
  LONG id;
};

std::wstring NameOf(const Node& node) {
  BSTR name = nullptr;
  node.object->get_accName(Child(node.id), &name);
  return Take(name);
}

std::string Line(const Node& node) {
  const VARIANT id = Child(node.id);
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  std::string line;
  line += node.object->get_accRole(id, &role) == S_OK && role.vt == VT_I4 ? RoleName(role.lVal) : "?";
  line += " \"" + Utf8(NameOf(node)) + "\"";
  line +=
      " [" +
      std::string(node.object->get_accState(id, &state) == S_OK && state.vt == VT_I4 ? StateNames(state.lVal)
                                                                                     : "?") +
      "]";
  BSTR action = nullptr;
  if (node.object->get_accDefaultAction(id, &action) == S_OK) line += " (" + Utf8(Take(action)) + ")";
  VariantClear(&role);
  VariantClear(&state);
  return line;
}

// Calls `visit` on every object under `node`, depth first; `visit` returns true to stop.
template <class Visit>
bool Walk(const Node& node, int depth, Visit& visit) {
  if (visit(node, depth)) return true;
  if (node.id != CHILDID_SELF || depth > 8) return false;
  LONG count = 0;
  if (node.object->get_accChildCount(&count) != S_OK || count <= 0) return false;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  LONG got = 0;
  if (FAILED(AccessibleChildren(node.object, 0, count, children.data(), &got))) return false;
  bool stop = false;
  for (LONG i = 0; i < got; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (!stop && child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      IAccessible* object = nullptr;
      if (SUCCEEDED(child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        stop = Walk(Node{object, CHILDID_SELF}, depth + 1, visit);
        object->Release();
      }
    } else if (!stop && child.vt == VT_I4) {
      stop = Walk(Node{node.object, child.lVal}, depth + 1, visit);
    }
    VariantClear(&child);
  }
  return stop;
}

IAccessible* ClientObject(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return object;
}

BOOL CALLBACK ListChild(HWND window, LPARAM /*unused*/) {
  IAccessible* object = ClientObject(window);
  if (object == nullptr) {
    Say("(no object)");
    return TRUE;
  }
  Say(Line(Node{object, CHILDID_SELF}));
  object->Release();
  return TRUE;
}

std::string EventName(DWORD event) {
  switch (event) {
    case EVENT_SYSTEM_ALERT:
      return "alert";
    case EVENT_OBJECT_SHOW:
      return "show";
    case EVENT_OBJECT_HIDE:
      return "hide";
    case EVENT_OBJECT_REORDER:
      return "reorder";
    case EVENT_OBJECT_FOCUS:
      return "focus";
    case EVENT_OBJECT_STATECHANGE:
      return "state";
    case EVENT_OBJECT_LOCATIONCHANGE:
      return "location";
    case EVENT_OBJECT_NAMECHANGE:
      return "name";
    default:
      return {};
  }
}

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  const std::string name = EventName(event);
  if (name.empty() || object != OBJID_CLIENT) return;
  IAccessible* source = nullptr;
  VARIANT id;
  VariantInit(&id);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &source,
                                       &id)) ||
      source == nullptr) {
    Say(name + " (gone)");
    return;
  }
  Say(name + " " + Line(Node{source, id.vt == VT_I4 ? id.lVal : CHILDID_SELF}));
  VariantClear(&id);
  source->Release();
}

// Everything Numira's process tells screen readers for `seconds`, as it arrives.
int Listen(HWND window, DWORD seconds) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Heard, process, 0, WINEVENT_OUTOFCONTEXT);
  if (hook == nullptr) return Fail("Windows would not hook Numira's events.");
  Say("listening");
  const ULONGLONG end = GetTickCount64() + seconds * 1000ULL;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  return 0;
}

int Run(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"tree";
  HWND window = FindWindowW(L"NumiraForm", nullptr);
  if (window == nullptr) return Fail("No Numira window is there.", 2);
  if (command == L"events" && argc > 2) return Listen(window, static_cast<DWORD>(_wtoi(argv[2])));
  if (command == L"windows") {
    EnumChildWindows(window, ListChild, 0);
    return 0;
  }
  IAccessible* root = ClientObject(window);
  if (root == nullptr) return Fail("Numira's window gave no accessible object for its client area.");
  int status = 0;
  if (command == L"tree") {
    auto print = [](const Node& node, int depth) {
      Say(std::string(static_cast<std::size_t>(depth) * 2, ' ') + Line(node));
      return false;
    };
    Walk(Node{root, CHILDID_SELF}, 0, print);
  } else if ((command == L"do" || command == L"focus") && argc > 2) {
    // Found in one walk, then acted on: the window carries out each action after answering.
    std::vector<std::wstring> wanted(argv + 2, argv + argc);
    std::vector<Node> found(wanted.size(), Node{nullptr, CHILDID_SELF});
    auto collect = [&](const Node& node, int) {
      const std::wstring name = NameOf(node);
      for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (found[i].object != nullptr || wanted[i] != name) continue;
        node.object->AddRef();
        found[i] = node;
      }
      return false;
    };
    Walk(Node{root, CHILDID_SELF}, 0, collect);
    for (std::size_t i = 0; i < wanted.size() && status == 0; ++i) {
      if (found[i].object == nullptr) {
        status = Fail("No object is named " + Utf8(wanted[i]) + ".");
        continue;
      }
      const VARIANT id = Child(found[i].id);
      const HRESULT result = command == L"do" ? found[i].object->accDoDefaultAction(id)
                                              : found[i].object->accSelect(SELFLAG_TAKEFOCUS, id);
      if (result != S_OK) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
        status = Fail("Asking " + Utf8(wanted[i]) + " to " + Utf8(command) + " gave " + code + ".");
      }
    }
    for (Node& node : found) {
      if (node.object != nullptr) node.object->Release();
    }
    if (status == 0) Say("done");
  } else {
    status = Fail("usage: MsaaTree tree | windows | do NAME... | focus NAME | events SECONDS");
  }
  root->Release();
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return Fail("COM would not start.");
  const int status = Run(argc, argv);
  CoUninitialize();
  return status;
}
