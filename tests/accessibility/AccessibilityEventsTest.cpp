// What the window tells a screen reader as the learner works, heard inside the program, as a bridge
// to AT-SPI hears it. Runs on a real display with Qt's accessibility switched on (see session.py).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QByteArray>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Accessibility.h"
#include "Application.h"
#include "LessonAccessibility.h"
#include "QtApplicationBackend.h"
#include "WindowHarness.h"

namespace numira::testing {
namespace {

struct Heard {
  QAccessible::Event type;
  QObject* object;
  QAccessible::Role role;
  std::string name;
  bool checked;
  bool checkChanged;
};

std::vector<Heard>& Log() {
  static std::vector<Heard> log;
  return log;
}

// Takes the event the way a bridge does: what the interface says at the moment it is sent.
void Record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  if (iface == nullptr || !iface->isValid()) return;
  const bool checkChanged = event->type() == QAccessible::StateChanged &&
                            static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
  Log().push_back({event->type(), iface->object(), iface->role(),
                   iface->text(QAccessible::Name).toStdString(), static_cast<bool>(iface->state().checked),
                   checkChanged});
}

class AccessibleWindow : public WindowTest {
 protected:
  AccessibleWindow() {
    Settle();
    heardWhileBuilding_ = Log();
    Log().clear();
  }

  QAccessibleInterface* Root() const { return QAccessible::queryAccessibleInterface(Window()); }
  QAccessibleInterface* Of(const TControl& control) const {
    return QAccessible::queryAccessibleInterface(Widget(control));
  }

  // A screen reader reads the whole window before it follows changes.
  std::vector<QAccessibleInterface*> ReadTree() const {
    std::vector<QAccessibleInterface*> all;
    std::vector<QAccessibleInterface*> todo{Root()};
    while (!todo.empty()) {
      QAccessibleInterface* at = todo.back();
      todo.pop_back();
      all.push_back(at);
      for (int i = 0; i < at->childCount(); ++i) todo.push_back(at->child(i));
    }
    return all;
  }

  QAccessibleInterface* TextNamed(const std::string& name) const {
    for (QAccessibleInterface* i : ReadTree()) {
      if (i->role() == QAccessible::StaticText && i->text(QAccessible::Name).toStdString() == name) return i;
    }
    return nullptr;
  }

  static std::vector<Heard> HeardOf(QAccessible::Event type, const std::vector<Heard>& log = Log()) {
    std::vector<Heard> out;
    for (const Heard& h : log) {
      if (h.type == type) out.push_back(h);
    }
    return out;
  }

  // What a screen reader speaks unasked: notifications as they show.
  static std::vector<Heard> Spoken(const std::vector<Heard>& log = Log()) {
    std::vector<Heard> out;
    for (const Heard& h : HeardOf(QAccessible::ObjectShow, log)) {
      if (h.role == QAccessible::Notification) out.push_back(h);
    }
    return out;
  }

  std::vector<Heard> heardWhileBuilding_;
};

TEST_F(AccessibleWindow, AMouseClickOnACellIsHeardOnceAsThatCellsCheckChange) {
  ReadTree();
  for (const bool marked : {true, false}) {
    Log().clear();
    ClickCell(7);
    std::vector<Heard> changes;
    for (const Heard& h : HeardOf(QAccessible::StateChanged)) {
      if (h.checkChanged) changes.push_back(h);
    }
    ASSERT_EQ(changes.size(), 1u) << "marked " << marked;
    EXPECT_EQ(changes[0].object, Widget(*Cell(7)));
    EXPECT_EQ(changes[0].role, QAccessible::CheckBox);
    EXPECT_EQ(changes[0].name, "7");
    EXPECT_EQ(changes[0].checked, marked);
  }
}

TEST_F(AccessibleWindow, AWrongBoardAlertsAndTheWarningTakesTheFocusEveryTime) {
  ReadTree();
  ClickCell(1);
  ClickCell(2);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Log().clear();
    ClickNext();
    const std::vector<Heard> alerts = HeardOf(QAccessible::Alert);
    ASSERT_EQ(alerts.size(), 1u) << "attempt " << attempt;
    EXPECT_EQ(alerts[0].object, Widget(*form_->paneWarning));
    EXPECT_EQ(alerts[0].role, QAccessible::AlertMessage);
    EXPECT_EQ(alerts[0].name, TaughtStepAt(0)->error);
    // The warning takes the focus, and the screen reader reads it from there; an announcement
    // besides would say it twice. The click gave Next the focus first.
    const std::vector<Heard> focused = HeardOf(QAccessible::Focus);
    ASSERT_FALSE(focused.empty()) << "attempt " << attempt;
    EXPECT_EQ(focused.back().object, Widget(*form_->paneWarning));
    EXPECT_EQ(focused.back().role, QAccessible::AlertMessage);
    EXPECT_EQ(focused.back().name, TaughtStepAt(0)->error);
    EXPECT_EQ(std::count_if(focused.begin(), focused.end(),
                            [&](const Heard& h) { return h.object == Widget(*form_->paneWarning); }),
              1)
        << "attempt " << attempt;
    EXPECT_TRUE(Of(*form_->paneWarning)->state().focused);
    EXPECT_TRUE(Spoken().empty()) << "attempt " << attempt;
    Log().clear();
    ClickAt(QPoint(200, 200));
    ASSERT_FALSE(form_->paneWarning->Visible);
    EXPECT_TRUE(Of(*form_->paneWarning)->state().invisible);
    EXPECT_TRUE(HeardOf(QAccessible::Alert).empty()) << "putting the warning away is no alert";
    EXPECT_TRUE(Spoken().empty()) << "putting the warning away says nothing";
  }
}

