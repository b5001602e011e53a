#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ActivatedLesson.h"
#include "Button.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "Pictures.h"
#include "Shape.h"
#include "SurfaceComposer.h"
#include "TextMeasurer.h"
#include "ufNumira.h"

namespace numira {
namespace {

// A text's lines as one string, without the spaces a break may drop.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line;
  std::erase(out, ' ');
  return out;
}

// One line per operation, so a list reads as what the screen gets, in order.
std::string Describe(const DrawOp& op) {
  std::ostringstream out;
  const auto rect = [&](const TBounds& r) {
    out << r.left << ',' << r.top << ' ' << r.width << 'x' << r.height;
  };
  const auto rgb = [&](Rgb c) { out << " #" << int{c.red} << '.' << int{c.green} << '.' << int{c.blue}; };
  if (const auto* fill = std::get_if<FillRectOp>(&op.what)) {
    out << "fill ";
    rect(fill->rect);
    rgb(fill->color);
  } else if (const auto* text = std::get_if<TextOp>(&op.what)) {
    out << "text ";
    rect(text->rect);
    for (const std::string& line : text->lines) out << " \"" << line << '"';
  } else if (const auto* image = std::get_if<ImageOp>(&op.what)) {
    out << "image ";
    rect(image->rect);
    out << ' ' << image->picture;
  }
  out << " in ";
  rect(op.clip);
  return out.str();
}

std::vector<std::string> Describe(const DrawOps& ops) {
  std::vector<std::string> lines;
  for (const DrawOp& op : ops) lines.push_back(Describe(op));
  return lines;
}

constexpr TColor kGreen = 0x80FF80;

// A small window: a green form with a hollow frame, a label and a button, and a panel.
struct Composer : ::testing::Test {
  Composer() {
    form.ClientWidth = 200;
    form.ClientHeight = 100;
    form.Color = kGreen;
    frame = new TShape(&form);
    frame->SetBounds(10, 10, 42, 42);
    frame->Brush.Style = bsClear;
    frame->Pen.Color = clRed;
    frame->Pen.Width = 2;
    frame->Parent = &form;
    label = new TLabel(&form);
    label->AutoSize = false;
    label->SetBounds(60, 10, 50, 20);
    label->Caption = "hint";
    label->Parent = &form;
    button = new TButton(&form);
    button->SetBounds(20, 60, 30, 20);
    button->Caption = "Exit";
    button->Parent = &form;
    panel = new TPanel(&form);
    panel->SetBounds(0, 0, 70, 40);
    panel->Caption = "7";
    panel->Color = clWhite;
    panel->Parent = &form;
  }
  static constexpr TBounds kAll{-10000, -10000, 20000, 20000};
  TForm form{nullptr};
  TShape* frame;
  TLabel* label;
  TButton* button;
  TPanel* panel;
};

// The background comes first, then the graphic controls in creation order; windowed children
// paint themselves.
TEST_F(Composer, FormPaintsItsColourThenItsGraphicControlsInCreationOrder) {
  const std::vector<std::string> expected{
      "fill 0,0 200x100 #128.255.128 in 0,0 200x100", "fill 10,10 42x2 #255.0.0 in 10,10 42x42",
      "fill 10,50 42x2 #255.0.0 in 10,10 42x42",      "fill 10,10 2x42 #255.0.0 in 10,10 42x42",
      "fill 50,10 2x42 #255.0.0 in 10,10 42x42",      "text 60,10 50x20 \"hint\" in 60,10 50x20",
  };
  EXPECT_EQ(Describe(ComposeSurface(form, kAll)), expected);
}

// A hidden graphic control paints nothing, and one outside the damaged area is left out.
TEST_F(Composer, HiddenAndUndamagedControlsAreLeftOut) {
  label->Visible = false;
  EXPECT_EQ(Describe(ComposeSurface(form, kAll)).size(), 5u) << "hidden label";
  label->Visible = true;
  const std::vector<std::string> expected{"fill 0,0 200x100 #128.255.128 in 0,0 200x100",
                                          "text 60,10 50x20 \"hint\" in 60,10 50x20"};
  EXPECT_EQ(Describe(ComposeSurface(form, {100, 10, 10, 10})), expected);
}

// The pen lies inside the bounds: a 2-pixel pen fills exactly the outer ring of a 42x42 frame,
// and a solid brush only what the ring leaves.
TEST_F(Composer, SolidShapeFillsInsideItsPenRing) {
  frame->Brush.Style = bsSolid;
  frame->Brush.Color = clWhite;
  const std::vector<std::string> ops = Describe(ComposeSurface(form, {10, 10, 42, 42}));
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops[1], "fill 12,12 38x38 #255.255.255 in 10,10 42x42");
}

