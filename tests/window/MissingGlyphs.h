#pragma once

#include <QFont>
#include <QString>

namespace numira::testing {

// How many characters of `text` come out as glyph 0, the empty box a face draws for a character it
// lacks, when Qt lays the text out in `font` with its fallbacks.
int MissingGlyphs(const QFont& font, const QString& text);

}  // namespace numira::testing
