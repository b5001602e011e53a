#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <set>

#include "FormPort.h"
#include "SieveModel.h"
#include "ufNumira.h"

namespace numira::testing {

inline const QRgb kGreen = qRgb(128, 255, 128);  // the window
inline const QRgb kBlue = qRgb(0, 0, 255);
inline const QRgb kAqua = qRgb(0, 255, 255);
inline const QRgb kRed = qRgb(255, 0, 0);
inline const QRgb kNavy = qRgb(0, 0, 128);
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kWhite = qRgb(255, 255, 255);

// The screen scale this run of the window tests is for: NUMIRA_TEST_SCALE, or 1.
double TestScale();

// The lesson window shown on the offscreen platform, active, with its board built. Everything a
// person does goes in as Qt input events.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  QWidget* Window() const { return presenter_->Window(); }
  QWidget* Widget(const TControl& control) const { return presenter_->WidgetFor(control); }
  TPanel* Cell(int n) const;
  std::set<int> Numbers() const;

  void HoverCell(int n, QPoint offset = {19, 19});
  void HoverAt(QPoint clientPoint);
  void ClickCell(int n);
  void DoubleClickCell(int n);
  void ClickAt(QPoint clientPoint);
  void ClickNext();
  // Another window of this program takes the focus, then the lesson window gets it back.
  void ReactivateFromAnotherWindow();
  // Marks exactly these numbers by clicking cells that are not marked yet.
  void MarkByClicking(const std::set<int>& numbers);
  // Lets queued repaints and deferred deletions run.
  static void Settle();
  QImage Grab();

  TForm1* form_;
  std::unique_ptr<qt::FormPort> presenter_;
};

}  // namespace numira::testing
