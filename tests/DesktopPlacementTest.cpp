/*
 * Checks that KeptOnDesktop moves a frame that sticks out back to the desktop edge it crossed, and
 * leaves alone one that fits or is larger than the desktop.
 */
#include <gtest/gtest.h>

#include "Screen.h"

namespace numira {
namespace {

struct Placement {
  const char* what;
  // Both hold left, top, width and height, so the right edge is a sum: -1920 + 3200 = 1280, and a
  // frame 642 wide is brought back to 1280 - 642 = 638.
  TBounds frame, desktop;
  int left, top;
};

class KeptOnDesktopTest : public ::testing::TestWithParam<Placement> {};

TEST_P(KeptOnDesktopTest, LandsWhereExpected) {
  const Placement& p = GetParam();
  const TBounds kept = KeptOnDesktop(p.frame, p.desktop);
  // Size is compared too: a frame may be moved but not shrunk.
  EXPECT_EQ(kept, (TBounds{p.left, p.top, p.frame.width, p.frame.height}));
}

// Desktops measured from the primary monitor's origin: one on the left of the primary starts at a
// negative x.
INSTANTIATE_TEST_SUITE_P(
    Frames, KeptOnDesktopTest,
    ::testing::Values(
        Placement{"InsideStaysPut", {320, 283, 642, 457}, {0, 0, 1280, 1024}, 320, 283},
        Placement{"PastTheRightEdgeComesBack", {1272, 311, 642, 457}, {-1920, 0, 3200, 1080}, 638, 311},
        Placement{"PastTheBottomComesBack", {319, 783, 642, 457}, {0, -1024, 1280, 1792}, 319, 311},
        Placement{"BeforeTheLeftEdgeComesBack", {-700, 0, 642, 457}, {-600, 0, 1880, 1024}, -600, 0},
        Placement{"WiderThanTheDesktopStaysCentred", {-20, -17, 640, 436}, {0, 0, 600, 401}, -20, -17},
        Placement{"ExactlyFillingTheDesktopFits", {5, 0, 642, 457}, {0, 0, 642, 457}, 0, 0}),
    [](const auto& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace numira
