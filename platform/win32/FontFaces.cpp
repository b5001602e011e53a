#include "FontFaces.h"

#include "Win32.h"

#include <array>
#include <map>
#include <string_view>

#include "Font.h"
#include "Utf16.h"

namespace numira::win32 {
namespace {

constexpr BYTE kAnyCharset = DEFAULT_CHARSET;

struct Substitution {
  std::string_view designed;
  std::array<const wchar_t*, 5> installed;
  bool chinese;
};

// Windows names first, then the faces Debian's fonts give under Wine.
constexpr std::array<Substitution, 3> kSubstitutions{{
    {"標楷體", {L"標楷體", L"DFKai-SB", L"AR PL UKai TW", L"AR PL UKai HK", L"TW-Kai"}, true},
    {"Times New Roman",
     {L"Times New Roman", L"Liberation Serif", L"DejaVu Serif", L"Noto Serif", nullptr},
     false},
    {"MS Sans Serif",
     {L"MS Sans Serif", L"Microsoft Sans Serif", L"Liberation Sans", L"DejaVu Sans", L"Arial"},
     false},
}};

int CALLBACK FoundFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
  // Vertical variants ("@name") lie on their side.
  if (font->lfFaceName[0] == L'@') return 1;
  *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
  return 0;
}

// The first face installed with that name (any name when empty) and charset, or empty.
std::wstring EnumeratedFace(const wchar_t* name, BYTE charset) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  if (name != nullptr) lstrcpynW(query.lfFaceName, name, LF_FACESIZE);
  std::wstring found;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

std::wstring ChooseFace(const std::string& designedFace) {
  for (const Substitution& s : kSubstitutions) {
    if (s.designed != designedFace) continue;
    // A Chinese face must have the Big5 glyphs; a name alone is not enough.
    const BYTE charset = s.chinese ? CHINESEBIG5_CHARSET : kAnyCharset;
    for (const wchar_t* face : s.installed) {
      if (face != nullptr && !EnumeratedFace(face, charset).empty()) return face;
    }
    return s.chinese ? EnumeratedFace(nullptr, CHINESEBIG5_CHARSET) : std::wstring();
  }
  const std::wstring face = ToUtf16(designedFace);
  return EnumeratedFace(face.c_str(), kAnyCharset).empty() ? std::wstring() : face;
}

}  // namespace

std::wstring InstalledFace(const std::string& designedFace) {
  static std::map<std::string, std::wstring, std::less<>> chosen;
  if (const auto it = chosen.find(designedFace); it != chosen.end()) return it->second;
  return chosen[designedFace] = ChooseFace(designedFace);
}

bool HasTraditionalChineseFace() { return !EnumeratedFace(nullptr, CHINESEBIG5_CHARSET).empty(); }

}  // namespace numira::win32
