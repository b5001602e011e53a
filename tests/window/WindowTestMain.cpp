#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "Application.h"
#include "QtApplicationBackend.h"

// One Qt application for all window tests, set up the way the program sets itself up, on the
// offscreen platform unless told otherwise.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  numira::qt::QtPlatform platform(argc, argv);
  numira::Application->Initialize();
  return RUN_ALL_TESTS();
}
