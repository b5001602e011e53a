#pragma once

#include <cstdint>
#include <string>

#include "Color.h"
#include "Property.h"

namespace numira {

enum class FontStyle : std::uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

struct TFontStyles {
  std::uint8_t bits = 0;
  constexpr TFontStyles() = default;
  constexpr TFontStyles(FontStyle s) : bits(static_cast<std::uint8_t>(s)) {}  // NOLINT: a set of one
  constexpr bool Has(FontStyle s) const { return (bits & static_cast<std::uint8_t>(s)) != 0; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;
};

// Geometry is designed at 96 pixels per inch; points convert at that density, not the screen's.
inline constexpr int kDesignPixelsPerInch = 96;

// Rounds half away from zero, as the Windows MulDiv does.
constexpr int MulDiv(int number, int numerator, int denominator) {
  const long long product = static_cast<long long>(number) * numerator;
  const long long half = (denominator < 0 ? -denominator : denominator) / 2;
  const long long rounded = ((product < 0) != (denominator < 0)) ? product - half : product + half;
  return static_cast<int>(rounded / denominator);
}

// What drawing text needs of a font: the designed face, the character height in pixels, the style.
struct FontSpec {
  std::string name;
  int pixelHeight = 0;
  TFontStyles style;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A negative Height is the character height in pixels (without internal leading), which is how
// the designed layout gives every font.
class TFont {
 public:
  explicit TFont(PropertyHost& host)
      : Name(host, Change::TextSize, "MS Sans Serif"),
        Height(host, Change::TextSize, -11),
        Color(host, Change::Look, clWindowText),
        Style(host, Change::TextSize),
        Size(*this) {}
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  // Copies every attribute, as a child takes its parent's font.
  void Assign(const TFont& other);

  Property<std::string> Name;
  Property<int> Height;
  Property<TColor> Color;
  Property<TFontStyles> Style;

  // Points, kept as Height: 16 points are 21 pixels.
  class SizeInPoints {
   public:
    explicit SizeInPoints(TFont& font) : font_(font) {}
    SizeInPoints(const SizeInPoints&) = delete;
    SizeInPoints& operator=(const SizeInPoints&) = delete;
    operator int() const { return -MulDiv(font_.Height, 72, kDesignPixelsPerInch); }
    SizeInPoints& operator=(int points) {
      font_.Height = -MulDiv(points, kDesignPixelsPerInch, 72);
      return *this;
    }

   private:
    TFont& font_;
  } Size;

  // The character height in pixels, whichever sign Height was given with.
  int PixelHeight() const { return Height < 0 ? -Height : Height; }

  // What a toolkit needs to pick the face: name, height in pixels and style.
  FontSpec InPixels() const { return {Name, PixelHeight(), Style}; }
};

}  // namespace numira
