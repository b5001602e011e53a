#include "TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numira {
namespace {

// Every byte of ASCII is one pixel and every other character (three UTF-8 bytes here) three, so a
// width in pixels counts characters the way the cases are written.
int ByteWidth(std::string_view s) { return static_cast<int>(s.size()); }

struct Case {
  const char* what;
  const char* text;
  int wrapWidth;
  std::vector<std::string> lines;
};

class BreakLinesTest : public testing::TestWithParam<Case> {};

TEST_P(BreakLinesTest, BreaksWhereALabelWraps) {
  const Case& c = GetParam();
  EXPECT_EQ(BreakLines(c.text, c.wrapWidth, ByteWidth), c.lines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakLinesTest,
    testing::Values(
        Case{"no width keeps the line whole", "除了 2 ，請把", 0, {"除了 2 ，請把"}},
        Case{"a newline always breaks", "ab\ncd", 0, {"ab", "cd"}},
        Case{"empty text is one empty line", "", 10, {""}},
        Case{
            "words break after their spaces, which the line drops", "one two three", 8, {"one two", "three"}},
        Case{"a word wider than the line stands alone", "abcdefghij kl", 4, {"abcdefghij", "kl"}},
        Case{"East Asian characters break between any two", "質數合成數", 9, {"質數合", "成數"}},
        Case{"closing punctuation stays with the character before it", "甲乙，丙", 6, {"甲", "乙，", "丙"}},
        Case{"a full stop never starts a line", "質數。", 6, {"質", "數。"}},
        Case{"digits between spaces break like words", "請把 1 刪除", 8, {"請把 1", "刪除"}}),
    [](const testing::TestParamInfo<Case>& param) { return "Case" + std::to_string(param.index); });

}  // namespace
}  // namespace numira
