#pragma once

#include <set>

#include "Board.h"
#include "Button.h"
#include "CellLookup.h"
#include "Form.h"
#include "Label.h"
#include "Panel.h"
#include "SieveModel.h"
#include "Steps.h"

namespace numira::testing {

// A bare form carrying what the lesson touches: a warning panel that is not a cell, Next, the
// title and hint labels, and the 100 cells. Click and hover handlers are counting stand-ins.
struct LessonForm : TForm {
  LessonForm() : TForm(nullptr) {
    warning = new TPanel(this);
    warning->Font.Color = clNavy;
    warning->OnClick = TNotifyEvent(this, &LessonForm::Clicked);
    warning->Parent = this;
    next = new TButton(this);
    next->Visible = false;
    next->Parent = this;
    title = new TLabel(this);
    title->Parent = this;
    hint = new TLabel(this);
    hint->Parent = this;
    lesson::CellEvents events;
    events.onClick = TNotifyEvent(this, &LessonForm::Clicked);
    events.onMouseMove = TMouseMoveEvent(this, &LessonForm::Hovered);
    lesson::BuildBoard(*this, events);
  }

  void Clicked(TObject* sender) { lesson::Toggle(*static_cast<TControl*>(sender)); }
  void Hovered(TObject*, TShiftState, int, int) { ++hovers; }

  lesson::LessonControls Controls() { return {*this, *next, *title, *hint}; }

  TPanel* Cell(int n) const { return FindCell(*this, n); }
  std::set<int> Numbers() const { return CellNumbers(*this); }

  void Mark(const std::set<int>& numbers) {
    for (int n : numbers) Cell(n)->Font.Color = clAqua;
  }

  TPanel* warning;
  TButton* next;
  TLabel* title;
  TLabel* hint;
  int hovers = 0;
};

}  // namespace numira::testing
