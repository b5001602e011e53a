#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "Button.h"
#include "ControlObserver.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "RepaintTracker.h"
#include "Shape.h"
#include "TextMeasurer.h"

namespace numira {
namespace {

struct RecordingObserver : ControlObserver {
  void ControlChanged(TControl& c, Change what) override { changes.emplace_back(&c, what); }
  void ControlInserted(TControl& c) override { inserted.push_back(&c); }
  void ControlRemoved(TControl& c) override { removed.push_back(&c); }
  void CloseRequested() override { ++closes; }
  void Announce(const std::string& text) override { announced.push_back(text); }
  std::vector<std::pair<TControl*, Change>> changes;
  std::vector<TControl*> inserted, removed;
  std::vector<std::string> announced;
  int closes = 0;
};

// What a presentation can rely on as things go: a leaving control is still whole, and the form
// itself goes only after every control has left it.
TEST(Lifetime, ControlsLeaveWholeAndTheFormGoesLast) {
  struct Watcher : RecordingObserver {
    void ControlRemoved(TControl& c) override {
      RecordingObserver::ControlRemoved(c);
      if (dynamic_cast<TPanel*>(&c) != nullptr && c.IsWindowed()) ++wholePanels;
    }
    void FormDestroyed() override { removedBeforeFormWent.push_back(removed.size()); }
    int wholePanels = 0;
    std::vector<std::size_t> removedBeforeFormWent;
  } watcher;
  auto* form = new TForm(nullptr);
  form->SetObserver(&watcher);
  auto* first = new TPanel(form);
  first->Parent = form;
  auto* second = new TPanel(form);
  second->Parent = form;

  first->Free();
  EXPECT_EQ(watcher.removed, std::vector<TControl*>{first});
  EXPECT_EQ(watcher.wholePanels, 1);

  form->Free();
  EXPECT_EQ(watcher.removed, (std::vector<TControl*>{first, second}));
  EXPECT_EQ(watcher.wholePanels, 2);
  EXPECT_EQ(watcher.removedBeforeFormWent, std::vector<std::size_t>{2});
}

// Names what happens to a control, in the order it happens: its leaving the form and its end.
template <class Kind>
struct Logged : Kind {
  Logged(TComponent* owner, const char* name, std::vector<std::string>& log) : Kind(owner), log_(log) {
    this->Name = name;
  }
  ~Logged() override { log_.push_back("destroyed " + this->Name); }
  std::vector<std::string>& log_;
};

// Follows graphic controls as a presentation does: from when they join the form, gathering their
// changes until a flush, letting go of each as it leaves. One that leaves unheard stays followed,
// and the next flush reads it after it is gone.
struct RepaintingObserver : RecordingObserver {
  explicit RepaintingObserver(std::vector<std::string>& log) : log_(log) {}
  void ControlInserted(TControl& c) override { Follow(c); }
  void ControlChanged(TControl& c, Change) override {
    if (tracker.Tracks(c)) tracker.Changed(c);
  }
  void ControlRemoved(TControl& c) override {
    const bool whole = c.Parent != nullptr && c.Parent->HasChild(&c) && c.ParentForm() != nullptr;
    log_.push_back("removed " + c.Name + (whole ? "" : " while broken"));
    static_cast<void>(tracker.Removed(c));
  }
  void Follow(TControl& c) {
    if (!c.IsWindowed()) {
      tracker.Track(c);
      return;
    }
    auto& windowed = static_cast<TWinControl&>(c);
    for (int i = 0; i < windowed.ControlCount(); ++i) Follow(*windowed.Controls(i));
  }
  RepaintTracker tracker;
  std::vector<std::string>& log_;
};

// A control freed from a handler takes everything it shows with it: each of those is heard leaving
// while the whole subtree still stands, whoever owns it, so that nothing the presentation follows
// outlives its control.
TEST(Lifetime, AFreedControlsWholeSubtreeIsHeardLeavingBeforeAnythingGoes) {
  struct Case {
    const char* name;
    // Builds the subtree on the form; returns the control to free and the label to change.
    std::pair<TControl*, TLabel*> (*build)(TForm& form, std::vector<std::string>& log);
    std::vector<std::string> leaving;
  };
  const Case cases[] = {
      {"a label the panel owns",
       [](TForm& form, std::vector<std::string>& log) {
         auto* panel = new Logged<TPanel>(&form, "panel", log);
         panel->Parent = &form;
         auto* label = new Logged<TLabel>(panel, "label", log);
         label->Parent = panel;
         return std::pair<TControl*, TLabel*>{panel, label};
       },
       {"label", "panel"}},
      {"a button and a label the panel owns",
       [](TForm& form, std::vector<std::string>& log) {
         auto* panel = new Logged<TPanel>(&form, "panel", log);
         panel->Parent = &form;
         auto* label = new Logged<TLabel>(panel, "label", log);
         label->Parent = panel;
         auto* button = new Logged<TButton>(panel, "button", log);
         button->Parent = panel;
         return std::pair<TControl*, TLabel*>{panel, label};
       },
       {"button", "label", "panel"}},
      {"a label in a panel in the panel",
       [](TForm& form, std::vector<std::string>& log) {
         auto* outer = new Logged<TPanel>(&form, "outer", log);
         outer->Parent = &form;
         auto* inner = new Logged<TPanel>(outer, "inner", log);
         inner->Parent = outer;
         auto* label = new Logged<TLabel>(inner, "label", log);
         label->Parent = inner;
         return std::pair<TControl*, TLabel*>{outer, label};
       },
       {"label", "inner", "outer"}},
      {"a label the form owns, shown in the panel",
       [](TForm& form, std::vector<std::string>& log) {
         auto* panel = new Logged<TPanel>(&form, "panel", log);
         panel->Parent = &form;
         auto* label = new Logged<TLabel>(&form, "label", log);
         label->Parent = panel;
         return std::pair<TControl*, TLabel*>{panel, label};
       },
       {"label", "panel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    RepaintingObserver presentation(log);
    TForm form(nullptr);
    form.SetObserver(&presentation);
    const auto [freed, label] = c.build(form, log);
    label->Caption = "changed";
    freed->Free();

    const auto firstEnd =
        std::find_if(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("destroyed"); });
    std::vector<std::string> heard(log.begin(), firstEnd);
    std::vector<std::string> expected;
    for (const std::string& name : c.leaving) expected.push_back("removed " + name);
    std::sort(heard.begin(), heard.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(
        std::none_of(firstEnd, log.end(), [](const std::string& e) { return e.starts_with("removed"); }));
    // Reads every control still followed: under ASan, one already gone is caught here.
    EXPECT_TRUE(presentation.tracker.Flush().empty());
    form.SetObserver(nullptr);
  }
}

struct FormFixture : ::testing::Test {
  FormFixture() {
    form.ClientWidth = 640;
    form.ClientHeight = 436;
  }
  TForm form{nullptr};
};

using Align = FormFixture;

// Lines hug the edges in the order top, bottom, left, right; a client control takes what is left.
TEST_F(Align, EdgesThenClientShareTheClientArea) {
  auto line = [&](TAlign a) {
    auto* s = new TShape(&form);
    s->Width = 1;
    s->Height = 1;
    s->Parent = &form;
    s->Align = a;
    return s;
  };
  TShape* top = line(alTop);
  TShape* bottom = line(alBottom);
  TShape* left = line(alLeft);
  TShape* right = line(alRight);
  auto* overlay = new TPanel(&form);
  overlay->Parent = &form;
  overlay->Align = alClient;
  EXPECT_EQ(top->BoundsRect(), (TBounds{0, 0, 640, 1}));
  EXPECT_EQ(bottom->BoundsRect(), (TBounds{0, 435, 640, 1}));
  EXPECT_EQ(left->BoundsRect(), (TBounds{0, 1, 1, 434}));
  EXPECT_EQ(right->BoundsRect(), (TBounds{639, 1, 1, 434}));
  EXPECT_EQ(overlay->BoundsRect(), (TBounds{1, 1, 638, 434}));
}

// A label aligned to a panel's client keeps clear of the panel's bevel, so the bevel alone is
// left for the panel's own clicks.
TEST_F(Align, ClientChildOfAPanelStopsAtTheBevel) {
  auto* panel = new TPanel(&form);
  panel->SetBounds(24, 88, 369, 241);
  panel->Parent = &form;
  auto* label = new TLabel(&form);
  label->Parent = panel;
  label->Align = alClient;
  EXPECT_EQ(label->BoundsRect(), (TBounds{1, 1, 367, 239}));
  panel->Align = alClient;
  EXPECT_EQ(label->BoundsRect(), (TBounds{1, 1, 638, 434}));
}

TEST_F(Align, HiddenControlsTakeNoRoom) {
  auto* hidden = new TShape(&form);
  hidden->Height = 10;
  hidden->Visible = false;
  hidden->Parent = &form;
  hidden->Align = alTop;
  auto* fill = new TPanel(&form);
  fill->Parent = &form;
  fill->Align = alClient;
  EXPECT_EQ(fill->BoundsRect(), (TBounds{0, 0, 640, 436}));
}

TEST(FontSize, PointsConvertAtNinetySixPixelsPerInch) {
  struct Case {
    int points, height;
  };
  for (const Case c : {Case{16, -21}, Case{8, -11}, Case{12, -16}, Case{9, -12}, Case{48, -64}}) {
    TLabel label(nullptr);
    label.Font.Size = c.points;
    EXPECT_EQ(label.Font.Height, c.height) << c.points << " points";
    EXPECT_EQ(static_cast<int>(label.Font.Size), c.points);
  }
}

// A fixed-width stand-in: every byte is 10 pixels wide, every line 20 high. It keeps the fonts
// it was asked about ("Kai 21"), and those of line heights in the order asked.
struct TenPixelMeasurer : TextMeasurer {
  int LineWidth(const FontSpec& font, std::string_view line) const override {
    fonts.insert(Named(font));
    return static_cast<int>(line.size()) * perByte;
  }
  int LineHeight(const FontSpec& font) const override {
    fonts.insert(Named(font));
    heights.push_back(Named(font));
    return 20;
  }
  static std::string Named(const FontSpec& font) {
    return font.name + " " + std::to_string(font.pixelHeight);
  }
  int perByte = 10;
  mutable std::set<std::string> fonts;
  mutable std::vector<std::string> heights;
};

struct AutoSize : ::testing::Test {
  AutoSize() { InstallTextMeasurer(&measurer); }
  ~AutoSize() override { InstallTextMeasurer(nullptr); }
  TenPixelMeasurer measurer;
};

TEST_F(AutoSize, WrappingLabelKeepsItsWidthAndGrowsDown) {
  TLabel label(nullptr);
  label.SetBounds(424, 56, 100, 10);
  label.WordWrap = true;
  label.Caption = "xxxxxxxxx yyyyyyyyy zzzzz";
  EXPECT_EQ(label.BoundsRect(), (TBounds{424, 56, 100, 60}));
}

TEST_F(AutoSize, RightJustifiedLabelKeepsItsRightEdge) {
  TLabel label(nullptr);
  label.SetBounds(574, 4, 48, 15);
  label.Alignment = taRightJustify;
  label.Caption = "Numira";
  EXPECT_EQ(label.Left + label.Width, 622);
  label.Caption = "a much longer title";
  EXPECT_EQ(label.Left + label.Width, 622);
  EXPECT_EQ(label.Width, 190);
}

// At another density the measurer measures otherwise; every auto-sized label, on the form or
// inside a panel, takes its text's new size, and one sized by hand keeps its own.
TEST_F(AutoSize, LabelsTakeTheirTextsSizeAgainWhenTheMeasurerChanges) {
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->Parent = &form;
  auto* title = new TLabel(&form);
  title->SetBounds(574, 4, 48, 15);
  title->Alignment = taRightJustify;
  title->Caption = "Numira";
  title->Parent = &form;
  auto* inside = new TLabel(&form);
  inside->Caption = "hint";
  inside->Parent = panel;
  auto* fixed = new TLabel(&form);
  fixed->AutoSize = false;
  fixed->SetBounds(0, 0, 30, 10);
  fixed->Caption = "fixed";
  fixed->Parent = panel;
  measurer.perByte = 12;
  TextMetricsChanged(form);
  EXPECT_EQ(title->BoundsRect(), (TBounds{550, 4, 72, 20}));
  EXPECT_EQ(inside->Width, 48);
  EXPECT_EQ(fixed->BoundsRect(), (TBounds{0, 0, 30, 10}));
}

// Built as the lesson's form is, property by property: the labels pass through the form's
// font and a Kai face at its default height on their way to the fonts they show.
struct LabelledForm : TForm {
  explicit LabelledForm(TComponent* owner) : TForm(owner) {
    hint = new TLabel(this);
    hint->SetBounds(424, 56, 100, 10);
    hint->WordWrap = true;
    hint->Font.Name = "Kai";
    hint->Font.Height = -21;
    hint->Caption = "xxxxxxxxx yyyyyyyyy zzzzz";
    hint->Parent = this;
    title = new TLabel(this);
    title->SetBounds(574, 4, 48, 15);
    title->Alignment = taRightJustify;
    title->Font.Name = "Kai";
    title->Font.Height = -15;
    title->Caption = "Numira";
    title->Parent = this;
    untouched = new TLabel(this);
    untouched->Parent = this;
  }
  TLabel* hint = nullptr;
  TLabel* title = nullptr;
  TLabel* untouched = nullptr;
};

// Each label of a form being created measures once, in the font it shows, and still takes the
// size it would have taken measuring at every step.
TEST_F(AutoSize, LabelsOfAFormBeingCreatedMeasureOnceInTheirFinalFont) {
  LabelledForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(form->hint->BoundsRect(), (TBounds{424, 56, 100, 60}));
  EXPECT_EQ(form->title->BoundsRect(), (TBounds{562, 4, 60, 20}));
  EXPECT_EQ(form->untouched->BoundsRect(), (TBounds{0, 0, 65, 17}));
  EXPECT_EQ(measurer.heights, (std::vector<std::string>{"Kai 21", "Kai 15"}));
  EXPECT_EQ(measurer.fonts, (std::set<std::string>{"Kai 15", "Kai 21"}));
  // Made after the form is complete, a label measures at once.
  auto* late = new TLabel(form);
  late->Caption = "late";
  EXPECT_EQ(late->Width, 40);
  Application->DestroyForms();
}

TEST(Stacking, BringToFrontMovesTheControlToTheTopOfItsSiblings) {
  TForm form(nullptr);
  auto* a = new TPanel(&form);
  auto* b = new TPanel(&form);
  auto* c = new TPanel(&form);
  for (TPanel* p : {a, b, c}) p->Parent = &form;
  a->BringToFront();
  EXPECT_EQ(form.Controls(0), b);
  EXPECT_EQ(form.Controls(2), a);
  // Ownership order is not stacking order: the lesson walks the owner's list unchanged.
  EXPECT_EQ(form.Components(0), a);
}

TEST(ParentAndOwner, AControlFreedByItsOwnerLeavesItsParent) {
  TForm owner(nullptr);
  TForm parent(nullptr);
  auto* panel = new TPanel(&owner);
  panel->Parent = &parent;
  ASSERT_EQ(parent.ControlCount(), 1);
  panel->Free();
  EXPECT_EQ(parent.ControlCount(), 0);
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(ParentAndOwner, AParentFreedBeforeItsChildrenLeavesThemOrphanedNotDangling) {
  TForm owner(nullptr);
  auto* parent = new TPanel(&owner);
  auto* child = new TLabel(&owner);
  child->Parent = parent;
  parent->Free();
  EXPECT_EQ(static_cast<TWinControl*>(child->Parent), nullptr);
}

TEST(Observer, HearsARealChangeOnceAndAnEqualAssignmentNotAtAll) {
  RecordingObserver seen;
  TForm form(nullptr);
  form.SetObserver(&seen);
  auto* cell = new TPanel(&form);
  cell->Parent = &form;
  ASSERT_EQ(seen.inserted, std::vector<TControl*>{cell});
  seen.changes.clear();
  cell->Font.Color = clAqua;
  cell->Font.Color = clAqua;
  cell->Tag = 5;  // state, not looks: nothing to redo
  ASSERT_EQ(seen.changes.size(), 1u);
  EXPECT_EQ(seen.changes[0], std::make_pair(static_cast<TControl*>(cell), Change::Look));
  cell->Free();
  EXPECT_EQ(seen.removed, std::vector<TControl*>{cell});
  form.Close();
  EXPECT_EQ(seen.closes, 1);
}

// A form being built is not on screen yet: what it would announce then is nobody's news.
TEST(Observer, OnlyAFormOnScreenAnnouncesAndThenEachTimeOnce) {
  RecordingObserver seen;
  TForm form(nullptr);
  form.SetObserver(&seen);
  form.Announce("built");
  EXPECT_TRUE(seen.announced.empty());
  form.Visible = true;
  form.Announce("步驟二");
  form.Announce("步驟二");
  form.Announce("");
  EXPECT_EQ(seen.announced, (std::vector<std::string>{"步驟二", "步驟二"}));
}

TEST(Observer, ControlsOfAFormWithoutPresentationChangeSilently) {
  TForm form(nullptr);
  form.Visible = true;
  auto* cell = new TPanel(&form);
  cell->Parent = &form;
  ASSERT_TRUE(cell->Showing());
  cell->Visible = false;
  EXPECT_FALSE(cell->Showing());
  form.Close();
  EXPECT_FALSE(form.Visible);
}

// A control shows only while it and every parent up to the form are shown.
TEST(Showing, AHiddenParentHidesItsChildren) {
  TForm form(nullptr);
  form.Name = "form";
  form.Visible = true;
  auto* panel = new TPanel(&form);
  panel->Name = "panel";
  panel->Parent = &form;
  auto* label = new TLabel(&form);
  label->Name = "label";
  label->Parent = panel;
  ASSERT_TRUE(label->Showing());
  for (TControl* hidden :
       {static_cast<TControl*>(label), static_cast<TControl*>(panel), static_cast<TControl*>(&form)}) {
    hidden->Visible = false;
    EXPECT_FALSE(label->Showing()) << hidden->Name << " hidden";
    EXPECT_EQ(panel->Showing(), hidden == label) << hidden->Name << " hidden";
    hidden->Visible = true;
    EXPECT_TRUE(label->Showing()) << hidden->Name << " shown again";
  }
}

TEST(FormSize, OuterSizeIsClientPlusTheFrame) {
  TForm form(nullptr);
  form.ClientWidth = 640;
  form.ClientHeight = 436;
  EXPECT_EQ(form.Width, 640);
  form.SetFrameExtents(3, 26, 3, 3);
  EXPECT_EQ(form.Width, 646);
  EXPECT_EQ(form.Height, 465);
}

TEST(Picture, StretchedProportionalFitsInsideFromTheTopLeft) {
  TImage image(nullptr);
  image.SetBounds(565, 354, 67, 81);
  image.Picture = TPicture{"logo", 580, 689};
  image.Stretch = true;
  image.Proportional = true;
  EXPECT_EQ(image.PictureRect(), (TBounds{0, 0, 67, 79}));
  image.Proportional = false;
  EXPECT_EQ(image.PictureRect(), (TBounds{0, 0, 67, 81}));
}

}  // namespace
}  // namespace numira
