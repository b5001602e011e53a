/*
 * Copies a font attribute by attribute; Size needs no copy because it is computed from Height.
 */
#include "Font.h"

namespace numira {

void TFont::Assign(const TFont& other) {
  Name = other.Name.Value();
  Height = other.Height.Value();
  Color = other.Color.Value();
  Style = other.Style.Value();
}

}  // namespace numira
