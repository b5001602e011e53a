#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "Application.h"
#include "ufNumira.h"

namespace numira {
namespace {

QWidget* LessonWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("Form1") && w->isVisible()) return w;
  }
  return nullptr;
}

// Runs the program's own loop, does `act` once the window is up, and says whether that ended the
// loop: if the loop runs out of things to do and is about to wait for more, the program went on.
bool RunEndsAfter(const std::function<void(QWidget& window)>& act) {
  Application->CreateForm(Form1);
  bool wentOn = false;
  const auto goesOn = [&] {
    wentOn = true;
    QApplication::exit(1);
  };
  QTimer::singleShot(0, [&] {
    QWidget* window = LessonWindow();
    if (window == nullptr || !QTest::qWaitForWindowActive(window)) return goesOn();
    act(*window);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp,
                     goesOn);
  });
  Application->Run();
  QObject::disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp,
                      nullptr);
  Application->DestroyForms();
  return !wentOn;
}

struct ExitWay {
  const char* name;
  std::function<void(QWidget&)> act;
};

class ExitEndsTheProgram : public ::testing::TestWithParam<ExitWay> {};

TEST_P(ExitEndsTheProgram, AtStart) { EXPECT_TRUE(RunEndsAfter(GetParam().act)); }

// Exit holds the keyboard focus at start, so Space and Enter press it too.
INSTANTIATE_TEST_SUITE_P(
    Ways, ExitEndsTheProgram,
    ::testing::Values(ExitWay{"MouseClick",
                              [](QWidget& w) {
                                QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExit")),
                                                  Qt::LeftButton);
                              }},
                      ExitWay{"Space", [](QWidget& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Space); }},
                      ExitWay{"Return",
                              [](QWidget& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Return); }},
                      ExitWay{"Enter", [](QWidget& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Enter); }}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace numira
