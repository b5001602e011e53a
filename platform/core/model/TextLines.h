#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace numira {

// Breaks text into the lines a label shows, the same for every presentation. Lines break at
// '\n', after spaces and around East Asian characters, but never before closing punctuation such
// as "，" or "。"; a piece wider than the width stands alone. `width` measures a piece of text in
// pixels. Spaces that end a line are dropped from it.
std::vector<std::string> BreakLines(std::string_view text, int wrapWidth,
                                    const std::function<int(std::string_view)>& width);

}  // namespace numira
