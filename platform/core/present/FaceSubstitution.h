#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace numira {

// Whose font names a presentation looks faces up by.
enum class FaceSystem { Windows, Linux };

// The faces that may stand in for a designed face, best first; the presentation takes the first
// one its toolkit has. Every list ends in faces that carry Traditional Chinese, so the lesson's
// text never falls to a face without its glyphs. A face the table does not know comes first as
// it is.
std::vector<std::string> CandidateFaces(std::string_view designedFace, FaceSystem system);

}  // namespace numira
