/*
 * Looks up a prepared picture by name for its size, and works out the rectangle it covers in its
 * control, which is empty when the picture has no size.
 */
#include "Image.h"

#include "Pictures.h"

namespace numira {

TPicture TPicture::Named(std::string_view name) {
  const PreparedPicture* picture = FindPicture(name);
  if (picture == nullptr) return {};
  return {std::string(name), picture->width, picture->height};
}

TBounds TImage::PictureRect() const {
  const TPicture& p = Picture;
  if (p.width <= 0 || p.height <= 0) return {0, 0, 0, 0};
  int w = p.width;
  int h = p.height;
  if (Stretch) {
    w = Width;
    h = Height;
    if (Proportional) {
      // Fit inside with the aspect kept, from the top-left corner.
      if (static_cast<long long>(p.width) * Height > static_cast<long long>(p.height) * Width) {
        // A 200 by 100 picture in a 105 by 105 control comes here, as 21000 exceeds 10500, and is
        // drawn 105 by 52; the 64-bit products keep large sizes from overflowing.
        h = static_cast<int>(static_cast<long long>(p.height) * Width / p.width);
      } else {
        w = static_cast<int>(static_cast<long long>(p.width) * Height / p.height);
      }
      return {0, 0, w, h};
    }
  }
  return {0, 0, w, h};
}

}  // namespace numira
