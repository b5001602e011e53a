#pragma once

#include <span>
#include <string_view>

#include "Color.h"

namespace numira {

// A picture compiled into the program, ready to draw as it is: premultiplied 32-bit pixels, each
// stored as the bytes blue, green, red, alpha, rows top first, with its see-through colour (the
// bottom-left pixel's) already taken out. Every presentation draws these without decoding.
struct PreparedPicture {
  std::string_view name;
  int width = 0;
  int height = 0;
  Rgb seeThrough;
  const unsigned char* pixels = nullptr;
};

// Every picture the build prepared (resources/tools/prepare_picture.py writes this list).
std::span<const PreparedPicture> PreparedPictures();

// The prepared picture of that name, or nullptr.
const PreparedPicture* FindPicture(std::string_view name);

}  // namespace numira
