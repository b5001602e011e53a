// The window centring itself on a desktop of two monitors whose primary is not at the desktop's
// top-left corner. Qt's offscreen platform takes its monitors from a file, so each layout runs in
// a process of its own, named by NUMIRA_SCREEN_LAYOUT.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "Application.h"
#include "QtApplicationBackend.h"
#include "WindowHarness.h"

namespace numira::testing {
namespace {

struct Layout {
  const char* name;
  std::vector<QRect> screens;  // the primary first
  QPoint frame;                // where the window's frame lands on the desktop
};

// Without a frame the window is 640 × 436. Left and Top are (desktop size − window size) / 2,
// measured from the primary's corner, so a primary right of or below the desktop's corner pushes
// the window that far; where that would cross the desktop's edge it comes back inside.
const std::vector<Layout> kLayouts = {
    // (2944 − 640) / 2 = 1152 right of the primary at x 1024; (1080 − 436) / 2 = 322.
    {"PrimaryRightOfASmallerMonitor", {{1024, 0, 1920, 1080}, {0, 0, 1024, 768}}, {2176, 322}},
    // 1280 right of x 1920 would end at 3840, past the desktop's 3200: it stops at 3200 − 640.
    {"PrimaryRightOfALargerMonitor", {{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}}, {2560, 322}},
    // (1800 − 436) / 2 = 682 below y 900 would end at 2018, past 1800: it stops at 1800 − 436.
    {"PrimaryBelowAnotherMonitor", {{0, 900, 1600, 900}, {200, 0, 1280, 900}}, {480, 1364}},
    // The primary at the corner: centred on both monitors, across their boundary.
    {"PrimaryLeftOfAnotherMonitor", {{0, 0, 1280, 1024}, {1280, 0, 1280, 1024}}, {960, 294}},
};

const Layout& ThisLayout() {
  const char* name = std::getenv("NUMIRA_SCREEN_LAYOUT");
  for (const Layout& layout : kLayouts) {
    if (name != nullptr && std::string(name) == layout.name) return layout;
  }
  std::fprintf(stderr, "NUMIRA_SCREEN_LAYOUT names no known layout\n");
  std::exit(2);
}

QByteArray ScreensFile(const Layout& layout) {
  // No frame: the offscreen platform's pretend frame is not known yet when the window first shows.
  QByteArray json = "{\"windowFrameMargins\": false, \"screens\": [";
  for (std::size_t i = 0; i < layout.screens.size(); ++i) {
    const QRect& s = layout.screens[i];
    json += QStringLiteral(
                "%1{\"name\": \"screen%2\", \"x\": %3, \"y\": %4, \"width\": %5, \"height\": %6, "
                "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}")
                .arg(i ? QStringLiteral(", ") : QString())
                .arg(i)
                .arg(s.x())
                .arg(s.y())
                .arg(s.width())
                .arg(s.height())
                .toUtf8();
  }
  return json + "]}";
}

using PrimaryOrigin = WindowTest;

TEST_F(PrimaryOrigin, FirstActivationCentresFromThePrimarysCorner) {
  const Layout& layout = ThisLayout();
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), layout.screens.front())
      << "the platform took another layout";
  ASSERT_EQ(Window()->frameGeometry().size(), QSize(640, 436));
  EXPECT_EQ(Window()->frameGeometry().topLeft(), layout.frame);
  // Left and Top read back from where the window is, measured from the primary's corner.
  EXPECT_EQ(QPoint(form_->Left, form_->Top), layout.frame - layout.screens.front().topLeft());
}

}  // namespace
}  // namespace numira::testing

// Readable points in failure messages.
void PrintTo(const QPoint& p, std::ostream* out) { *out << "(" << p.x() << ", " << p.y() << ")"; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(numira::testing::ScreensFile(numira::testing::ThisLayout())) < 0)
    return 2;
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QDir::toNativeSeparators(config).toLocal8Bit());
  qputenv("QT_SCALE_FACTOR", "1");
  numira::qt::QtPlatform platform(argc, argv);
  numira::Application->Initialize();
  return RUN_ALL_TESTS();
}