// A label paints a background of its own only when it fills its background and is not Transparent.
TEST_F(Composer, LabelBackgroundOnlyWhenAskedFor) {
  struct Case {
    bool transparent, fillsBackground, filled;
  };
  const Case cases[] = {
      {false, false, false}, {true, true, false}, {true, false, false}, {false, true, true}};
  label->Color = clWhite;
  for (const Case& c : cases) {
    label->Transparent = c.transparent;
    label->FillsBackground = c.fillsBackground;
    const std::vector<std::string> ops = Describe(ComposeSurface(form, {60, 10, 50, 20}));
    const bool filled = ops.size() == 3 && ops[1] == "fill 60,10 50x20 #255.255.255 in 60,10 50x20";
    EXPECT_EQ(filled, c.filled) << "Transparent " << c.transparent << ", FillsBackground "
                                << c.fillsBackground;
  }
}

// A label's text keeps its font, colour, alignment and vertical layout, in lines one line high.
TEST_F(Composer, LabelTextCarriesItsLayout) {
  label->Font.Name = "標楷體";
  label->Font.Height = -21;
  label->Font.Style = FontStyle::Underline;
  label->Font.Color = clNavy;
  label->Alignment = taRightJustify;
  label->Layout = tlBottom;
  label->WordWrap = true;
  const DrawOps ops = ComposeSurface(form, {60, 10, 50, 20});
  ASSERT_EQ(ops.size(), 2u);
  const TextOp expected{{60, 10, 50, 20}, {"hint"},       26,      {"標楷體", 21, FontStyle::Underline},
                        Rgb{0, 0, 128},   taRightJustify, tlBottom};
  EXPECT_EQ(std::get<TextOp>(ops[1].what), expected);
}

// A wrapping label is sized for the lines its surface then draws: the same breaks, the same line
// height, whatever the measurer (here the stand-in, whose Chinese is one em and Latin half).
TEST_F(Composer, AWrappedLabelDrawsTheLinesItWasSizedFor) {
  struct Case {
    const char* text;
    int width, pixelHeight;
    std::size_t lines;
  };
  const Case cases[] = {
      {"請把 1 刪除，因為它既不是質數，也不是合成數。", 198, 21, 3},
      {"錯誤：正確的步驟是除了 2 ，把 2 倍數全都刪除。", 369, 64, 5},
      {"步驟一", 66, 21, 1},
      {"one two three four", 60, 10, 2},
  };
  label->AutoSize = true;
  label->WordWrap = true;
  for (const Case& c : cases) {
    label->Font.Height = -c.pixelHeight;
    label->Width = c.width;
    label->Caption = c.text;
    const DrawOps ops = ComposeSurface(form, label->BoundsRect());
    const auto& text = std::get<TextOp>(ops.back().what);
    EXPECT_EQ(text.lines.size(), c.lines) << c.text;
    EXPECT_EQ(static_cast<int>(text.lines.size()) * text.lineHeight, label->Height.Value()) << c.text;
    EXPECT_EQ(Joined(text.lines), Joined({c.text})) << c.text;
    for (const std::string& line : text.lines)
      EXPECT_LE(ActiveTextMeasurer().LineWidth(text.font, line), c.width) << c.text << ": " << line;
  }
}

