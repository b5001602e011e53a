#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcessEnvironment>
#include <QtGlobal>

#include "Application.h"
#include "QtApplicationBackend.h"
#include "WindowHarness.h"

namespace {

// The pixels these tests check depend on the platform, the scale and the font resolution, and the
// caller's Qt settings (QT_SCALE_FACTOR, QT_FONT_DPI, a platform theme...) and display would
// change them: drop them all and bring our own.
void UseOwnOffscreenScreen() {
  const QStringList names = QProcessEnvironment::systemEnvironment().keys();
  for (const QString& name : names) {
    if (name.startsWith(QLatin1String("QT_"))) qunsetenv(name.toLocal8Bit().constData());
  }
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  qputenv("QT_SCALE_FACTOR", QByteArray::number(numira::testing::TestScale()));
}

}  // namespace

// One Qt application for all window tests, set up the way the program sets itself up.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  UseOwnOffscreenScreen();
  numira::qt::QtPlatform platform(argc, argv);
  numira::Application->Initialize();
  return RUN_ALL_TESTS();
}
