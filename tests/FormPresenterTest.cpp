#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ActivatedLesson.h"
#include "Board.h"
#include "Button.h"
#include "Form.h"
#include "FormPresenter.h"
#include "Label.h"
#include "LessonAccessibility.h"
#include "Panel.h"
#include "PresenterPort.h"
#include "RecordingPort.h"

namespace numira {
namespace {

using testing::RecordingPort;

template <typename T>
T* Add(TForm& form, TWinControl* parent, const char* name) {
  auto* control = new T(&form);
  control->Name = name;
  control->Parent = parent;
  return control;
}

// A form with a button, and a panel holding a label and a panel of its own.
struct Presenter : ::testing::Test {
  Presenter() {
    form.Name = "form";
    form.ClientWidth = 200;
    form.ClientHeight = 100;
    button = Add<TButton>(form, &form, "button");
    outer = Add<TPanel>(form, &form, "outer");
    outer->SetBounds(10, 10, 80, 60);
    label = Add<TLabel>(form, outer, "label");
    label->SetBounds(2, 2, 20, 10);
    inner = Add<TPanel>(form, outer, "inner");
    inner->SetBounds(30, 5, 20, 20);
    presenter.Build();
  }
  void Flush() {
    port.flushRequested = false;
    presenter.Flush();
  }

