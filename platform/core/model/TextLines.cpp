/*
 * Breaks text into lines by filling each one greedily. BreakLines takes the text one paragraph at
 * a time, has Pieces cut it where a break is allowed, and adds pieces to the current line until
 * the caller's width function says the next one no longer fits. The pieces are views into the
 * caller's text, while the finished lines are copies that outlive it.
 */
#include "TextLines.h"

#include <cstddef>

#include "Utf8.h"

namespace numira {
namespace {

bool IsEastAsian(char32_t c) { return c >= 0x2E80; }

bool IsClosing(char32_t c) {
  switch (c) {
    case U'，':
    case U'。':
    case U'、':
    case U'：':
    case U'；':
    case U'！':
    case U'？':
    case U'）':
    case U'」':
    case U'』':
    case U'》':
      return true;
    default:
      return false;
  }
}

std::string_view WithoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The line cut where it may end: each piece is a word with its trailing spaces, or one East Asian
// character with the closing punctuation that follows it.
std::vector<std::string_view> Pieces(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  char32_t previous = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto [c, length] = DecodeUtf8(line, i);
    // The closing test must veto the others, since closing punctuation also counts as East Asian:
    // "你好，a" gives "你", "好，" and "a".
    const bool mayBreak =
        c != U' ' && !IsClosing(c) && (previous == U' ' || IsEastAsian(c) || IsEastAsian(previous));
    if (i > start && mayBreak) {
      pieces.push_back(line.substr(start, i - start));
      start = i;
    }
    previous = c;
    i += length;
  }
  if (start < line.size()) pieces.push_back(line.substr(start));
  return pieces;
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, int wrapWidth,
                                    const std::function<int(std::string_view)>& width) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    const std::string_view paragraph = text.substr(from, end == std::string_view::npos ? end : end - from);
    std::string line;
    for (const std::string_view piece : Pieces(paragraph)) {
      std::string candidate = line + std::string(piece);
      // Trailing spaces are left out of the measurement, so a space that overhangs the width does
      // not push its word down. An empty line takes its piece unmeasured, which keeps an overwide
      // piece from leaving a blank line before it.
      if (wrapWidth > 0 && !line.empty() && width(WithoutTrailingSpaces(candidate)) > wrapWidth) {
        lines.emplace_back(WithoutTrailingSpaces(line));
        line = std::string(piece);
      } else {
        line = std::move(candidate);
      }
    }
    // Runs even for an empty paragraph, so "a\n\nb" gives three lines and empty text gives one.
    lines.emplace_back(WithoutTrailingSpaces(line));
    if (end == std::string_view::npos) break;
    from = end + 1;
  }
  return lines;
}

}  // namespace numira
