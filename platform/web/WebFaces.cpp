#include "WebFaces.h"

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <utility>

#include "FaceSubstitution.h"

namespace numira::web {

const WebFace* WebFaceFor(std::string_view designed) {
  for (const WebFace& face : kWebFaces) {
    if (face.designed == designed) return &face;
  }
  return nullptr;
}

// Laying out the labels and drawing the board ask for the same few fonts and colours hundreds of
// times before the first frame; each is written once. A font's candidates are a table look-up
// with lists of names, a colour three numbers: neither changes while the page runs.
const std::string& CssFont(const FontSpec& font) {
  static std::deque<std::pair<FontSpec, std::string>> written;
  for (const auto& [known, css] : written) {
    if (known == font) return css;
  }
  std::string css;
  if (font.style.Has(FontStyle::Italic)) css += "italic ";
  if (font.style.Has(FontStyle::Bold)) css += "bold ";
  css += std::to_string(font.pixelHeight) + "px ";
  if (const WebFace* face = WebFaceFor(font.name)) css += std::string(face->family) + ", ";
  for (const std::string& candidate : CandidateFaces(font.name, FaceSystem::Linux))
    css += "\"" + candidate + "\", ";
  css += "serif";
  return written.emplace_back(font, std::move(css)).second;
}

const std::string& CssColor(Rgb c) {
  static std::unordered_map<std::uint32_t, std::string> written;
  const std::uint32_t key =
      static_cast<std::uint32_t>(c.red) << 16 | static_cast<std::uint32_t>(c.green) << 8 | c.blue;
  const auto [it, added] = written.try_emplace(key);
  if (added) {
    it->second =
        "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
  }
  return it->second;
}

}  // namespace numira::web
