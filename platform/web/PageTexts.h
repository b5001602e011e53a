#pragma once

#include <string_view>

namespace numira::web {

// What the page itself says. Each goes to the page as a std::string, which embind hands over as
// UTF-8; a bare const char* would arrive read as Latin-1.

// Drawn in the Kai web face once the form is gone.
inline constexpr std::string_view kLessonEnded = "這一課已經結束。";
inline constexpr std::string_view kStartAgain = "再上一次";

// What a screen reader calls the board of numbers, which has no name of its own on screen.
inline constexpr std::string_view kBoardName = "1 到 100 的數";

// Said in whatever face the browser has when the page's own faces cannot be loaded.
inline constexpr std::string_view kNoFaces = "這一課無法開始：字型無法從伺服器載入。";
// Said by the page itself when the program cannot be loaded; the build writes it into index.html.
inline constexpr std::string_view kNoProgram = "這一課無法開始：程式無法從伺服器載入。";

}  // namespace numira::web