// By keys, the board takes the focus at its cursor's cell and the focus follows the cursor; every
// cell reads as able to take it, the one a Tab reaches or not.
TEST_F(AccessibleWindow, TheFocusIsHeardOnTheCellUnderTheCursor) {
  ReadTree();
  for (const int n : Numbers()) EXPECT_TRUE(Of(*Cell(n))->state().focusable) << n;
  struct Move {
    Qt::Key key;
    int cell;
  };
  for (const Move move : {Move{Qt::Key_Tab, 1}, Move{Qt::Key_Right, 2}, Move{Qt::Key_Down, 12}}) {
    Log().clear();
    QTest::keyClick(Window()->windowHandle(), move.key);
    Settle();
    const std::vector<Heard> focused = HeardOf(QAccessible::Focus);
    ASSERT_EQ(focused.size(), 1u) << QTest::toString(move.key);
    EXPECT_EQ(focused[0].object, Widget(*Cell(move.cell)));
    EXPECT_EQ(focused[0].role, QAccessible::CheckBox);
    EXPECT_EQ(focused[0].name, std::to_string(move.cell));
    EXPECT_TRUE(Of(*Cell(move.cell))->state().focused);
  }
  Log().clear();
  QTest::keyClick(Window()->windowHandle(), Qt::Key_Space);
  Settle();
  std::vector<Heard> changes;
  for (const Heard& h : HeardOf(QAccessible::StateChanged)) {
    if (h.checkChanged) changes.push_back(h);
  }
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].name, "12");
  EXPECT_TRUE(changes[0].checked);
}

// A screen reader may put the focus on any cell itself (AT-SPI's grabFocus is this action): the
// window hears of it, and its cursor and frame go there.
TEST_F(AccessibleWindow, AScreenReaderFocusingACellMovesTheCursorThere) {
  QAccessibleInterface* cell = Of(*Cell(37));
  ASSERT_TRUE(cell->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
  cell->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  Settle();
  EXPECT_TRUE(cell->state().focused);
  const TBounds place = Cell(37)->BoundsRect();
  EXPECT_EQ(form_->boxSelect->BoundsRect(), (TBounds{place.left - 2, place.top - 2, 42, 42}));
  QTest::keyClick(Window()->windowHandle(), Qt::Key_Right);
  Settle();
  EXPECT_TRUE(Of(*Cell(38))->state().focused);
  // Tab round the window comes back to the cell the screen reader chose, moved on by the key.
  for (int i = 0; i < 2; ++i) QTest::keyClick(Window()->windowHandle(), Qt::Key_Tab);
  Settle();
  EXPECT_TRUE(Of(*Cell(38))->state().focused);
}

// A client that keeps the names it has read must learn the new one before the showing.
TEST_F(AccessibleWindow, EachPassedStepIsAnnouncedOnceByTitleAndHintAndNothingWhileBuilding) {
  EXPECT_TRUE(Spoken(heardWhileBuilding_).empty());
  ReadTree();
  for (const TaughtStep& pass : kTaughtSteps) {
    MarkByClicking(RequiredMarks(pass.key, Numbers()));
    Log().clear();
    ClickNext();
    const TaughtStep* following = TaughtStepAt(pass.nextKey);
    const std::string news = following != nullptr
                                 ? std::string(following->title) + " " + std::string(following->hint)
                                 : std::string(kFinishedTitle) + " " + std::string(kFinishedHint);
    const std::vector<Heard> spoken = Spoken();
    ASSERT_EQ(spoken.size(), 1u) << pass.key;
    EXPECT_EQ(spoken[0].object, nullptr) << "seen by no one but assistive technology";
    EXPECT_EQ(spoken[0].name, news);
    const auto show = std::find_if(Log().begin(), Log().end(), [](const Heard& h) {
      return h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification;
    });
    const bool renamedFirst = std::any_of(Log().begin(), show, [&](const Heard& h) {
      return h.type == QAccessible::NameChanged && h.role == QAccessible::Notification && h.name == news;
    });
    EXPECT_TRUE(renamedFirst) << pass.key;
  }
}

TEST_F(AccessibleWindow, APassedStepRenamesTitleAndHintAndTheTreeLosesTheRemovedCell) {
  ReadTree();
  ClickCell(1);
  Log().clear();
  ClickNext();
  std::vector<std::string> renamed;
  for (const Heard& h : HeardOf(QAccessible::NameChanged)) {
    if (h.role == QAccessible::StaticText) renamed.push_back(h.name);
  }
  const TaughtStep& second = *TaughtStepAt(2);
  EXPECT_NE(std::find(renamed.begin(), renamed.end(), std::string(second.title)), renamed.end());
  EXPECT_NE(std::find(renamed.begin(), renamed.end(), std::string(second.hint)), renamed.end());

  QAccessibleInterface* root = Root();
  int cells = 0;
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    ASSERT_NE(child, nullptr) << i;
    // A bridge finds an object's place through its parent; the two walks must agree.
    EXPECT_EQ(root->indexOfChild(child), i) << child->text(QAccessible::Name).toStdString();
    EXPECT_EQ(child->parent(), root);
    if (child->role() == QAccessible::CheckBox) {
      ++cells;
      EXPECT_NE(child->text(QAccessible::Name), QStringLiteral("1"));
    }
  }
  EXPECT_EQ(cells, 99);
}

