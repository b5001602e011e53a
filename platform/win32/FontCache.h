#pragma once

#include "Win32.h"

#include <map>
#include <string>
#include <tuple>

#include "Font.h"

namespace numira::win32 {

// GDI fonts for the model's fonts, one per face, height, style and density, kept for the
// program's life: the window uses a handful.
class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  HFONT Get(const FontSpec& font, UINT dpi);

 private:
  using Key = std::tuple<std::string, int, unsigned, UINT>;
  std::map<Key, HFONT> fonts_;
};

FontCache& Fonts();

}  // namespace numira::win32
