#include <gtest/gtest.h>

#include <vector>

#include "FirstPlacement.h"
#include "Form.h"
#include "Monitors.h"
#include "Screen.h"

namespace numira {

namespace {

TEST(ScreenDensity, EachScreenPixelGoesToTheModelPixelPaintedThere) {
  struct Case {
    int dpi, model, screen;
  };
  // Model edges land on the nearest screen pixel, halves up.
  const Case edges[] = {{96, 10, 10},  {120, 10, 13}, {120, 9, 11},
                        {144, 10, 15}, {144, 7, 11},  {120, -1, -1}};
  for (const Case& c : edges)
    EXPECT_EQ(ModelToScreen(c.model, c.dpi), c.screen) << c.dpi << " dpi, " << c.model;
  // At 120 dpi the cell at model x 10 is painted from screen x 13: x 12 still belongs to x 9. Model
  // x 9 is painted from screen x 11 (11.25 rounds down), so 11 is 9, not 8 as 11 / 1.25 floored.
  const Case hits[] = {{120, 9, 12}, {120, 10, 13}, {120, 9, 11}, {144, 9, 14}, {144, 10, 15}, {120, -1, -1}};
  for (const Case& c : hits)
    EXPECT_EQ(ScreenToModel(c.screen, c.dpi), c.model) << c.dpi << " dpi, " << c.screen;

  for (const int dpi : {96, 120, 144, 168, 192, 240}) {
    for (int m = -100; m < 500; ++m) {
      const int first = ModelToScreen(m, dpi);
      const int next = ModelToScreen(m + 1, dpi);
      ASSERT_EQ(ScreenToModel(first, dpi), m) << dpi << " dpi: first pixel of model " << m;
      ASSERT_EQ(ScreenToModel(next - 1, dpi), m) << dpi << " dpi: last pixel of model " << m;
    }
  }
}

struct Desktop : DesktopSource {
  explicit Desktop(const MonitorMap& monitors) : map(monitors) {}
  int DesktopWidth() const override { return map.Desktop().width; }
  int DesktopHeight() const override { return map.Desktop().height; }
  const MonitorMap& map;
};

// The window (640 x 436, with a 1-pixel frame and a 20-pixel caption) centred on desktops of two
// monitors, the primary first, as its activation centres it: from the primary's corner on the
// bounding size of all monitors, then kept on the desktop, then shown on the monitor it lies on.
TEST(MonitorPlacement, TheFrameLandsOnTheDesktopInEveryArrangement) {
  struct Case {
    const char* arrangement;
    std::vector<Monitor> monitors;
    TBounds desktop;  // model pixels
    TPoint model, screen;
  };
  const Case cases[] = {
      {"right of the primary: across their boundary",
       {{{0, 0, 1280, 1024}, 96}, {{1280, 0, 1280, 1024}, 96}},
       {0, 0, 2560, 1024},
       {959, 283},
       {959, 283}},
      {"left of the primary: centring from the primary's corner comes back onto it",
       {{{0, 0, 1280, 1024}, 96}, {{-1280, 0, 1280, 1024}, 96}},
       {-1280, 0, 2560, 1024},
       {638, 283},
       {638, 283}},
      {"above the primary",
       {{{0, 0, 1280, 1024}, 96}, {{0, -1024, 1280, 1024}, 96}},
       {0, -1024, 1280, 2048},
       {319, 567},
       {319, 567}},
      {"below the primary: across their boundary",
       {{{0, 0, 1280, 1024}, 96}, {{0, 1024, 1280, 1024}, 96}},
       {0, 0, 1280, 2048},
       {319, 795},
       {319, 795}},
      {"a larger monitor left of the primary",
       {{{0, 0, 1280, 1024}, 96}, {{-1920, 0, 1920, 1080}, 96}},
       {-1920, 0, 3200, 1080},
       {638, 311},
       {638, 311}},
      {"a denser monitor left of the primary counts at its own density",
       {{{0, 0, 1920, 1080}, 96}, {{-2880, 0, 2880, 1620}, 144}},
       {-2880, 0, 4800, 1080},
       {1278, 311},
       {1278, 311}},
      {"a denser monitor right of the primary",
       {{{0, 0, 1920, 1080}, 96}, {{1920, 0, 2880, 1620}, 144}},
       {0, 0, 3840, 1080},
       {1599, 311},
       {1599, 311}},
      {"a denser monitor below a small primary: shown at that monitor's density",
       {{{0, 0, 800, 600}, 96}, {{0, 600, 2880, 1620}, 144}},
       {0, 0, 1920, 1680},
       {639, 611},
       {959, 617}},
      {"a denser primary right of another monitor: shown at the primary's density",
       {{{0, 0, 2880, 1620}, 144}, {{-1920, 0, 1920, 1080}, 96}},
       {-1920, 0, 3840, 1080},
       {1278, 311},
       {1917, 467}},
  };
  TForm form{nullptr};
  form.ClientWidth = 640;
  form.ClientHeight = 436;
  form.SetFrameExtents(1, 20, 1, 1);
  form.Position = poScreenCenter;
  for (const Case& c : cases) {
    const MonitorMap map(c.monitors);
    const Desktop source(map);
    Screen->SetSource(&source);
    const TPoint centred = FirstPlacement(form);
    Screen->SetSource(nullptr);
    EXPECT_EQ(map.Desktop(), c.desktop) << c.arrangement;
    const TPoint model = FrameOnDesktop({centred.x, centred.y, form.Width, form.Height}, map);
    EXPECT_EQ(model, c.model) << c.arrangement;
    const TPoint screen = map.ToScreen(model);
    EXPECT_EQ(screen, c.screen) << c.arrangement;
    EXPECT_EQ(map.ToModel(screen), model) << c.arrangement << ": the window reports where it was put";
    bool onAMonitor = false;
    for (const Monitor& m : c.monitors) onAMonitor = onAMonitor || m.screen.Contains(screen.x, screen.y);
    EXPECT_TRUE(onAMonitor) << c.arrangement;
  }
}

}  // namespace
}  // namespace numira
