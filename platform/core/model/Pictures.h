#pragma once

#include <span>
#include <string_view>

#include "Color.h"

namespace numira {

// A picture's pixels, read as a pointer to them; they are expanded the first time, so a copy that
// is never drawn costs nothing.
class PicturePixels {
 public:
  using Expand = const unsigned char* (*)();
  constexpr explicit PicturePixels(Expand expand = nullptr) : expand_(expand) {}
  operator const unsigned char*() const { return expand_ != nullptr ? expand_() : nullptr; }

 private:
  Expand expand_;
};

// A picture compiled into the program, ready to draw as it is: premultiplied 32-bit pixels, each
// stored as the bytes blue, green, red, alpha, rows top first, with its see-through colour (the
// bottom-left pixel's) already taken out. Every presentation draws these without decoding.
struct PreparedPicture {
  std::string_view name;
  int width = 0;
  int height = 0;
  Rgb seeThrough;
  PicturePixels pixels;
};

// Every picture the build prepared (resources/tools/prepare_picture.py writes this list). A picture
// may be there more than once, largest first, the others copies made at a smaller size.
std::span<const PreparedPicture> PreparedPictures();

// The prepared picture of that name at its largest, or nullptr.
const PreparedPicture* FindPicture(std::string_view name);
// The copy of that picture prepared at exactly that size, or nullptr.
const PreparedPicture* FindPicture(std::string_view name, int width, int height);

}  // namespace numira
