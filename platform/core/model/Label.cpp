#include "Label.h"

#include <utility>

#include "TextMeasurer.h"

namespace numira {

TLabel::TLabel(TComponent* owner)
    : TGraphicControl(owner),
      Alignment(*this, Change::TextSize, taLeftJustify),
      Layout(*this, Change::Look, tlTop),
      WordWrap(*this, Change::TextSize, false),
      AutoSize(*this, Change::TextSize, true),
      Transparent(*this, Change::Look, false),
      FillsBackground(*this, Change::Look, false) {
  Width.Store(65);
  Height.Store(17);
}

void TLabel::Changed(Change what) {
  // Only what changes the text's size resizes the label; bounds given explicitly are kept until then.
  if (what == Change::Text || what == Change::TextSize) AdjustBounds();
}

void TLabel::Loaded() {
  if (std::exchange(adjustLeft_, false)) AdjustBounds();
}

void TLabel::AdjustBounds() {
  // An aligned label is sized by its parent.
  if (!AutoSize || Align != alNone) return;
  // Measuring now would load the faces it only passes through while it is being set up.
  if (Loading()) {
    adjustLeft_ = true;
    return;
  }
  const FontSpec font = Font.InPixels();
  const int wrapWidth = WordWrap ? Width.Value() : 0;
  const TextBlock text = LayOutText(font, Caption.Value(), wrapWidth);
  laidOut_ = LaidOut{&ActiveTextMeasurer(), font, Caption.Value(), wrapWidth, text};
  if (WordWrap) {
    Height = text.Height();
  } else {
    if (Alignment == taRightJustify) Left = Left + Width - text.width;
    Width = text.width;
    Height = text.Height();
  }
}

void TLabel::TextMetricsChanged() {
  laidOut_.reset();
  AdjustBounds();
}

TextBlock TLabel::Lines(int wrapWidth) const {
  const FontSpec font = Font.InPixels();
  const TextMeasurer* measurer = &ActiveTextMeasurer();
  if (!laidOut_ || laidOut_->measurer != measurer || laidOut_->wrapWidth != wrapWidth ||
      laidOut_->text != Caption.Value() || !(laidOut_->font == font))
    laidOut_ =
        LaidOut{measurer, font, Caption.Value(), wrapWidth, BreakText(font, Caption.Value(), wrapWidth)};
  return laidOut_->block;
}

void TextMetricsChanged(TWinControl& surface) {
  for (int i = 0; i < surface.ControlCount(); ++i) {
    TControl* child = surface.Controls(i);
    if (auto* label = dynamic_cast<TLabel*>(child)) label->TextMetricsChanged();
    if (child->IsWindowed()) TextMetricsChanged(*static_cast<TWinControl*>(child));
  }
}

}  // namespace numira
