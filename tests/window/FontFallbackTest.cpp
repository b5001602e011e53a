// Run with a font set that has Chinese faces but no Kai face: every text must still find glyphs.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include <string>
#include <vector>

#include "FontMapping.h"
#include "MissingGlyphs.h"
#include "Steps.h"
#include "ufNumira.h"

namespace numira {
namespace {

using testing::MissingGlyphs;

// The font is borrowed from a control of the form, not copied, so the form has to outlive the
// list.
struct Text {
  const TFont* font;
  std::string text;
};

// Guards the premise of the test below: with the Kai face installed, that one could pass without
// any fallback taking place.
TEST(WithoutTheKaiFace, TheFontSetReallyLacksIt) {
  EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("AR PL UKai TW")));
  EXPECT_TRUE(qt::HasTraditionalChineseFace());
}

TEST(WithoutTheKaiFace, EveryTextOfTheWindowStillHasAllItsGlyphs) {
  TForm1 form(nullptr);
  std::vector<Text> texts{{&form.btnNext->Font, form.btnNext->Caption},
                          {&form.btnExit->Font, form.btnExit->Caption},
                          {&form.Label2->Font, form.Label2->Caption},
                          {&form.Steps->Font, std::string(lesson::kClosingTitle)},
                          {&form.StepHints->Font, std::string(lesson::kClosingHint)},
                          {&form.Font, form.Caption}};
  // Titles, hints and errors change from step to step, so they come from the table, each paired
  // with the font of the control it is checked for.
  for (const lesson::Step& s : lesson::StepTable()) {
    texts.push_back({&form.Steps->Font, std::string(s.title)});
    texts.push_back({&form.StepHints->Font, std::string(s.hint)});
    texts.push_back({&form.shwWarning->Font, std::string(s.error)});
  }
  // EXPECT rather than ASSERT keeps the loop going, so one run names every text that lacks a
  // glyph.
  for (const Text& t : texts) {
    EXPECT_EQ(MissingGlyphs(qt::ToQFont(*t.font), QString::fromStdString(t.text)), 0) << t.text;
  }
}

}  // namespace
}  // namespace numira