// A label draws the lines it was sized with only while they still fit what it is: a change of its
// text, font, width or of how text measures breaks it again, sized automatically or not.
TEST_F(Composer, ALabelsLinesFollowEachChangeOfWhatBreaksThem) {
  // The stand-in's widths, times a factor that a change of density would change.
  struct Scaled final : TextMeasurer {
    int factor = 1;
    int LineWidth(const FontSpec& font, std::string_view line) const override {
      InstallTextMeasurer(nullptr);
      const int width = ActiveTextMeasurer().LineWidth(font, line) * factor;
      InstallTextMeasurer(this);
      return width;
    }
    int LineHeight(const FontSpec& font) const override { return font.pixelHeight + factor; }
  } scaled;
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"the text", [&] { label->Caption = "one two three four five"; }},
      {"the width", [&] { label->Width = 30; }},
      {"the font", [&] { label->Font.Height = -20; }},
      {"the measurer", [&] { InstallTextMeasurer(&scaled); }},
      {"how text measures",
       [&] {
         scaled.factor = 2;
         TextMetricsChanged(form);
       }},
      {"the text of a label sized to it",
       [&] {
         label->AutoSize = true;
         label->Caption = "six seven eight nine";
       }},
  };
  label->WordWrap = true;
  label->Caption = "one two";
  label->Width = 90;
  for (const bool drawnBefore : {false, true}) {
    label->AutoSize = false;
    label->Caption = "one two";
    label->Width = 90;
    label->Font.Height = -11;
    scaled.factor = 1;
    InstallTextMeasurer(nullptr);
    for (const Case& c : cases) {
      if (drawnBefore) ComposeSurface(form, label->BoundsRect());
      c.apply();
      const DrawOps ops = ComposeSurface(form, label->BoundsRect());
      const auto& text = std::get<TextOp>(ops.back().what);
      const TextBlock expected = BreakText(label->Font.InPixels(), label->Caption.Value(), label->Width);
      EXPECT_EQ(text.lines, expected.lines) << "after " << c.change;
      EXPECT_EQ(text.lineHeight, expected.lineHeight) << "after " << c.change;
    }
  }
  InstallTextMeasurer(nullptr);
}

// Lines go one line height apart, the block placed in the text's rectangle as its layout says;
// a block taller than the rectangle overflows it equally above and below when centred.
TEST(LineBoxes, TheBlockOfLinesSitsAsTheLayoutSays) {
  struct Case {
    TTextLayout layout;
    std::size_t lines;
    std::vector<int> tops;
  };
  const Case cases[] = {
      {tlTop, 2, {20, 35}}, {tlCenter, 2, {30, 45}},         {tlBottom, 2, {40, 55}},
      {tlCenter, 1, {37}},  {tlCenter, 4, {15, 30, 45, 60}}, {tlBottom, 4, {10, 25, 40, 55}},
  };
  for (const Case& c : cases) {
    TextOp text{{10, 20, 100, 50}, std::vector<std::string>(c.lines, "line"), 15, {}, {}, taCenter, c.layout};
    std::vector<int> tops;
    for (const TBounds& box : LineBoxes(text)) {
      EXPECT_EQ(box.left, 10);
      EXPECT_EQ(box.width, 100);
      EXPECT_EQ(box.height, 15);
      tops.push_back(box.top);
    }
    EXPECT_EQ(tops, c.tops) << c.lines << " lines, layout " << c.layout;
  }
}

