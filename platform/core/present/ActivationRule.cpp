/*
 * Whichever report first finds the window shown, with its frame known or the focus arriving, uses
 * up the one activation that activated_ guards.
 */
#include "ActivationRule.h"

namespace numira {

bool ActivationRule::ActivateFirstTime() {
  if (activated_) return false;
  activated_ = true;
  return true;
}

bool ActivationRule::Shown(bool frameKnown) {
  shown_ = true;
  return frameKnown && ActivateFirstTime();
}

bool ActivationRule::FrameKnown() { return shown_ && ActivateFirstTime(); }

bool ActivationRule::FocusArrived(FocusFrom from) {
  if (!shown_) return false;
  if (ActivateFirstTime()) return true;
  return from == FocusFrom::AnotherWindowOfOurs;
}

}  // namespace numira
