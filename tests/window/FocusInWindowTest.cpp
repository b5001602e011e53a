#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "Button.h"
#include "Form.h"
#include "FormPort.h"
#include "Panel.h"

namespace numira::testing {
namespace {

// A form whose first tab stop sits inside a panel, and a second button on the form itself.
struct FocusInWindow : ::testing::Test, TObject {
  FocusInWindow() {
    form->ClientWidth = 300;
    form->ClientHeight = 200;
    box->SetBounds(10, 10, 120, 80);
    box->TabOrder = 0;
    box->Parent = form;
    inner->SetBounds(10, 10, 80, 30);
    inner->TabOrder = 0;
    inner->Parent = box;
    outer->SetBounds(150, 10, 80, 30);
    outer->TabOrder = 1;
    outer->OnClick = TNotifyEvent(this, &FocusInWindow::OuterClicked);
    outer->Parent = form;
    presenter = std::make_unique<qt::FormPort>(*form);
    presenter->Show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(presenter->Window()));
  }
  ~FocusInWindow() override {
    presenter.reset();
    delete form;
  }
  void OuterClicked(TObject*) { ++outerClicks; }

  TForm* form = new TForm(nullptr);
  TPanel* box = new TPanel(form);
  TButton* inner = new TButton(form);
  TButton* outer = new TButton(form);
  std::unique_ptr<qt::FormPort> presenter;
  int outerClicks = 0;
};

// Qt would hand the focus on to the next button, and the next key would press it.
TEST_F(FocusInWindow, HidingTheContainerOfTheFocusedButtonLeavesTheFocusWithTheForm) {
  ASSERT_EQ(QApplication::focusWidget(), presenter->WidgetFor(*inner))
      << "the first tab stop, inside the panel";
  box->Visible = false;
  QTest::keyClick(presenter->Window()->windowHandle(), Qt::Key_Space);
  QCoreApplication::processEvents();
  EXPECT_EQ(outerClicks, 0);
  EXPECT_NE(QApplication::focusWidget(), presenter->WidgetFor(*outer));
}

}  // namespace
}  // namespace numira::testing
