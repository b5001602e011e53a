#pragma once

#include "AccessibleDescription.h"

namespace numira {

// What the lesson's controls are to a screen reader: each number a box one ticks to remove it,
// the warning an alert.
AccessibleTraits DescribeLessonControl(const TControl& control);

}  // namespace numira
