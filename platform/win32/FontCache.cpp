/*
 * Creates each combination of face, height, style and density once and hands out the same GDI font
 * afterwards. The cache owns the handles and deletes them in its destructor, so callers must not.
 */
#include "FontCache.h"

#include "Failure.h"
#include "Font.h"
#include "FontFaces.h"

namespace numira::win32 {

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontCache::Get(const FontSpec& font, UINT dpi) {
  const TFontStyles style = font.style;
  const Key key{font.name, font.pixelHeight, style.bits, dpi};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  // A negative lfHeight asks for character height, a positive one for cell height. A 12 pixel font
  // at 144 dpi becomes -18.
  LOGFONTW logical{};
  // Character heights (without internal leading), designed at 96 dpi.
  logical.lfHeight = -MulDiv(font.pixelHeight, static_cast<int>(dpi), kDesignPixelsPerInch);
  logical.lfWeight = style.Has(FontStyle::Bold) ? FW_BOLD : FW_NORMAL;
  logical.lfItalic = style.Has(FontStyle::Italic) ? TRUE : FALSE;
  logical.lfUnderline = style.Has(FontStyle::Underline) ? TRUE : FALSE;
  logical.lfStrikeOut = style.Has(FontStyle::StrikeOut) ? TRUE : FALSE;
  logical.lfCharSet = static_cast<BYTE>(DEFAULT_CHARSET);
  logical.lfQuality = CLEARTYPE_QUALITY;
  const std::wstring face = InstalledFace(font.name);
  // Cuts the name to 31 characters and a terminator, all that lfFaceName holds.
  lstrcpynW(logical.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT created = CreateFontIndirectW(&logical);
  // Without the font no text could show; GDI fails so only when out of resources.
  if (created == nullptr) Fail(L"Numira cannot go on: Windows would not create a font.");
  fonts_.emplace(key, created);
  return created;
}

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

}  // namespace numira::win32
