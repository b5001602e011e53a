#pragma once

namespace numira {

// Where the keyboard focus was before it came to the form's window.
enum class FocusFrom {
  Nothing,              // no window had it yet: the desktop's first focus for the program
  AnotherWindowOfOurs,  // another window of this program
  AnotherProgram,       // outside the program (or nowhere, after the program had it)
};

// When a form becomes the application's active form. The presentation reports what happens to
// its window; each report says whether the form activates now.
//
// The first show activates exactly once, whether or not the desktop ever hands over the focus
// (a kiosk without a window manager, a compositor without a seat). It waits only for the outer
// frame, so that what activation does with the form's outer size sees the real one. Later, only
// focus coming back from another window of the program activates again.
class ActivationRule {
 public:
  // The window was put on screen; frameKnown when its outer frame (if the desktop adds one) is
  // already known.
  [[nodiscard]] bool Shown(bool frameKnown);
  // The window is on screen and its outer frame is now known.
  [[nodiscard]] bool FrameKnown();
  // The window got the keyboard focus. Whoever hands over the focus has framed the window.
  [[nodiscard]] bool FocusArrived(FocusFrom from);

 private:
  bool ActivateFirstTime();

  bool shown_ = false;
  bool activated_ = false;
};

}  // namespace numira
