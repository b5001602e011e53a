/*
 * Checks `DecodeUtf8` in both forms: a whole string decoded at once, and one character at a time
 * from a given offset. The first test compares exact code points for valid, overlong, surrogate,
 * out-of-range and truncated input; the second checks that the reported lengths add up to the
 * input.
 */
#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace numira {
namespace {

constexpr char32_t R = kReplacementCharacter;

// Each ill-formed sequence reads as U+FFFD once per longest start that could still have been
// valid, the way browsers decode the same bytes; what follows it is read as it is.
TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadSequence) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string decoded;
  };
  // E0 must be followed by A0 to BF, so in E0 9F BF each byte fails alone and gives three
  // replacements, while E6 AD is a valid start and gives one. The string with a leading NUL needs
  // its length, 1 + 2 + 3 + 4 = 10, or it would end up empty. Literals are split before "b" and
  // "A" because a hex escape would swallow those letters as digits.
  const Case cases[] = {
      {"ASCII", "Exit", U"Exit"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes", "步驟一", U"步驟一"},
      {"four bytes", "\xF0\x9D\x84\x9E", U"\U0001D11E"},
      {"the smallest of each length", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10),
       std::u32string{0x00, 0x80, 0x800, 0x10000}},
      {"the largest of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
       std::u32string{0x7F, 0x7FF, 0xFFFF, 0x10FFFF}},
      {"just below and above the surrogates", "\xED\x9F\xBF\xEE\x80\x80", std::u32string{0xD7FF, 0xE000}},
      {"overlong NUL", "\xC0\x80", {R, R}},
      {"overlong two bytes", "\xC1\xBF", {R, R}},
      {"overlong three bytes", "\xE0\x9F\xBF", {R, R, R}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"a high surrogate", "\xED\xA0\x80", {R, R, R}},
      {"a low surrogate", "\xED\xBF\xBF", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"a lead byte no sequence has", "\xF5\x80\x80\x80", {R, R, R, R}},
      {"a byte never used",
       "a\xFF"
       "b",
       U"a\uFFFDb"},
      {"a stray continuation",
       "a\x80"
       "b",
       U"a\uFFFDb"},
      {"two bytes cut short at the end", "a\xC3", U"a\uFFFD"},
      {"three bytes cut short at the end", "\xE6\xAD", {R}},
      {"four bytes cut short at the end", "\xF0\x9D\x84", {R}},
      {"cut short by an ASCII byte",
       "\xE6\xAD"
       "A",
       U"\uFFFDA"},
      {"cut short by another lead", "\xE6\xAD\xE6\xAD\xA5", U"\uFFFD步"},
      {"cut short by a lead that is itself bad", "\xF0\x9D\xC0", {R, R}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.what;
}

// A walk by character steps over every byte exactly once, whatever the bytes.
TEST(Utf8, ACharacterAtATimeCoversEveryByteOnce) {
  // The seven steps have lengths 1, 3, 2, 1, 4, 1 and 1, which makes 13 bytes; the truncated E6 AD
  // is one step of two.
  const std::string bytes =
      "a\xE6\xAD\xA5\xE6\xAD"
      "b\xF0\x9D\x84\x9E\x80\xC0";
  std::size_t at = 0;
  std::u32string read;
  while (at < bytes.size()) {
    const Utf8Char c = DecodeUtf8(bytes, at);
    // Fatal on purpose: a length of 0 would leave `at` unchanged and the loop would never end.
    ASSERT_GE(c.length, 1u);
    read.push_back(c.code);
    at += c.length;
  }
  // The loop also stops if a length runs past the end, so only equality shows that the last step
  // stayed inside the string.
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(read, (std::u32string{U'a', U'步', R, U'b', 0x1D11E, R, R}));
}

}  // namespace
}  // namespace numira
