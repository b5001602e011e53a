#include "FaceSubstitution.h"

#include <algorithm>
#include <array>

namespace numira {
namespace {

struct Substitution {
  std::string_view designed;
  // Faces that only Windows names so, tried first there.
  std::array<std::string_view, 1> windows;
  std::array<std::string_view, 4> anywhere;
};

// The Kai face reads as the designed 標楷體 (DFKai-SB on Windows, AR PL UKai from fonts-arphic-ukai
// on Linux and under Wine); Noto CJK TC is the fallback when no Kai is installed.
constexpr std::array<Substitution, 3> kSubstitutions{{
    {"標楷體", {"DFKai-SB"}, {"AR PL UKai TW", "AR PL UKai HK", "TW-Kai", "Noto Serif CJK TC"}},
    {"Times New Roman", {"Times New Roman"}, {"Liberation Serif", "DejaVu Serif", "Noto Serif", "Serif"}},
    {"MS Sans Serif", {"MS Sans Serif"}, {"Liberation Sans", "DejaVu Sans", "Noto Sans", "Sans Serif"}},
}};

// Chinese text in a Latin face falls back to these rather than to whatever the system picks.
constexpr std::array<std::string_view, 2> kWindowsChineseFallbacks{"Microsoft JhengHei", "PMingLiU"};
constexpr std::array<std::string_view, 3> kChineseFallbacks{"Noto Sans CJK TC", "AR PL UKai TW",
                                                            "Noto Serif CJK TC"};

void AddOnce(std::vector<std::string>& faces, std::string_view face) {
  if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.emplace_back(face);
}

}  // namespace

std::vector<std::string> CandidateFaces(std::string_view designedFace, FaceSystem system) {
  std::vector<std::string> faces;
  for (const Substitution& s : kSubstitutions) {
    if (s.designed != designedFace) continue;
    if (system == FaceSystem::Windows) {
      for (std::string_view face : s.windows) AddOnce(faces, face);
    }
    for (std::string_view face : s.anywhere) AddOnce(faces, face);
  }
  if (faces.empty()) faces.emplace_back(designedFace);
  if (system == FaceSystem::Windows) {
    for (std::string_view face : kWindowsChineseFallbacks) AddOnce(faces, face);
  }
  for (std::string_view face : kChineseFallbacks) AddOnce(faces, face);
  return faces;
}

}  // namespace numira
