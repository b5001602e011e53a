#pragma once

namespace numira::web {

// What the page itself says, drawn in the Kai web face once the form is gone.
inline constexpr const char* kLessonEnded = "這一課已經結束。";
inline constexpr const char* kStartAgain = "再上一次";

}  // namespace numira::web