TEST_F(AccessibleWindow, TheLabelsReadAsTextWhereTheyArePainted) {
  for (const TLabel* label : {form_->Steps, form_->StepHints, form_->Label2}) {
    QAccessibleInterface* text = TextNamed(label->Caption);
    ASSERT_NE(text, nullptr) << label->Name;
    EXPECT_EQ(text->rect(), QRect(Window()->mapToGlobal(QPoint(label->Left, label->Top)),
                                  QSize(label->Width, label->Height)))
        << label->Name;
    EXPECT_EQ(Root()->childAt(text->rect().center().x(), text->rect().center().y()), text) << label->Name;
  }
}

// The interface of a painted label can outlive the label and its window; then it must say it is
// gone rather than read freed controls.
TEST_F(AccessibleWindow, ALabelsInterfaceOutlivesItsLabelAndItsWindowSafely) {
  QAccessibleInterface* brand = TextNamed("Numira");
  ASSERT_NE(brand, nullptr);
  const QAccessible::Id brandId = QAccessible::uniqueId(brand);
  form_->Label2->Parent = nullptr;
  EXPECT_EQ(QAccessible::accessibleInterface(brandId), nullptr);
  EXPECT_EQ(TextNamed("Numira"), nullptr);
  form_->Label2->Parent = form_;
  ASSERT_NE(TextNamed("Numira"), nullptr) << "back on the form, read again";

  const QAccessible::Id titleId = QAccessible::uniqueId(TextNamed(form_->Steps->Caption));
  presenter_.reset();
  QAccessibleInterface* title = QAccessible::accessibleInterface(titleId);
  EXPECT_TRUE(title == nullptr || !title->isValid());
}

// After the finish the numbers are there to be read: nothing to press or toggle, read-only, and
// still within the keyboard's reach.
TEST_F(AccessibleWindow, OnceTheLessonIsOverTheRemainingNumbersOfferNothingToPress) {
  for (const int key : {0, 2, 3, 5, 7}) {
    MarkByClicking(RequiredMarks(key, Numbers()));
    ClickNext();
    ASSERT_FALSE(form_->paneWarning->Visible) << key;
  }
  ASSERT_EQ(Numbers().size(), 25u);
  for (const int n : Numbers()) {
    QAccessibleInterface* cell = Of(*Cell(n));
    EXPECT_EQ(cell->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::setFocusAction()})
        << n;
    EXPECT_FALSE(cell->state().checked) << n;
    EXPECT_TRUE(cell->state().readOnly) << n;
    EXPECT_TRUE(cell->state().focusable) << n;
  }
}

}  // namespace
}  // namespace numira::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // Switched on as a screen reader would switch it on, without one running.
  qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArrayLiteral("1"));
  numira::qt::QtPlatform platform(argc, argv);
  numira::SetAccessibleDescriber(numira::DescribeLessonControl);
  numira::Application->Initialize();
  if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 20000)) {
    std::fprintf(stderr, "Qt's accessibility did not switch on: is there a session bus with at-spi2-core?\n");
    return 1;
  }
  QAccessible::installUpdateHandler(numira::testing::Record);
  return RUN_ALL_TESTS();
}
