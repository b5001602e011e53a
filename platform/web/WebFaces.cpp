#include "WebFaces.h"

#include "FaceSubstitution.h"

namespace numira::web {

const WebFace* WebFaceFor(std::string_view designed) {
  for (const WebFace& face : kWebFaces) {
    if (face.designed == designed) return &face;
  }
  return nullptr;
}

std::string CssFont(const FontSpec& font) {
  std::string css;
  if (font.style.Has(FontStyle::Italic)) css += "italic ";
  if (font.style.Has(FontStyle::Bold)) css += "bold ";
  css += std::to_string(font.pixelHeight) + "px ";
  if (const WebFace* face = WebFaceFor(font.name)) css += std::string(face->family) + ", ";
  for (const std::string& candidate : CandidateFaces(font.name, FaceSystem::Linux))
    css += "\"" + candidate + "\", ";
  return css + "serif";
}

std::string CssColor(Rgb c) {
  return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

}  // namespace numira::web
