/*
 * Checks which surfaces a damaged rectangle of a form reaches and which part of each is named. One
 * form holds nested see-through panels, an opaque panel, a hidden one and a label, and a table
 * pairs rectangles in the form's client coordinates with the full list expected, from the form
 * inward.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Form.h"
#include "Label.h"
#include "Panel.h"
#include "RepaintReach.h"

namespace numira {

// GoogleTest finds this by argument-dependent lookup, so it stays outside the unnamed namespace
// below.
void PrintTo(const SurfaceArea& a, std::ostream* os) {
  *os << (dynamic_cast<const TForm*>(a.surface) != nullptr ? "form" : "panel") << " at " << a.surface->Left
      << "," << a.surface->Top << ": {" << a.area.left << ", " << a.area.top << ", " << a.area.width << ", "
      << a.area.height << "}";
}

namespace {

// A repaint shows through panels that paint their parent beneath them, and stops at everything else.
TEST(RepaintReach, ThroughSeeThroughPanelsOnly) {
  TForm form(nullptr);
  form.ClientWidth = 640;
  form.ClientHeight = 436;
  auto* seeThrough = new TPanel(&form);
  seeThrough->Parent = &form;
  seeThrough->SetBounds(100, 100, 200, 100);
  auto* inner = new TPanel(&form);
  inner->Parent = seeThrough;
  // Relative to its parent, so the form sees this panel at (110, 110).
  inner->SetBounds(10, 10, 50, 50);
  auto* opaque = new TPanel(&form);
  opaque->Parent = &form;
  opaque->ParentBackground = false;
  opaque->SetBounds(400, 0, 100, 100);
  auto* hidden = new TPanel(&form);
  hidden->Parent = &form;
  hidden->Visible = false;
  hidden->SetBounds(0, 300, 50, 50);
  auto* label = new TLabel(&form);
  label->Parent = &form;
  // Overlaps several of the cases yet appears in no expected list: a label has no surface of its
  // own and is painted with the form's.
  label->SetBounds(0, 0, 300, 300);

  struct Case {
    const char* what;
    TBounds area;
    std::vector<SurfaceArea> reach;
  };
  // The area at (90, 90) ends at (130, 130): the outer panel starts at 100 and gets 30 x 30, the
  // inner starts at 110 and gets 20 x 20. At the corner, 640 - 600 and 436 - 400 leave 40 x 36.
  const Case cases[] = {
      {"beside the client area: nothing", {700, 0, 10, 10}, {}},
      {"across the client's corner: clipped to it", {600, 400, 100, 100}, {{&form, {600, 400, 40, 36}}}},
      {"over a see-through panel and the one inside it, each in its own coordinates",
       {90, 90, 40, 40},
       {{&form, {90, 90, 40, 40}}, {seeThrough, {0, 0, 30, 30}}, {inner, {0, 0, 20, 20}}}},
      {"beside the inner panel: it is left alone",
       {200, 150, 20, 20},
       {{&form, {200, 150, 20, 20}}, {seeThrough, {100, 50, 20, 20}}}},
      {"over a panel with its own background", {400, 0, 50, 50}, {{&form, {400, 0, 50, 50}}}},
      {"over a hidden panel", {0, 300, 50, 50}, {{&form, {0, 300, 50, 50}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing whole vectors checks the order too, parent before child.
    EXPECT_EQ(RepaintReach(form, c.area), c.reach);
  }
}

}  // namespace
}  // namespace numira