// A panel without parent background fills itself, then a raised one-pixel bevel (light top and
// left, dark bottom and right) and its caption centred over the whole panel.
TEST_F(Composer, OpaquePanelPaintsColourBevelAndCentredCaption) {
  panel->ParentBackground = false;
  const std::vector<std::string> expected{
      "fill 0,0 70x40 #255.255.255 in 0,0 70x40", "fill 0,0 70x1 #255.255.255 in 0,0 70x40",
      "fill 0,0 1x40 #255.255.255 in 0,0 70x40",  "fill 0,39 70x1 #160.160.160 in 0,0 70x40",
      "fill 69,0 1x40 #160.160.160 in 0,0 70x40", "text 0,0 70x40 \"7\" in 0,0 70x40",
  };
  EXPECT_EQ(Describe(ComposeSurface(*panel, {0, 0, 70, 40})), expected);
  const std::vector<DrawOp> ops = ComposeSurface(*panel, {0, 0, 70, 40});
  const auto& caption = std::get<TextOp>(ops.back().what);
  EXPECT_EQ(caption.alignment, taCenter);
  EXPECT_EQ(caption.layout, tlCenter);
  panel->BevelOuter = bvLowered;
  EXPECT_EQ(Describe(ComposeSurface(*panel, {0, 0, 70, 40}))[1], "fill 0,0 70x1 #160.160.160 in 0,0 70x40")
      << "a lowered bevel is dark on top";
}

// With ParentBackground (the default) a panel shows its parent's colour and graphic controls
// where it lies, shifted into its own coordinates, and not its windowed siblings.
TEST_F(Composer, ParentBackgroundPanelShowsTheParentsSurfaceBeneathItsBevel) {
  panel->SetBounds(5, 5, 70, 40);
  const std::vector<std::string> ops = Describe(ComposeSurface(*panel, {0, 0, 70, 40}));
  const std::vector<std::string> expected{
      "fill -5,-5 200x100 #128.255.128 in -5,-5 200x100",
      "fill 5,5 42x2 #255.0.0 in 5,5 42x42",
      "fill 5,45 42x2 #255.0.0 in 5,5 42x42",
      "fill 5,5 2x42 #255.0.0 in 5,5 42x42",
      "fill 45,5 2x42 #255.0.0 in 5,5 42x42",
      "text 55,5 50x20 \"hint\" in 55,5 50x20",
      "fill 0,0 70x1 #255.255.255 in 0,0 70x40",
      "fill 0,0 1x40 #255.255.255 in 0,0 70x40",
      "fill 0,39 70x1 #160.160.160 in 0,0 70x40",
      "fill 69,0 1x40 #160.160.160 in 0,0 70x40",
      "text 0,0 70x40 \"7\" in 0,0 70x40",
  };
  EXPECT_EQ(ops, expected);
}

// Painted in one pass with its parent, over what the parent painted, a panel leaves out what shows
// through from the parent and draws all of its own; an opaque one draws as ever.
TEST_F(Composer, APanelPaintedOverItsParentLeavesOutOnlyWhatShowsThroughFromIt) {
  panel->SetBounds(5, 5, 70, 40);
  struct Case {
    bool parentBackground;
    std::size_t parentOps;  // how many of the panel's own painting come from its parent
  };
  for (const Case c : {Case{true, 6}, Case{false, 0}}) {
    panel->ParentBackground = c.parentBackground;
    const std::vector<std::string> alone = Describe(ComposeSurface(*panel, {0, 0, 70, 40}));
    const std::vector<std::string> over = Describe(ComposeSurfaceOverParent(*panel, {0, 0, 70, 40}));
    ASSERT_GE(alone.size(), c.parentOps);
    EXPECT_EQ(over,
              std::vector<std::string>(alone.begin() + static_cast<std::ptrdiff_t>(c.parentOps), alone.end()))
        << "parent background " << c.parentBackground;
  }
}

