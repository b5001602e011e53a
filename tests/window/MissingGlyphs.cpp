/*
 * Lays the text out without painting it, then walks the glyph runs Qt made of it and counts the
 * glyph indexes that are 0.
 */
#include "MissingGlyphs.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace numira::testing {

int MissingGlyphs(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  int missing = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (quint32 glyph : run.glyphIndexes()) missing += glyph == 0 ? 1 : 0;
  }
  return missing;
}

}  // namespace numira::testing
