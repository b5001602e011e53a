#include "Utf8.h"

namespace numira {

Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t following = 0;
  char32_t code = 0;
  // The range of the byte after the lead; narrower than a plain continuation where a wider one
  // would allow an overlong form, a surrogate or a code point past U+10FFFF.
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
    code = lead & 0x0Fu;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
    code = lead & 0x07u;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return {kReplacementCharacter, 1};
  }
  std::size_t length = 1;
  for (; length <= following; ++length) {
    // The byte that breaks the sequence is not part of it: it starts the next character.
    if (at + length >= text.size()) return {kReplacementCharacter, length};
    const unsigned char next = byte(at + length);
    if (next < lower || next > upper) return {kReplacementCharacter, length};
    lower = 0x80;
    upper = 0xBF;
    code = (code << 6) | (next & 0x3Fu);
  }
  return {code, length};
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    decoded.push_back(c.code);
    i += c.length;
  }
  return decoded;
}

}  // namespace numira
