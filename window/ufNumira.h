#pragma once

#include "Button.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "Shape.h"
#include "Steps.h"

namespace numira {

// The one window of the lesson. Its state lives in its controls: a cell's mark is its text
// colour, the step key is btnNext's Tag, the form's own Tag says the board has been built, and
// the keyboard's cursor on the board is the cell that is a tab stop.
class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* owner);

  TShape* boxSelect;
  TButton* btnNext;
  TLabel* StepHints;
  TShape* Shape1;
  TLabel* Steps;
  TPanel* paneWarning;
  TLabel* shwWarning;
  TShape* Shape2;
  TImage* imgLogo;
  TShape* Shape6;
  TShape* Shape3;
  TShape* Shape4;
  TShape* Shape5;
  TLabel* Label2;
  TButton* btnExit;

  void ppMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ppClick(TObject* Sender);
  void ppEnter(TObject* Sender);
  void ppKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
  void FormKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
  void FormActivate(TObject* Sender);
  void KillCells();
  void btnNextClick(TObject* Sender);
  void paneWarningClick(TObject* Sender);
  void shwWarningClick(TObject* Sender);
  void btnExitClick(TObject* Sender);

 private:
  lesson::LessonControls Lesson();
  // The board's keyboard cursor is the one cell that is a tab stop.
  TPanel* CursorCell() const;
  void PlaceCursor(TPanel& cell);
  // A pass that removed the cursor's cell moves the cursor on, and the focus with it if the board
  // had it.
  void FollowRemovedCursor(int number, bool boardFocused);
  void FrameCell(const TControl& cell);
  void PutWarningAway();
};

extern TForm1* Form1;

}  // namespace numira
