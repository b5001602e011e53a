#include "Pictures.h"

namespace numira {

const PreparedPicture* FindPicture(std::string_view name) {
  for (const PreparedPicture& picture : PreparedPictures()) {
    if (picture.name == name) return &picture;
  }
  return nullptr;
}

}  // namespace numira
