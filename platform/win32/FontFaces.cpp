#include "FontFaces.h"

#include <functional>
#include <map>

#include "FaceSubstitution.h"
#include "Font.h"
#include "Utf16.h"
#include "Win32.h"

namespace numira::win32 {
namespace {

constexpr BYTE kAnyCharset = DEFAULT_CHARSET;

int CALLBACK FoundFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
  // Vertical variants ("@name") lie on their side.
  if (font->lfFaceName[0] == L'@') return 1;
  *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
  return 0;
}

// The first face installed with that name (any name when empty) and charset, or empty.
std::wstring EnumeratedFace(const std::wstring& name, BYTE charset) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  lstrcpynW(query.lfFaceName, name.c_str(), LF_FACESIZE);
  std::wstring found;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

std::wstring ChooseFace(const std::string& designedFace) {
  for (const std::string& candidate : CandidateFaces(designedFace, FaceSystem::Windows)) {
    const std::wstring face = ToUtf16(candidate);
    // Asked for by name, GDI would map a missing face to another one without a word.
    if (!EnumeratedFace(face, kAnyCharset).empty()) return face;
  }
  return EnumeratedFace({}, CHINESEBIG5_CHARSET);
}

}  // namespace

std::wstring InstalledFace(const std::string& designedFace) {
  static std::map<std::string, std::wstring, std::less<>> chosen;
  if (const auto it = chosen.find(designedFace); it != chosen.end()) return it->second;
  return chosen[designedFace] = ChooseFace(designedFace);
}

bool HasTraditionalChineseFace() {
  // Every list of stand-ins ends in faces that carry Traditional Chinese (a face the table does not
  // know, here none, gets only those). Asked for by name, Windows looks at that face alone; asked
  // for any face of a charset, Wine opens every installed face in turn.
  for (const std::string& candidate : CandidateFaces({}, FaceSystem::Windows)) {
    if (!candidate.empty() && !EnumeratedFace(ToUtf16(candidate), kAnyCharset).empty()) return true;
  }
  return !EnumeratedFace({}, CHINESEBIG5_CHARSET).empty();
}

}  // namespace numira::win32
