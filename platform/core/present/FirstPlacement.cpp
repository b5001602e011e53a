/*
 * Centres by halving the space left over: a form 400 wide on a desktop 1000 wide gets Left 300.
 */
#include "FirstPlacement.h"

#include "Application.h"
#include "Screen.h"

namespace numira {

TPoint FirstPlacement(const TForm& form) {
  switch (form.Position) {
    case poDesigned:
      break;
    case poMainFormCenter:
      if (const TForm* main = Application->MainForm(); main != nullptr && main != &form) {
        return {main->Left + (main->Width - form.Width) / 2, main->Top + (main->Height - form.Height) / 2};
      }
      // The main form itself, or a form shown while there is none, is centred on the desktop.
      [[fallthrough]];
    case poScreenCenter:
      return {(Screen->DesktopWidth() - form.Width) / 2, (Screen->DesktopHeight() - form.Height) / 2};
  }
  return {form.Left, form.Top};
}

}  // namespace numira
