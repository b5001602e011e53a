#include "FontCache.h"

#include "Font.h"
#include "FontFaces.h"

namespace numira::win32 {

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontCache::Get(const TFont& font, UINT dpi) {
  const TFontStyles style = font.Style;
  const Key key{font.Name.Value(), font.Height.Value(), style.bits, dpi};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  LOGFONTW logical{};
  // The design gives character heights (negative) or cell heights (positive) at 96 dpi.
  const int height = MulDiv(font.PixelHeight(), static_cast<int>(dpi), kDesignPixelsPerInch);
  logical.lfHeight = font.Height < 0 ? -height : height;
  logical.lfWeight = style.Has(FontStyle::Bold) ? FW_BOLD : FW_NORMAL;
  logical.lfItalic = style.Has(FontStyle::Italic) ? TRUE : FALSE;
  logical.lfUnderline = style.Has(FontStyle::Underline) ? TRUE : FALSE;
  logical.lfStrikeOut = style.Has(FontStyle::StrikeOut) ? TRUE : FALSE;
  logical.lfCharSet = static_cast<BYTE>(DEFAULT_CHARSET);
  logical.lfQuality = CLEARTYPE_QUALITY;
  const std::wstring face = InstalledFace(font.Name);
  lstrcpynW(logical.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT created = CreateFontIndirectW(&logical);
  fonts_.emplace(key, created);
  return created;
}

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

}  // namespace numira::win32
