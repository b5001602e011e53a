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
// colour, the step key is btnNext's Tag, and the form's own Tag says the board has been built.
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
  void FormActivate(TObject* Sender);
  void KillCells();
  void btnNextClick(TObject* Sender);
  void paneWarningClick(TObject* Sender);
  void shwWarningClick(TObject* Sender);
  void btnExitClick(TObject* Sender);

 private:
  lesson::LessonControls Lesson();
};

extern TForm1* Form1;

}  // namespace numira
