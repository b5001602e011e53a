#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Control.h"
#include "PresenterPort.h"
#include "Property.h"

namespace numira {

using AccessibleNoticeList = std::vector<std::pair<TControl*, AccessibleNotice>>;

// Which change tells a screen reader what. A mark is a change of state, told once however many
// looks change with it; a warning that shows is an alert, and a label's new text renames the
// warning that holds it, so the alert reads what it says now.
class AccessibleNotices {
 public:
  // A control joined a form on screen: its state now is what a later change is measured against.
  void Track(TControl& control);
  AccessibleNoticeList Changed(TControl& control, Change what);
  AccessibleNoticeList Removed(TControl& control);
  // Controls that started or stopped answering clicks since the last sweep. Handlers clear or set
  // a click handler without any property telling of it, so the presenter asks after each pass.
  AccessibleNoticeList Sweep();

 private:
  struct Checkable {
    bool checked = false;
    // Known from the first sweep on: a control joins its parent before its handlers are set.
    std::optional<bool> readOnly;
  };
  std::unordered_map<TControl*, Checkable> checkables_;
};

}  // namespace numira
