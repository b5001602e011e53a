/*
 * Answers desktop size queries from the installed source, asked afresh on each call, or with a
 * fixed 1280 by 800 without one.
 */
#include "Screen.h"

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

}  // namespace numira
