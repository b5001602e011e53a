/*
 * Runs PaintsOnlyWithin over fills, a text and pictures in one table, to show that the answer
 * depends on the kind of operation as well as on its rectangle.
 */
#include <gtest/gtest.h>

#include "DrawingOps.h"

namespace numira {
namespace {

// A painter leaves out the clip only where the operation cannot paint past it.
TEST(DrawingOps, OnlyAFillOrAPictureInsideItsBoundsMayGoUnclipped) {
  // Spans x 10 to 50 and y 10 to 40, so a fill 40 wide starting at x 11 ends at 51, one pixel out.
  const TBounds within{10, 10, 40, 30};
  TextOp text;
  text.rect = {12, 12, 20, 10};
  text.lines = {"7"};
  struct Case {
    const char* what;
    DrawOp op;
    // Decides only for pictures: the fills go unclipped with it false, and the text stays clipped
    // with it true.
    bool picturesKeepInside;
    bool unclipped;
  };
  const Case cases[] = {
      {"a fill inside", {within, FillRectOp{{12, 12, 20, 10}, {}}}, false, true},
      {"a fill filling it exactly", {within, FillRectOp{within, {}}}, false, true},
      {"a fill one pixel past the right", {within, FillRectOp{{11, 12, 40, 10}, {}}}, false, false},
      {"a fill one pixel above", {within, FillRectOp{{12, 9, 20, 10}, {}}}, false, false},
      {"a text well inside: its glyphs may reach out", {within, text}, true, false},
      {"a picture inside, kept inside by the toolkit",
       {within, ImageOp{{12, 12, 20, 10}, "logo"}},
       true,
       true},
      {"a picture inside, blended by the toolkit", {within, ImageOp{{12, 12, 20, 10}, "logo"}}, false, false},
      {"a picture reaching out", {within, ImageOp{{12, 12, 40, 10}, "logo"}}, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaintsOnlyWithin(c.op, within, c.picturesKeepInside), c.unclipped) << c.what;
  }
}

}  // namespace
}  // namespace numira
