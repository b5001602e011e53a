#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Color.h"
#include "Font.h"

namespace numira::web {

// A face the page carries itself, cut down at build time to the characters the program draws, so
// every device shows the designed look.
struct WebFace {
  std::string_view designed;  // the face the form asks for
  std::string_view family;    // the name the page gives the web font
  std::string_view file;      // served beside index.html
  std::string_view source;    // the installed face it is cut from
};

inline constexpr std::array<WebFace, 2> kWebFaces{{
    {"標楷體", "NumiraKai", "kai.woff2", "AR PL UKai TW"},
    {"Times New Roman", "NumiraSerif", "serif.woff2", "Liberation Serif"},
}};

// The web face standing in for a designed face, or nullptr for a face the page does not carry.
const WebFace* WebFaceFor(std::string_view designed);

// The CSS font shorthand for a font: style, pixel size, the page's own face, then the faces the
// core's table would pick on a desktop, which end in faces that show Chinese.
const std::string& CssFont(const FontSpec& font);

// A colour as CSS writes it.
const std::string& CssColor(Rgb c);

}  // namespace numira::web
