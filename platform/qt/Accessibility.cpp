/*
 * Presents the form, its panels and their painted labels to assistive technology through Qt.
 * Factory makes a SurfaceAccessible for a SurfaceWidget; that object makes a TextAccessible per
 * label and an AnnouncementAccessible for the window when first needed, registers them with Qt and
 * keeps only their ids. An id is looked up again before use, because Qt may have deleted the
 * interface behind it. Changes come in through NotifyAccessibleChange and news through
 * AccessibleAnnounce, and both do nothing while accessibility is inactive. InstallAccessibility
 * has to run before Qt is asked for these interfaces.
 */
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "AccessibleDescription.h"
#include "FormPort.h"
#include "Label.h"
#include "SurfaceWidget.h"

namespace numira::qt {
namespace {

QString ToQString(const std::string& text) { return QString::fromStdString(text); }

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
  QAccessibleEvent event(iface, type);
  QAccessible::updateAccessibility(&event);
}

QAccessible::Role ToQRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Window:
      return QAccessible::Window;
    case AccessibleRole::Button:
      return QAccessible::Button;
    case AccessibleRole::CheckBox:
      return QAccessible::CheckBox;
    case AccessibleRole::Alert:
      return QAccessible::AlertMessage;
    case AccessibleRole::StaticText:
      return QAccessible::StaticText;
    // Pane shares the return after the switch, which also serves a value outside the enum.
    case AccessibleRole::Pane:
      break;
  }
  return QAccessible::Pane;
}

// A label painted on a surface. It has no widget, so it answers from the control, and only while
// the control is still on that surface: the interface may outlive both.
class TextAccessible final : public QAccessibleInterface {
 public:
  TextAccessible(SurfaceWidget* surface, const TControl* label) : surface_(surface), label_(label) {}

  // Asks the surface's control whether it still holds the label before handing the pointer out.
  // The methods that read the label go through here and treat null as a label that is gone.
  const TControl* Label() const {
    if (surface_ == nullptr || surface_->Control() == nullptr) return nullptr;
    return surface_->Control()->HasChild(label_) ? label_ : nullptr;
  }
  SurfaceWidget* Surface() const { return surface_; }

  bool isValid() const override { return Label() != nullptr; }
  // No QObject stands behind a label; SurfaceAccessible::indexOfChild tells labels from widgets by
  // this null.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return surface_ != nullptr ? surface_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return surface_ != nullptr ? QAccessible::queryAccessibleInterface(surface_.data()) : nullptr;
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    const TControl* label = Label();
    return label != nullptr && t == QAccessible::Name ? ToQString(DescribeAccessible(*label).name)
                                                      : QString();
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

  QRect rect() const override {
    const TControl* label = Label();
    if (label == nullptr || DescribeAccessible(*label).invisible) return {};
    // Left and Top are relative to the surface, while Qt expects screen coordinates, so the corner
    // is mapped and the size passed on as it is.
    return {surface_->mapToGlobal(QPoint(label->Left, label->Top)), QSize(label->Width, label->Height)};
  }

  QAccessible::Role role() const override { return QAccessible::StaticText; }

  QAccessible::State state() const override {
    QAccessible::State state;
    const TControl* label = Label();
    const AccessibleDescription described =
        label != nullptr ? DescribeAccessible(*label) : AccessibleDescription{};
    // A label that is gone reports itself invisible and read-only; Qt's default state, with all
    // flags off, would present it as shown.
    state.invisible = label == nullptr || described.invisible;
    state.readOnly = label == nullptr || described.readOnly;
    return state;
  }

 private:
  // Turns null by itself when the widget is destroyed, which the methods above test for.
  QPointer<SurfaceWidget> surface_;
  // Not owned, and it may outlast the control it points to, so read it through Label().
  const TControl* label_;
};

// News a screen reader should speak although nothing on screen shows it: an object only
// assistive technology sees, a notification that shows once per piece of news, named by it.
class AnnouncementAccessible final : public QAccessibleInterface {
 public:
  explicit AnnouncementAccessible(QWidget* window) : window_(window) {}

