#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FaceSubstitution.h"

namespace numira {
namespace {

using Faces = std::vector<std::string>;

// Faces known to carry Traditional Chinese, by the names Windows and fontconfig give them.
const std::set<std::string> kTraditionalChinese{
    "DFKai-SB",         "AR PL UKai TW", "AR PL UKai HK",      "TW-Kai",         "Noto Serif CJK TC",
    "Noto Sans CJK TC", "PMingLiU",      "Microsoft JhengHei", "AR PL UMing TW", "MingLiU"};

bool Chinese(const std::string& face) { return kTraditionalChinese.contains(face); }
bool Kai(const std::string& face) { return Chinese(face) && face.find("Kai") != std::string::npos; }

struct Designed {
  const char* face;
  bool chinese;  // the designed face is itself a Chinese one
};
// The designed faces, and one the table cannot know.
const Designed kDesigned[] = {
    {"標楷體", true}, {"Times New Roman", false}, {"MS Sans Serif", false}, {"Courier", false}};
const FaceSystem kSystems[] = {FaceSystem::Windows, FaceSystem::Linux};

std::string Where(const Designed& d, FaceSystem system) {
  return std::string(d.face) + (system == FaceSystem::Windows ? " on Windows" : " on Linux");
}

// Whatever face a list falls to last can show the lesson's text: it ends in a Traditional Chinese
// face, tries no face twice, and once it reaches the Chinese faces it keeps to them, so a Latin
// face of the design is never passed over for a Chinese one.
TEST(FaceSubstitution, EveryListEndsInTraditionalChineseFacesAndTriesEachOnce) {
  for (const Designed& d : kDesigned) {
    for (const FaceSystem system : kSystems) {
      const Faces faces = CandidateFaces(d.face, system);
      ASSERT_FALSE(faces.empty()) << Where(d, system);
      EXPECT_TRUE(Chinese(faces.back())) << Where(d, system) << " ends in " << faces.back();
      EXPECT_EQ(std::set<std::string>(faces.begin(), faces.end()).size(), faces.size()) << Where(d, system);
      const auto firstChinese = std::find_if(faces.begin(), faces.end(), Chinese);
      EXPECT_TRUE(std::all_of(firstChinese, faces.end(), Chinese)) << Where(d, system);
      if (d.chinese) {
        EXPECT_EQ(firstChinese, faces.begin())
            << Where(d, system) << ": a Latin face stands in for a Chinese one";
      } else {
        EXPECT_NE(firstChinese, faces.begin()) << Where(d, system) << ": no Latin face tried first";
      }
    }
  }
}

// The Kai face is drawn in a Kai face wherever one is known, on every system.
TEST(FaceSubstitution, TheKaiFaceIsFirstSoughtAsAKaiFace) {
  for (const FaceSystem system : kSystems) {
    EXPECT_TRUE(Kai(CandidateFaces("標楷體", system).front())) << Where(kDesigned[0], system);
  }
}

// Windows names the faces it has by the design's own names, so each designed face is tried as it
// is there first; elsewhere a face of the same kind stands in, as does any face the table does not
// know, tried as it is first. Wine brings Linux faces to Windows: the Windows list tries every one
// the Linux list does, in the same order.
TEST(FaceSubstitution, WindowsTriesTheDesignedFaceFirstAndEveryLinuxCandidateAfter) {
  EXPECT_EQ(CandidateFaces("Times New Roman", FaceSystem::Windows).front(), "Times New Roman");
  EXPECT_EQ(CandidateFaces("MS Sans Serif", FaceSystem::Windows).front(), "MS Sans Serif");
  EXPECT_EQ(CandidateFaces("Courier", FaceSystem::Linux).front(), "Courier");
  EXPECT_EQ(CandidateFaces("Times New Roman", FaceSystem::Linux).front(), "Liberation Serif")
      << "the face drawn with the metrics of Times New Roman";
  for (const Designed& d : kDesigned) {
    const Faces windows = CandidateFaces(d.face, FaceSystem::Windows);
    const Faces onLinux = CandidateFaces(d.face, FaceSystem::Linux);
    auto at = windows.begin();
    for (const std::string& face : onLinux) {
      at = std::find(at, windows.end(), face);
      ASSERT_NE(at, windows.end()) << d.face << ": " << face << " is not tried on Windows, or out of order";
    }
  }
}

}  // namespace
}  // namespace numira
