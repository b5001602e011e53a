#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace numira {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One character of UTF-8 text and the bytes it took.
struct Utf8Char {
  char32_t code;
  std::size_t length;
};

// Reads the character that starts at byte `at`. Bytes that are not well-formed UTF-8 (overlong,
// a surrogate, past U+10FFFF, cut short, a stray continuation) read as U+FFFD, one for each
// longest start of a sequence that could still have been valid, as browsers decode: no byte is
// read twice and none is skipped.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

// The whole text, character by character.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace numira