  // Replays the notification as hide, rename, show. The first news has nothing to hide and sends
  // only the last two events; the same text said again sends all three.
  void Say(const QString& text) {
    // Hidden first, so that the same news twice still shows twice.
    if (showing_) {
      // The flag and the text change before their events go out, as a client may ask for state()
      // or text() while it handles one.
      showing_ = false;
      Send(this, QAccessible::ObjectHide);
    }
    text_ = text;
    // A client that keeps the names it has read learns the new one before the showing.
    Send(this, QAccessible::NameChanged);
    showing_ = true;
    Send(this, QAccessible::ObjectShow);
  }

  bool isValid() const override { return window_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ != nullptr ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return window_ != nullptr ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

  QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !showing_;
    state.readOnly = true;
    return state;
  }

 private:
  QPointer<QWidget> window_;
  QString text_;
  bool showing_ = false;
};

// The form or a panel: a widget Qt knows, but one whose meaning, name and clicks live in the
// control it shows. Its children are its child widgets, then its labels.
class SurfaceAccessible final : public QAccessibleWidget {
 public:
  explicit SurfaceAccessible(SurfaceWidget* surface) : QAccessibleWidget(surface) {}
  // Deletes by id the interfaces made for this surface, skipping any that Qt has already let go;
  // deleting through the stored id alone could reach one that no longer exists.
  ~SurfaceAccessible() override {
    for (const auto& [label, id] : texts_) {
      if (QAccessible::accessibleInterface(id) != nullptr) QAccessible::deleteAccessibleInterface(id);
    }
    if (announcer_ != 0 && QAccessible::accessibleInterface(announcer_) != nullptr) {
      QAccessible::deleteAccessibleInterface(announcer_);
    }
  }
  // A copy would hold the same ids and delete the same interfaces a second time.
  SurfaceAccessible(const SurfaceAccessible&) = delete;
  SurfaceAccessible& operator=(const SurfaceAccessible&) = delete;

  // The cast holds because the constructor takes only a SurfaceWidget. The result can be null
  // while the widget is still there, so callers test it.
  TWinControl* Control() const { return static_cast<SurfaceWidget*>(widget())->Control(); }

  QAccessible::Role role() const override {
    const TWinControl* control = Control();
    // Asked before the control is tested, so a window without a control still reports itself as a
    // window.
    if (widget()->isWindow()) return QAccessible::Window;
    if (control == nullptr) return QAccessible::Client;
    return ToQRole(DescribeAccessible(*control).role);
  }

  QString text(QAccessible::Text t) const override {
    const TWinControl* control = Control();
    // A window's name is left to Qt, which can take it from the window title.
    if (t != QAccessible::Name || control == nullptr || widget()->isWindow())
      return QAccessibleWidget::text(t);
    return ToQString(DescribeAccessible(*control).name);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const TWinControl* control = Control();
    if (control == nullptr || widget()->isWindow()) return state;
    const AccessibleDescription described = DescribeAccessible(*control);
    if (described.checkable) {
      state.checkable = true;
      state.checked = described.checked;
    }
    // Qt would say so of tab stops only; a cell off the tab cycle takes the focus all the same.
    state.focusable = described.focusable;
    state.readOnly = described.readOnly;
    return state;
  }

