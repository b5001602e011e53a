/*
 * Both searches walk the prepared list from its start, so the name-only one returns the largest
 * copy just because the list holds that one first.
 */
#include "Pictures.h"

namespace numira {

const PreparedPicture* FindPicture(std::string_view name) {
  for (const PreparedPicture& picture : PreparedPictures()) {
    if (picture.name == name) return &picture;
  }
  return nullptr;
}

const PreparedPicture* FindPicture(std::string_view name, int width, int height) {
  for (const PreparedPicture& picture : PreparedPictures()) {
    if (picture.name == name && picture.width == width && picture.height == height) return &picture;
  }
  return nullptr;
}

}  // namespace numira
