/*
 * Works out which notices a control's change calls for and returns them as a list; sending them is
 * left to the caller. Checkable windowed controls are kept in checkables_ with the state last
 * told, so Changed and Sweep report differences rather than every event. Track has to come first
 * for a mark to be reported, and Removed has to come before the control dies, because Sweep
 * dereferences the bare pointers in the map.
 */
#include "AccessibleNotices.h"

#include <utility>

#include "AccessibleDescription.h"
#include "Label.h"

namespace numira {
namespace {

bool IsAlert(const TControl* control) {
  return control != nullptr && DescribeAccessible(*control).role == AccessibleRole::Alert;
}

bool IsForm(const TControl& control) { return control.Parent == nullptr; }

}  // namespace

void AccessibleNotices::Track(TControl& control) {
  if (!control.IsWindowed()) return;
  const AccessibleDescription described = DescribeAccessible(control);
  // A control that is not checkable at this moment gets no entry, so its later marks go untold.
  // Tracking again resets readOnly to unknown.
  if (described.checkable) checkables_[&control] = {described.checked, std::nullopt};
}

AccessibleNoticeList AccessibleNotices::Changed(TControl& control, Change what) {
  AccessibleNoticeList notices;
  if (control.IsWindowed()) {
    // The window's title is the desktop's to announce.
    if (IsForm(control)) return notices;
    if (what == Change::Text) notices.emplace_back(&control, AccessibleNotice::NameChanged);
    if (what == Change::Look) {
      const auto it = checkables_.find(&control);
      const AccessibleDescription described = DescribeAccessible(control);
      if (it != checkables_.end() && described.checked != it->second.checked) {
        it->second.checked = described.checked;
        notices.emplace_back(&control, AccessibleNotice::StateChanged);
      }
    }
    if (what == Change::Visibility && control.Showing() && IsAlert(&control)) {
      notices.emplace_back(&control, AccessibleNotice::Alert);
    }
    return notices;
  }
  TWinControl* parent = control.Parent;
  // Tested before the label check below, so any graphic control on an alert renames it. A label's
  // new text there gives two notices, the alert's first.
  if ((what == Change::Text || what == Change::Visibility) && IsAlert(parent)) {
    notices.emplace_back(parent, AccessibleNotice::NameChanged);
  }
  if (dynamic_cast<TLabel*>(&control) == nullptr) return notices;
  switch (what) {
    case Change::Text:
      notices.emplace_back(&control, AccessibleNotice::NameChanged);
      break;
    case Change::Visibility:
      notices.emplace_back(&control, control.Visible ? AccessibleNotice::Shown : AccessibleNotice::Hidden);
      break;
    case Change::Bounds:
      notices.emplace_back(&control, AccessibleNotice::Moved);
      break;
    default:
      break;
  }
  return notices;
}

AccessibleNoticeList AccessibleNotices::Sweep() {
  AccessibleNoticeList notices;
  for (auto& [control, known] : checkables_) {
    // Only a checkable's click handler decides whether it reads as read-only.
    const bool readOnly = !control->OnClick;
    // The first sweep only records the value. If a handler then goes away, false becomes true and
    // one notice follows; the next sweep finds true twice and stays silent.
    const std::optional<bool> was = std::exchange(known.readOnly, readOnly);
    if (was.has_value() && *was != readOnly) notices.emplace_back(control, AccessibleNotice::ReadOnlyChanged);
  }
  return notices;
}

AccessibleNoticeList AccessibleNotices::Removed(TControl& control) {
  checkables_.erase(&control);
  // A windowed control's peer goes and the toolkit says so; a label has no peer to say it.
  if (control.IsWindowed() || dynamic_cast<TLabel*>(&control) == nullptr) return {};
  // The notice carries the control's pointer, so it must be delivered while the control still
  // exists.
  return {{&control, AccessibleNotice::Destroyed}};
}

}  // namespace numira