  // Counts in the order that child() and indexOfChild() use: child widgets, labels, then the
  // announcer on a window. With 3 widgets and 2 labels a window has 6 children, the labels at 3
  // and 4 and the announcer at 5. The three methods must agree, or a client walking the tree would
  // lose its place.
  int childCount() const override {
    const TWinControl* control = Control();
    return QAccessibleWidget::childCount() +
           (control != nullptr ? static_cast<int>(AccessibleTexts(*control).size()) : 0) +
           (widget()->isWindow() ? 1 : 0);
  }

  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    // Takes negative indexes as well, so the subtraction below yields zero or more before the cast
    // to an unsigned type.
    if (index < widgets) return QAccessibleWidget::child(index);
    const TWinControl* control = Control();
    if (control == nullptr) return nullptr;
    const std::vector<TLabel*> labels = AccessibleTexts(*control);
    const auto at = static_cast<std::size_t>(index - widgets);
    // Building happens here, when a client walks the tree; from then on changes to this label are
    // reported.
    if (at < labels.size()) return TextFor(*labels[at], true);
    return at == labels.size() && widget()->isWindow() ? Announcer() : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    // An object behind the child means a widget, since labels and the announcer have none.
    if (child->object() != nullptr) return QAccessibleWidget::indexOfChild(child);
    if (announcer_ != 0 && child == QAccessible::accessibleInterface(announcer_)) return childCount() - 1;
    const TWinControl* control = Control();
    const auto* text = dynamic_cast<const TextAccessible*>(child);
    // A label painted on another surface is no child of this one, even if it has the same kind of
    // interface.
    if (control == nullptr || text == nullptr || text->Surface() != widget()) return -1;
    const std::vector<TLabel*> labels = AccessibleTexts(*control);
    // Label() is null for a label that has left its surface; that matches no entry and gives -1.
    const auto it = std::find(labels.begin(), labels.end(), text->Label());
    return it != labels.end() ? QAccessibleWidget::childCount() + static_cast<int>(it - labels.begin()) : -1;
  }

  // A click's worth of action for anything that answers clicks, and the focus for anything that
  // takes it: a screen reader moves the focus through this action.
  QStringList actionNames() const override {
    const TWinControl* control = Control();
    if (control == nullptr || widget()->isWindow()) return QAccessibleWidget::actionNames();
    QStringList names;
    // A disabled widget offers no action, and doAction() refuses what is not offered, so this line
    // also blocks clicks on it.
    if (!widget()->isEnabled()) return names;
    const AccessibleDescription described = DescribeAccessible(*control);
    for (const AccessibleAction action : described.actions) {
      names << (action == AccessibleAction::Toggle ? toggleAction() : pressAction());
    }
    if (described.focusable) names << setFocusAction();
    return names;
  }

  void doAction(const QString& name) override {
    if (widget()->isWindow()) {
      QAccessibleWidget::doAction(name);
      return;
    }
    // Checked again at the time of the call, because a client may hold a list of names from before
    // the control changed.
    if (!actionNames().contains(name)) return;
    if (name == pressAction() || name == toggleAction()) {
      // Press and toggle both reach the presenter as a click, so the mark is not changed here.
      static_cast<SurfaceWidget*>(widget())->Port().Presenter().ControlClicked(*Control());
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

  // The label's interface, made and registered on first need unless `create` is false.
  TextAccessible* TextFor(const TControl& label, bool create) const {
    if (const auto it = texts_.find(&label); it != texts_.end()) {
      if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second)) {
        // The cast holds because texts_ is filled only below, with ids of TextAccessible objects.
        return static_cast<TextAccessible*>(known);
      }
      texts_.erase(it);  // Qt let it go when it tore its accessibility down
    }
    if (!create) return nullptr;
    auto* text = new TextAccessible(static_cast<SurfaceWidget*>(widget()), &label);
    // Registering hands the object to Qt, which deletes it by id or when it tears its
    // accessibility down.
    texts_[&label] = QAccessible::registerAccessibleInterface(text);
    return text;
  }

  // The window's voice for news, made and registered on first need.
  AnnouncementAccessible* Announcer() const {
    if (QAccessibleInterface* known =
            announcer_ != 0 ? QAccessible::accessibleInterface(announcer_) : nullptr) {
      return static_cast<AnnouncementAccessible*>(known);
    }
    auto* announcer = new AnnouncementAccessible(widget());
    announcer_ = QAccessible::registerAccessibleInterface(announcer);
    return announcer;
  }

  void ForgetText(const TControl& label) {
    const auto it = texts_.find(&label);
    if (it == texts_.end()) return;
    const QAccessible::Id id = it->second;
    // The entry goes before the event, so a client that asks for this label meanwhile is not led
    // to the old id.
    texts_.erase(it);
    if (QAccessibleInterface* text = QAccessible::accessibleInterface(id)) {
      // Sent while the interface still exists, because the event refers to it; the deletion must
      // stay last.
      QAccessibleEvent gone(text, QAccessible::ObjectDestroyed);
      QAccessible::updateAccessibility(&gone);
      QAccessible::deleteAccessibleInterface(id);
    }
  }

  void CheckedChanged() {
    QAccessible::State changed;
    // A set flag says which state changed, not its new value; a client reads that from state().
    changed.checked = true;
    StateChanged(changed);
  }

  void ReadOnlyChanged() {
    QAccessible::State changed;
    changed.readOnly = true;
    StateChanged(changed);
  }

  void StateChanged(const QAccessible::State& changed) {
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }

 private:
  // Mutable because child() is const yet builds interfaces on demand. The keys are compared as
  // addresses and not followed.
  mutable std::unordered_map<const TControl*, QAccessible::Id> texts_;
  // 0 means that no announcer has been registered.
  mutable QAccessible::Id announcer_ = 0;
};

