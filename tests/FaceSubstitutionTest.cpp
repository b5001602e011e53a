#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaceSubstitution.h"

namespace numira {
namespace {

using Faces = std::vector<std::string>;

// Each designed face, on each system, best candidate first; every list ends in faces that carry
// Traditional Chinese.
TEST(FaceSubstitution, DesignedFacesMapToInstalledOnesBestFirst) {
  struct Case {
    const char* designed;
    FaceSystem system;
    Faces faces;
  };
  const Case cases[] = {
      // The Kai face by its Windows name first; AR PL UKai where Wine or Linux has it.
      {"標楷體",
       FaceSystem::Windows,
       {"DFKai-SB", "AR PL UKai TW", "AR PL UKai HK", "TW-Kai", "Noto Serif CJK TC", "Microsoft JhengHei",
        "PMingLiU", "Noto Sans CJK TC"}},
      {"標楷體",
       FaceSystem::Linux,
       {"AR PL UKai TW", "AR PL UKai HK", "TW-Kai", "Noto Serif CJK TC", "Noto Sans CJK TC"}},
      // Liberation Serif stands in where Times New Roman is missing.
      {"Times New Roman",
       FaceSystem::Windows,
       {"Times New Roman", "Liberation Serif", "DejaVu Serif", "Noto Serif", "Serif", "Microsoft JhengHei",
        "PMingLiU", "Noto Sans CJK TC", "AR PL UKai TW", "Noto Serif CJK TC"}},
      {"Times New Roman",
       FaceSystem::Linux,
       {"Liberation Serif", "DejaVu Serif", "Noto Serif", "Serif", "Noto Sans CJK TC", "AR PL UKai TW",
        "Noto Serif CJK TC"}},
      // A sans face for the old bitmap face.
      {"MS Sans Serif",
       FaceSystem::Linux,
       {"Liberation Sans", "DejaVu Sans", "Noto Sans", "Sans Serif", "Noto Sans CJK TC", "AR PL UKai TW",
        "Noto Serif CJK TC"}},
      // A face the table does not know is tried as it is, then the Chinese fallbacks.
      {"Courier", FaceSystem::Linux, {"Courier", "Noto Sans CJK TC", "AR PL UKai TW", "Noto Serif CJK TC"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CandidateFaces(c.designed, c.system), c.faces)
        << c.designed << (c.system == FaceSystem::Windows ? " on Windows" : " on Linux");
  }
}

}  // namespace
}  // namespace numira
