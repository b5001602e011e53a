#include "FontMapping.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <utility>
#include <vector>

#include "FaceSubstitution.h"

namespace numira::qt {
namespace {

void ApplyStyle(QFont& f, const FontSpec& font) {
  f.setPixelSize(font.pixelHeight);
  const TFontStyles style = font.style;
  f.setBold(style.Has(FontStyle::Bold));
  f.setItalic(style.Has(FontStyle::Italic));
  f.setUnderline(style.Has(FontStyle::Underline));
  f.setStrikeOut(style.Has(FontStyle::StrikeOut));
}

// Primary faces, kept for as long as the application object lives: a face outliving it would
// reach into a font database that is gone.
class PrimaryFaces final : public QObject {
 public:
  static PrimaryFaces& Instance() {
    static QPointer<PrimaryFaces> faces;
    if (faces == nullptr) faces = new PrimaryFaces(QCoreApplication::instance());
    return *faces;
  }

  const PrimaryFace& Of(const FontSpec& font) {
    for (const auto& [known, face] : faces_) {
      if (known == font) return face;
    }
    if (installed_.isEmpty()) installed_ = QFontDatabase::families();
    PrimaryFace face;
    for (const std::string& candidate : CandidateFaces(font.name, FaceSystem::Linux)) {
      const QString family = QString::fromStdString(candidate);
      if (!installed_.contains(family, Qt::CaseInsensitive)) {
        // A name fontconfig resolves to another face is Qt's to resolve, with every candidate.
        if (QFontDatabase::hasFamily(family)) break;
        continue;
      }
      face.font.setFamily(family);
      ApplyStyle(face.font, font);
      face.raw = RawFace(face.font);
      face.found = face.raw.isValid();
      break;
    }
    return faces_.emplace_back(font, std::move(face)).second;
  }

 private:
  using QObject::QObject;
  // Which characters a face has does not depend on its size: one size of each face is loaded
  // for that, the first one asked for, which is drawn as well.
  QRawFont RawFace(const QFont& font) {
    for (const QRawFont& raw : raws_) {
      if (raw.familyName() == font.family() &&
          raw.style() == (font.italic() ? QFont::StyleItalic : QFont::StyleNormal) &&
          raw.weight() == font.weight())
        return raw;
    }
    return raws_.emplace_back(QRawFont::fromFont(font));
  }

  // Asking for one family resolves it through fontconfig each time; the list is read once.
  QStringList installed_;
  std::vector<QRawFont> raws_;
  std::deque<std::pair<FontSpec, PrimaryFace>> faces_;
};

}  // namespace

QFont ToQFont(const FontSpec& font) {
  QFont f;
  QStringList faces;
  for (const std::string& face : CandidateFaces(font.name, FaceSystem::Linux))
    faces << QString::fromStdString(face);
  f.setFamilies(faces);
  ApplyStyle(f, font);
  return f;
}

const PrimaryFace& PrimaryFaceOf(const FontSpec& font) { return PrimaryFaces::Instance().Of(font); }

QFont ToQFont(const FontSpec& font, const QString& text) {
  const PrimaryFace& primary = PrimaryFaceOf(font);
  if (!primary.found) return ToQFont(font);
  for (const char32_t c : text.toUcs4()) {
    if (c >= U' ' && !primary.raw.supportsCharacter(c)) return ToQFont(font);
  }
  return primary.font;
}

QColor ToQColor(Rgb c) { return {c.red, c.green, c.blue}; }

bool HasTraditionalChineseFace() {
  return !QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty();
}

}  // namespace numira::qt
