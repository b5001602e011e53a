/*
 * Turns controls into the descriptions a screen reader is given. DescribeAccessible sends labels
 * and windowed controls down separate paths; for a windowed control other than a form, the
 * describer installed by the program decides whether it is a check box, an alert or plain. Role,
 * name, focus and actions then follow from that kind together with the control's caption, tab stop
 * and click handler.
 */
#include "AccessibleDescription.h"

#include <algorithm>
#include <utility>

#include "Form.h"
#include "Label.h"

namespace numira {
namespace {

// A function-local static is built on first use, so a describer can be installed even during
// static initialisation.
AccessibleDescriber& Describer() {
  static AccessibleDescriber describe;
  return describe;
}

AccessibleDescription DescribeText(const TLabel& label) {
  AccessibleDescription d;
  d.role = AccessibleRole::StaticText;
  d.name = label.Caption;
  d.readOnly = true;
  d.invisible = !label.Showing();
  return d;
}

AccessibleDescription DescribeSurface(const TWinControl& control) {
  AccessibleDescription d;
  d.name = control.Caption;
  d.invisible = !control.Showing();
  // A form returns before the describer is asked, so it gets no actions and is not marked
  // focusable.
  if (dynamic_cast<const TForm*>(&control) != nullptr) {
    d.role = AccessibleRole::Window;
    return d;
  }
  const AccessibleTraits traits = ProgramTraits(control);
  switch (traits.kind) {
    case AccessibleTraits::Kind::CheckBox:
      d.role = AccessibleRole::CheckBox;
      d.checkable = true;
      d.checked = traits.checked;
      break;
    case AccessibleTraits::Kind::Alert:
      d.role = AccessibleRole::Alert;
      break;
    case AccessibleTraits::Kind::Plain:
      // A click handler is all that tells a button from a pane here.
      d.role = control.OnClick ? AccessibleRole::Button : AccessibleRole::Pane;
      break;
  }
  // A warning without a caption says what its labels say.
  if (d.name.empty() && d.role == AccessibleRole::Alert) {
    // Labels are joined in reading order with single spaces: "Disk full" above "Free some space"
    // reads "Disk full Free some space".
    for (const TLabel* label : AccessibleTexts(control)) {
      if (!label->Visible || label->Caption.Value().empty()) continue;
      if (!d.name.empty()) d.name += ' ';
      d.name += label->Caption.Value();
    }
  }
  d.focusable = control.TabStop || d.role == AccessibleRole::CheckBox || d.role == AccessibleRole::Alert;
  // A box that no longer answers clicks is there to be read, not changed.
  if (d.role == AccessibleRole::CheckBox && !control.OnClick) d.readOnly = true;
  // Anything that answers clicks can be clicked from the screen reader while it is on screen.
  if (control.OnClick && control.Showing()) {
    // A clickable check box offers both actions, Toggle ahead of Press.
    if (d.role == AccessibleRole::CheckBox) d.actions.push_back(AccessibleAction::Toggle);
    d.actions.push_back(AccessibleAction::Press);
  }
  return d;
}

}  // namespace

void SetAccessibleDescriber(AccessibleDescriber describe) { Describer() = std::move(describe); }

AccessibleTraits ProgramTraits(const TControl& control) {
  // With no describer installed, the default traits apply.
  return Describer() ? Describer()(control) : AccessibleTraits{};
}

AccessibleDescription DescribeAccessible(const TControl& control) {
  if (const auto* label = dynamic_cast<const TLabel*>(&control)) return DescribeText(*label);
  if (control.IsWindowed()) return DescribeSurface(static_cast<const TWinControl&>(control));
  return {};
}

std::vector<TLabel*> AccessibleTexts(const TWinControl& surface) {
  std::vector<TLabel*> labels;
  for (int i = 0; i < surface.ControlCount(); ++i) {
    if (auto* label = dynamic_cast<TLabel*>(surface.Controls(i))) labels.push_back(label);
  }
  // Orders by Top, then Left; labels at the same position keep their order among the surface's
  // controls. Labels inside nested windowed children are not collected.
  std::stable_sort(labels.begin(), labels.end(), [](const TLabel* a, const TLabel* b) {
    return std::pair<int, int>(a->Top, a->Left) < std::pair<int, int>(b->Top, b->Left);
  });
  return labels;
}

}  // namespace numira