  TForm form{nullptr};
  TButton* button;
  TPanel* outer;
  TLabel* label;
  TPanel* inner;
  RecordingPort port;
  FormPresenter presenter{form, port};
};

// Windowed controls get a peer each, parent before child; graphic ones are painted, not peered.
TEST_F(Presenter, PeersForWindowedControlsOnlyParentFirst) {
  EXPECT_EQ(port.peers, (std::vector<std::string>{"form", "button", "outer", "inner"}));
}

// A freed panel takes its inner peers with it, innermost first, and its label stops being tracked.
TEST_F(Presenter, FreedPanelDestroysItsPeersInnermostFirst) {
  outer->Free();
  EXPECT_EQ(port.destroyed, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_FALSE(presenter.HasPeer(*inner));
  Flush();  // nothing left that points at the freed controls
}

// A panel taken out of the form takes the labels inside it along, with the changes noted for them:
// a label freed once out of the form is never reached again.
TEST_F(Presenter, PanelTakenOutForgetsTheLabelsInsideIt) {
  Flush();
  label->Left = 40;
  outer->Parent = nullptr;
  port.invalidated.clear();
  label->Free();
  Flush();
  EXPECT_TRUE(port.invalidated.empty());
}

// A surface removed by the click it is handling keeps its mouse until the handler has returned.
TEST_F(Presenter, ClickThatFreesItsOwnSurfaceIsSafe) {
  bool clicked = false;
  struct Freer : TObject {
    TPanel* panel = nullptr;
    bool* clicked = nullptr;
    void Click(TObject* /*sender*/) {
      *clicked = true;
      panel->Free();
    }
  } freer;
  freer.panel = inner;
  freer.clicked = &clicked;
  inner->OnClick = {&freer, &Freer::Click};
  presenter.MousePress(*inner, mbLeft, 5, 5, 1);
  presenter.MouseRelease(mbLeft, 5, 5);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(port.flushRequested);
  Flush();
}

// Hiding or freeing the focused control leaves the focus with the form, not the next button.
TEST_F(Presenter, FocusStaysWithTheFormWhenTheFocusedControlGoes) {
  port.focused = button;
  button->Visible = false;
  EXPECT_EQ(port.focused, nullptr);
  port.focused = inner;
  outer->Free();
  EXPECT_EQ(port.focused, nullptr);
}

// Back from another window, the focus goes where it was, unless that control has gone meanwhile.
TEST_F(Presenter, FocusComesBackWhereItWasUnlessThatControlWent) {
  form.Visible.Store(true);
  for (const bool hideIt : {false, true}) {
    button->Visible = true;
    port.focused = button;
    presenter.WindowDeactivated();
    port.focused = nullptr;  // the toolkit's own choice on return
    if (hideIt) button->Visible = false;
    presenter.FocusArrived(false);
    EXPECT_EQ(port.focused, hideIt ? nullptr : button) << (hideIt ? "hidden meanwhile" : "still there");
  }
}

// A label moved field by field repaints its old and new place once, when the handler is done,
// and through the panel that shows its parent beneath it.
TEST_F(Presenter, GraphicChangesGatherUntilFlush) {
  inner->ParentBackground = true;
  Flush();
  port.invalidated.clear();
  label->Left = 40;
  label->Top = 8;
  EXPECT_TRUE(port.invalidated.empty());
  EXPECT_TRUE(port.flushRequested);
  Flush();
  std::vector<std::pair<const TWinControl*, TBounds>> expected = {
      {outer, {2, 2, 20, 10}}, {outer, {40, 8, 20, 10}}, {inner, {10, 3, 10, 10}}};
  for (const auto& repaint : expected) {
    EXPECT_NE(std::find(port.invalidated.begin(), port.invalidated.end(), repaint), port.invalidated.end())
        << repaint.first->Name << " " << repaint.second.left << "," << repaint.second.top;
  }
}

// A paint of the whole window shows every change made before it: the flush after it repaints only
// what changed since, and a graphic control moved again repaints the place it was painted at.
TEST_F(Presenter, WholeWindowPaintCoversTheChangesBeforeIt) {
  Flush();
  port.invalidated.clear();
  auto* added = Add<TPanel>(form, &form, "added");
  added->SetBounds(100, 10, 20, 20);
  label->Left = 40;
  presenter.WholeWindowPainted();
  inner->Width = 25;
  label->Left = 60;
  Flush();
  const std::vector<std::pair<const TWinControl*, TBounds>> expected = {
      {inner, {0, 0, 25, 20}}, {outer, {40, 2, 20, 10}}, {inner, {10, 0, 15, 7}}, {outer, {60, 2, 20, 10}}};
  EXPECT_EQ(port.invalidated, expected);
}

// Buttons added to a shown form, here inside a panel, are tab stops in the toolkit by the time the
// handler that added them has returned.
TEST_F(Presenter, InsertedControlsAreTabStopsAfterTheFlush) {
  EXPECT_EQ(port.tabStops, (std::vector<TWinControl*>{button}));
  auto* added = Add<TPanel>(form, &form, "added");
  auto* inside = Add<TButton>(form, added, "inside");
  auto* last = Add<TButton>(form, &form, "last");
  EXPECT_TRUE(port.flushRequested);
  Flush();
  EXPECT_EQ(port.tabStops, (std::vector<TWinControl*>{button, inside, last}));
}

// The frame is centred on the desktop once its size is known, and kept on the desktop.
TEST_F(Presenter, ShowCentresTheFrameOnceItIsKnown) {
  form.Position = poScreenCenter;
  port.extents = {4, 30, 4, 4};
  presenter.Show();
  presenter.WindowExposed();
  EXPECT_EQ(port.frame, (TPoint{(1280 - 208) / 2, (800 - 134) / 2}));
}

// The lesson through the presenter: a mark is one state change however many looks change, a
// wrong step shows the warning as an alert that holds the focus.
TEST(PresenterWithLesson, ScreenReaderHearsMarksAlertsAndNews) {
  SetAccessibleDescriber(DescribeLessonControl);
  testing::ActivatedLesson lesson;
  RecordingPort port;
  FormPresenter presenter(lesson.form, port);
  presenter.Build();
  presenter.Show();
  port.notices.clear();
  TPanel* two = lesson.Cell(2);
  const auto stateChanges = [&] {
    return std::count(port.notices.begin(), port.notices.end(),
                      std::pair<const TControl*, AccessibleNotice>{two, AccessibleNotice::StateChanged});
  };
  for (int expected : {1, 2, 3}) {
    presenter.MousePress(*two, mbLeft, 5, 5, 1);
    presenter.MouseRelease(mbLeft, 5, 5);
    EXPECT_EQ(stateChanges(), expected);
  }
  presenter.ControlClicked(*lesson.form.btnNext);
  EXPECT_NE(std::find(port.notices.begin(), port.notices.end(),
                      std::pair<const TControl*, AccessibleNotice>{lesson.form.paneWarning,
                                                                   AccessibleNotice::Alert}),
            port.notices.end());
  // The warning holds the focus, where a screen reader reads it; saying it besides would say it twice.
  EXPECT_EQ(port.focused, lesson.form.paneWarning);
  EXPECT_TRUE(port.spoken.empty());
  SetAccessibleDescriber(nullptr);
}

// At the finish the cells stop answering clicks without any property changing: the next pass
// tells a screen reader once that each now reads as read-only. The board is built on screen, each
// cell joining it before its click handler is set, which is not news.
TEST(PresenterWithLesson, CellsThatStopAnsweringClicksAreToldOnce) {
  SetAccessibleDescriber(DescribeLessonControl);
  TForm1 form(nullptr);
  RecordingPort port;
  FormPresenter presenter(form, port);
  presenter.Build();
  presenter.Show();
  form.Activate();
  presenter.Flush();
  const auto told = [&](int n) {
    return std::count(port.notices.begin(), port.notices.end(),
                      std::pair<const TControl*, AccessibleNotice>{testing::FindCell(form, n),
                                                                   AccessibleNotice::ReadOnlyChanged});
  };
  ASSERT_NE(testing::FindCell(form, 2), nullptr) << "the board is built on the first activation";
  EXPECT_EQ(told(2), 0) << "a cell that answers clicks from the start";
  lesson::MakeInert(form);
  presenter.Flush();
  presenter.Flush();
  for (int n : {1, 2, 97, 100}) EXPECT_EQ(told(n), 1) << "cell " << n;
  SetAccessibleDescriber(nullptr);
}

}  // namespace
}  // namespace numira