// A stretched proportional picture fits from the top-left corner; a see-through one is drawn
// alone, an opaque one over its see-through colour so the white comes back.
TEST_F(Composer, PictureFitsProportionallyAndIsOpaqueOnlyWhenAskedFor) {
  auto* image = new TImage(&form);
  image->SetBounds(120, 10, 67, 81);
  image->Picture = TPicture::Named("logo.bmp");
  image->Stretch = true;
  image->Proportional = true;
  image->Transparent = true;
  image->Parent = &form;
  const TBounds place{120, 10, 67, 81};
  const std::vector<std::string> seeThrough{"fill 0,0 200x100 #128.255.128 in 0,0 200x100",
                                            "image 120,10 67x79 logo.bmp in 120,10 67x81"};
  EXPECT_EQ(Describe(ComposeSurface(form, place)), seeThrough);
  image->Transparent = false;
  const std::vector<std::string> opaque{"fill 0,0 200x100 #128.255.128 in 0,0 200x100",
                                        "fill 120,10 67x79 #255.255.255 in 120,10 67x81",
                                        "image 120,10 67x79 logo.bmp in 120,10 67x81"};
  EXPECT_EQ(Describe(ComposeSurface(form, place)), opaque);
}

// The lesson's own window, activated so the board is there.
struct LessonSurface : ::testing::Test, testing::ActivatedLesson {};

// A cell shows the window's green, not its own white, beneath its bevel and its blue number.
TEST_F(LessonSurface, CellShowsTheWindowGreenBeneathBevelAndNumber) {
  TPanel* cell = Cell(45);
  ASSERT_NE(cell, nullptr);
  const DrawOps ops = ComposeSurface(*cell, {0, 0, 38, 38});
  const std::vector<std::string> expected{
      "fill -170,-170 640x436 #128.255.128 in -170,-170 640x436",
      "fill 0,0 38x1 #255.255.255 in 0,0 38x38",
      "fill 0,0 1x38 #255.255.255 in 0,0 38x38",
      "fill 0,37 38x1 #160.160.160 in 0,0 38x38",
      "fill 37,0 1x38 #160.160.160 in 0,0 38x38",
      "text 0,0 38x38 \"45\" in 0,0 38x38",
  };
  EXPECT_EQ(Describe(ops), expected);
  const TextOp number{{0, 0, 38, 38}, {"45"},   26,      {"Times New Roman", 21, {}},
                      Rgb{0, 0, 255}, taCenter, tlCenter};
  EXPECT_EQ(std::get<TextOp>(ops.back().what), number);
}

// The warning over the window (inside the border lines) shows the window's green and every
// graphic control of the window (hint box, texts, lines, logo, hover frame) but no cell and no
// button, then its bevel and the message centred and wrapped.
TEST_F(LessonSurface, WarningOverlayShowsTheWindowsGraphicsButNoCellsOrButtons) {
  Cell(2)->Click();
  form.btnNext->Click();
  ASSERT_TRUE(form.paneWarning->Visible);
  ASSERT_EQ(form.paneWarning->BoundsRect(), (TBounds{1, 1, 638, 434}));
  const DrawOps ops = ComposeSurface(*form.paneWarning, {0, 0, 638, 434});
  std::vector<std::string> texts;
  int images = 0;
  for (const DrawOp& op : ops) {
    if (const auto* text = std::get_if<TextOp>(&op.what)) texts.push_back(Joined(text->lines));
    if (std::holds_alternative<ImageOp>(op.what)) ++images;
  }
  const std::vector<std::string> expected{Joined({form.StepHints->Caption}), Joined({form.Steps->Caption}),
                                          "Numira", Joined({form.shwWarning->Caption})};
  EXPECT_EQ(texts, expected) << "no cell number, no button caption";
  EXPECT_EQ(images, 1) << "the logo";
  EXPECT_EQ(Describe(ops.front()), "fill -1,-1 640x436 #128.255.128 in -1,-1 640x436");
  const auto& message = std::get<TextOp>(ops.back().what);
  EXPECT_EQ(message.rect, (TBounds{1, 1, 636, 432}));
  EXPECT_GT(message.lines.size(), 1u) << "wrapped";
  EXPECT_EQ(message.alignment, taCenter);
  EXPECT_EQ(message.layout, tlCenter);
  EXPECT_EQ(Describe(ops[ops.size() - 2]), "fill 637,0 1x434 #160.160.160 in 0,0 638x434") << "bevel beneath";
}

}  // namespace
}  // namespace numira