QAccessibleInterface* Factory(const QString& /*className*/, QObject* object) {
  if (auto* surface = dynamic_cast<SurfaceWidget*>(object)) return new SurfaceAccessible(surface);
  // Null leaves the object to the other factories and to Qt's own interfaces.
  return nullptr;
}

// Null when the control has no peer, or when its peer is not a SurfaceWidget, such as a toolkit
// button, whose interface comes from Qt.
SurfaceAccessible* SurfaceFor(const FormPort& port, const TControl* control) {
  if (control == nullptr) return nullptr;
  QWidget* peer = port.WidgetFor(*control);
  return peer != nullptr ? dynamic_cast<SurfaceAccessible*>(QAccessible::queryAccessibleInterface(peer))
                         : nullptr;
}

}  // namespace

// May be called repeatedly; only the first call registers the factory.
void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

// Windowed controls are told of through their own interface, graphic ones through the label
// interface that their parent's surface keeps.
void NotifyAccessibleChange(const FormPort& port, TControl& control, AccessibleNotice notice) {
  // Nobody listens: asking for interfaces would only build them.
  if (!QAccessible::isActive()) return;
  if (control.IsWindowed()) {
    SurfaceAccessible* surface = SurfaceFor(port, &control);
    if (surface == nullptr) return;
    switch (notice) {
      case AccessibleNotice::NameChanged:
        Send(surface, QAccessible::NameChanged);
        break;
      case AccessibleNotice::StateChanged:
        surface->CheckedChanged();
        break;
      case AccessibleNotice::ReadOnlyChanged:
        surface->ReadOnlyChanged();
        break;
      case AccessibleNotice::Alert:
        Send(surface, QAccessible::Alert);
        break;
      // Qt itself tells clients when a widget is shown or hidden, so those notices send nothing
      // here.
      default:
        break;
    }
    return;
  }
  // A graphic control is reached through its parent, so a Destroyed notice has to come while
  // Parent is still set; without it the label's entry would not be forgotten.
  SurfaceAccessible* parent = SurfaceFor(port, control.Parent);
  if (parent == nullptr) return;
  if (notice == AccessibleNotice::Destroyed) {
    parent->ForgetText(control);
    return;
  }
  // A label's interface is made when a screen reader first asks for it; until then nobody needs
  // telling.
  TextAccessible* text = parent->TextFor(control, false);
  if (text == nullptr) return;
  switch (notice) {
    case AccessibleNotice::NameChanged:
      Send(text, QAccessible::NameChanged);
      break;
    case AccessibleNotice::Shown:
      Send(text, QAccessible::ObjectShow);
      break;
    case AccessibleNotice::Hidden:
      Send(text, QAccessible::ObjectHide);
      break;
    case AccessibleNotice::Moved:
      Send(text, QAccessible::LocationChanged);
      break;
    // State, read-only and alert notices send nothing for a label.
    default:
      break;
  }
}

void AccessibleAnnounce(const FormPort& port, const std::string& text) {
  if (!QAccessible::isActive()) return;
  // The form's own interface holds the announcer, so news is dropped while the form has no peer to
  // ask.
  if (SurfaceAccessible* window = SurfaceFor(port, &port.Form())) window->Announcer()->Say(ToQString(text));
}

}  // namespace numira::qt
