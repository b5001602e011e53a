/*
 * Answers the desktop's size from the installed source, or a fixed one without it, and moves
 * window frames back onto a desktop.
 */
#include "Screen.h"

#include <algorithm>

namespace numira {
namespace {

constexpr int kFixedDesktopWidth = 1280;
constexpr int kFixedDesktopHeight = 800;

TScreen theScreen;

}  // namespace

TScreen* const Screen = &theScreen;

int TScreen::DesktopWidth() const {
  return source_ != nullptr ? source_->DesktopWidth() : kFixedDesktopWidth;
}

int TScreen::DesktopHeight() const {
  return source_ != nullptr ? source_->DesktopHeight() : kFixedDesktopHeight;
}

TBounds KeptOnDesktop(TBounds frame, TBounds desktop) {
  // std::clamp needs its low bound no higher than its high one, which this check ensures. On a
  // desktop from 0 to 1280, a 400 wide frame at 1000 moves to 880.
  if (frame.width <= desktop.width)
    frame.left = std::clamp(frame.left, desktop.left, desktop.Right() - frame.width);
  if (frame.height <= desktop.height)
    frame.top = std::clamp(frame.top, desktop.top, desktop.Bottom() - frame.height);
  return frame;
}

}  // namespace numira
