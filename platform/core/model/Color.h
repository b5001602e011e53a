#pragma once

#include <cstdint>

namespace numira {

// $00BBGGRR: red in the low byte. System colours carry the high byte $FF and an index.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);

struct Rgb {
  std::uint8_t red, green, blue;
  friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr bool IsSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) >> 24) == 0xFFu; }

// System colours resolve to a fixed palette: window text is black, a button face light grey.
inline constexpr Rgb ToRgb(TColor c) {
  if (IsSystemColor(c)) return (c & 0xFF) == 0x0F ? Rgb{240, 240, 240} : Rgb{0, 0, 0};
  const auto v = static_cast<std::uint32_t>(c);
  return {static_cast<std::uint8_t>(v & 0xFFu), static_cast<std::uint8_t>((v >> 8) & 0xFFu),
          static_cast<std::uint8_t>((v >> 16) & 0xFFu)};
}

}  // namespace numira
