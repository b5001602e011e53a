#pragma once

#include <optional>
#include <string>

#include "Control.h"
#include "TextMeasurer.h"

namespace numira {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// Text painted by its parent. With AutoSize it takes the size of its text: a wrapping label keeps
// its width and grows downwards; a right-justified one keeps its right edge. While its form is
// being read it takes that size only once, when the form is complete.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  Property<TAlignment> Alignment;
  Property<TTextLayout> Layout;
  Property<bool> WordWrap;
  Property<bool> AutoSize;
  Property<bool> Transparent;
  // Off by default, as in the themed look: whatever the parent shows (a parent-background panel's
  // copy of the window) stays visible behind the text even when not Transparent. On, and not
  // Transparent, the label fills itself with Color.
  Property<bool> FillsBackground;

  // The measurer now measures otherwise (the window moved to another density): an auto-sized
  // label takes its text's new size.
  void TextMetricsChanged();

  // The lines its text shows when broken to that width (0: only at line breaks). The ones it took
  // its size from, as long as the measurer, its text, font and that width are still the same: a wrapped text
  // is measured piece by piece, so breaking it again for each paint costs as much as sizing it.
  TextBlock Lines(int wrapWidth) const;

 protected:
  void Changed(Change what) override;
  void Loaded() override;

 private:
  void AdjustBounds();

  bool adjustLeft_ = false;
  struct LaidOut {
    const TextMeasurer* measurer = nullptr;
    FontSpec font;
    std::string text;
    int wrapWidth = 0;
    TextBlock block;
  };
  mutable std::optional<LaidOut> laidOut_;
};

// Every label on `surface` and inside its windowed children takes its text's new size.
void TextMetricsChanged(TWinControl& surface);

}  // namespace numira
