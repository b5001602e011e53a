/*
 * Builds the lesson window and turns its mouse, keyboard and activation events into calls on the
 * lesson functions. The constructor creates the fixed controls, while the number cells come with
 * the first activation, which hands BuildBoard the pp handlers. Clicking a cell toggles its mark
 * and reveals btnNext, whose click lets PressNext judge the step: a pass moves the cursor on and
 * announces the new step, a failure covers the window with the warning. Cursor, focus and red
 * frame meet in ppEnter, so code that moves the focus to a cell gets the other two moved as well.
 */
#include "ufNumira.h"

#include <string>

#include "Board.h"
#include "BoardCursor.h"
#include "Screen.h"

namespace numira {

// The constructor does not set this, so it stays null until whoever creates the form assigns it.
TForm1* Form1 = nullptr;

namespace {

// 128 red, 255 green, 128 blue; red and blue are equal, so the byte order of TColor makes no
// difference here.
constexpr TColor kWindowGreen = 8454016;  // $80FF80
constexpr const char* kKaiFace = "標楷體";

void UseKai(TFont& font, int height) {
  font.Name = kKaiFace;
  font.Height = height;
  font.Color = clNavy;
}

// Width and height both start at 1, so one shape serves all four edges: the alignment stretches it
// along its edge and the other dimension stays one pixel. Align comes after Parent because it is
// the parent's area that the line is fitted to.
TShape* BorderLine(TComponent* owner, TWinControl* parent, const char* name, TAlign align) {
  auto* line = new TShape(owner);
  line->Name = name;
  line->Width = 1;
  line->Height = 1;
  line->Pen.Color = clBlue;
  line->Parent = parent;
  line->Align = align;
  return line;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  Name = "Form1";
  Left = 192;
  Top = 114;
  ClientWidth = 640;
  ClientHeight = 436;
  BorderStyle = bsSingle;
  BorderIcons = biSystemMenu;
  Position = poMainFormCenter;
  Caption = "Vantiso──Numira";
  Color = kWindowGreen;
  Font.Name = "MS Sans Serif";
  Font.Height = -11;
  Font.Color = clWindowText;
  OnActivate = TNotifyEvent(this, &TForm1::FormActivate);
  // Lets the form's OnKeyDown see a key before the focused control does, which FormKeyDown needs
  // to block keys while the warning shows.
  KeyPreview = true;
  OnKeyDown = TKeyEvent(this, &TForm1::FormKeyDown);

  // Creation order is the painting order of the window's own surface.
  imgLogo = new TImage(this);
  imgLogo->Name = "imgLogo";
  imgLogo->SetBounds(565, 354, 67, 81);
  imgLogo->Picture = TPicture::Named("logo.bmp");
  imgLogo->Stretch = true;
  imgLogo->Proportional = true;
  imgLogo->Transparent = true;
  imgLogo->Parent = this;

  boxSelect = new TShape(this);
  boxSelect->Name = "boxSelect";
  boxSelect->SetBounds(448, 280, 65, 65);
  // A clear brush leaves only the outline, so the framed cell shows through.
  boxSelect->Brush.Style = bsClear;
  boxSelect->Pen.Color = clRed;
  boxSelect->Pen.Width = 2;
  boxSelect->Parent = this;

  Shape1 = new TShape(this);
  Shape1->Name = "Shape1";
  Shape1->SetBounds(416, 23, 217, 249);
  Shape1->Parent = this;

  StepHints = new TLabel(this);
  StepHints->Name = "StepHints";
  StepHints->SetBounds(424, 56, 198, 63);
  StepHints->WordWrap = true;
  StepHints->Transparent = true;
  UseKai(StepHints->Font, -21);
  // Dereferenced unchecked, here and for the title below: the step table must contain kFirstKey.
  StepHints->Caption = std::string(lesson::FindStep(lesson::kFirstKey)->hint);
  StepHints->Parent = this;

  Steps = new TLabel(this);
  Steps->Name = "Steps";
  Steps->SetBounds(424, 28, 66, 21);
  Steps->WordWrap = true;
  Steps->Transparent = true;
  UseKai(Steps->Font, -21);
  Steps->Font.Style = FontStyle::Underline;
  Steps->Caption = std::string(lesson::FindStep(lesson::kFirstKey)->title);
  Steps->Parent = this;

  Shape2 = new TShape(this);
  Shape2->Name = "Shape2";
  Shape2->SetBounds(4, 412, 405, 1);
  Shape2->Pen.Color = clRed;
  Shape2->Parent = this;

  Shape6 = BorderLine(this, this, "Shape6", alTop);
  Shape3 = BorderLine(this, this, "Shape3", alBottom);
  Shape4 = BorderLine(this, this, "Shape4", alLeft);
  Shape5 = BorderLine(this, this, "Shape5", alRight);

  Label2 = new TLabel(this);
  Label2->Name = "Label2";
  Label2->SetBounds(574, 4, 48, 15);
  Label2->Alignment = taRightJustify;
  UseKai(Label2->Font, -15);
  Label2->Caption = "Numira";
  Label2->Parent = this;

  btnNext = new TButton(this);
  btnNext->Name = "btnNext";
  btnNext->SetBounds(416, 278, 130, 82);
  btnNext->Visible = false;
  btnNext->TabOrder = 0;
  UseKai(btnNext->Font, -32);
  btnNext->Caption = "下一步";
  // Must be the same key the two labels took their texts from, or the first press would be judged
  // against a step that is not on show.
  btnNext->Tag = lesson::kFirstKey;
  btnNext->OnClick = TNotifyEvent(this, &TForm1::btnNextClick);
  btnNext->Parent = this;

  paneWarning = new TPanel(this);
  paneWarning->Name = "paneWarning";
  paneWarning->SetBounds(24, 88, 369, 241);
  paneWarning->TabOrder = 1;
  paneWarning->Caption = "";
  UseKai(paneWarning->Font, -64);
  paneWarning->OnClick = TNotifyEvent(this, &TForm1::paneWarningClick);
  paneWarning->Parent = this;

  shwWarning = new TLabel(this);
  shwWarning->Name = "shwWarning";
  shwWarning->AutoSize = false;
  shwWarning->SetBounds(32, 80, 32, 64);
  shwWarning->Alignment = taCenter;
  shwWarning->Layout = tlCenter;
  shwWarning->WordWrap = true;
  // Has to follow the UseKai call on paneWarning, whose finished font it takes over.
  shwWarning->Font.Assign(paneWarning->Font);
  shwWarning->OnClick = TNotifyEvent(this, &TForm1::shwWarningClick);
  shwWarning->Parent = paneWarning;

  btnExit = new TButton(this);
  btnExit->Name = "btnExit";
  btnExit->SetBounds(472, 400, 75, 33);
  btnExit->TabOrder = 2;
  btnExit->Font.Name = "Times New Roman";
  btnExit->Font.Height = -19;
  btnExit->Font.Color = clNavy;
  btnExit->Caption = "Exit";
  btnExit->OnClick = TNotifyEvent(this, &TForm1::btnExitClick);
  btnExit->Parent = this;
}

lesson::LessonControls TForm1::Lesson() { return {*this, *btnNext, *Steps, *StepHints}; }

// Leaves a margin of 2 on every side: a cell at Left 100 with Width 40 gets a frame from 98, 44
// wide, ending at 142.
void TForm1::FrameCell(const TControl& cell) {
  boxSelect->Left = cell.Left - 2;
  boxSelect->Top = cell.Top - 2;
  boxSelect->Width = cell.Width + 4;
  boxSelect->Height = cell.Height + 4;
}

// Hovering moves only the frame; the keyboard cursor and the focus stay where they are.
void TForm1::ppMouseMove(TObject* Sender, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  FrameCell(*static_cast<TControl*>(Sender));
}

void TForm1::ppClick(TObject* Sender) {
  lesson::Toggle(*static_cast<TControl*>(Sender));
  if (!btnNext->Visible) btnNext->Visible = true;
}

// Runs when a cell gets the focus, by whatever route, and so keeps the tab stop and the frame on
// the focused cell.
void TForm1::ppEnter(TObject* Sender) {
  auto* cell = static_cast<TPanel*>(Sender);
  PlaceCursor(*cell);
  FrameCell(*cell);
}

void TForm1::ppKeyDown(TObject* Sender, unsigned short& Key, TShiftState /*Shift*/) {
  auto* cell = static_cast<TPanel*>(Sender);
  lesson::CursorMove move{};
  switch (Key) {
    case vkSpace:
      // Exactly a click: after the finish, when clicks are gone, it does nothing.
      cell->Click();
      Key = 0;
      return;
    case vkLeft:
      move = lesson::CursorMove::Left;
      break;
    case vkRight:
      move = lesson::CursorMove::Right;
      break;
    case vkUp:
      move = lesson::CursorMove::Up;
      break;
    case vkDown:
      move = lesson::CursorMove::Down;
      break;
    default:
      return;
  }
  // Arrow keys are used up even when the cursor cannot move, so they do nothing further; other
  // keys have already returned untouched.
  Key = 0;
  const int to = lesson::MoveCursor(cell->Tag, move, lesson::RemainingCells(*this));
  // Only the focus is moved here; ppEnter of the new cell then shifts the tab stop and the frame.
  if (TPanel* next = lesson::FindCell(*this, to); next != nullptr && next != cell) next->SetFocus();
}

void TForm1::FormKeyDown(TObject* /*Sender*/, unsigned short& Key, TShiftState /*Shift*/) {
  if (!paneWarning->Visible) return;
  if (Key == vkEscape || Key == vkSpace || Key == vkReturn) paneWarning->Click();
  // Nothing behind the warning is within reach while it shows, not even by Tab.
  Key = 0;
}

TPanel* TForm1::CursorCell() const {
  for (int i = 0; i < ComponentCount(); ++i) {
    // The warning is a TPanel too, so the cast alone would not single out cells.
    auto* cell = dynamic_cast<TPanel*>(Components(i));
    if (cell != nullptr && lesson::IsCell(*cell) && cell->TabStop) return cell;
  }
  return nullptr;
}

// The old cell is looked up before the new one is marked, since CursorCell returns the first tab
// stop it meets and could otherwise return the new cell, leaving two.
void TForm1::PlaceCursor(TPanel& cell) {
  TPanel* old = CursorCell();
  if (old == &cell) return;
  if (old != nullptr) old->TabStop = false;
  cell.TabStop = true;
}

// Takes the cell's number because the panel itself may be gone by now. Zero means there was no
// cursor, and a cell that survived keeps it; if no cell is left to move to, nothing happens.
void TForm1::FollowRemovedCursor(int number, bool boardFocused) {
  if (number == 0 || lesson::FindCell(*this, number) != nullptr) return;
  TPanel* cell = lesson::FindCell(*this, lesson::CursorAfterRemoval(number, lesson::RemainingCells(*this)));
  if (cell == nullptr) return;
  PlaceCursor(*cell);
  if (boardFocused) cell->SetFocus();
}

// Runs at every activation, not just the first: it resets the frame, dismisses a showing warning
// and recentres the window, but builds the board only once, guarded by the form's Tag.
void TForm1::FormActivate(TObject* /*Sender*/) {
  boxSelect->SetBounds(0, 0, 1, 1);
  PutWarningAway();
  if (Tag == 0) {
    lesson::BuildBoard(*this,
                       {TNotifyEvent(this, &TForm1::ppClick), TMouseMoveEvent(this, &TForm1::ppMouseMove),
                        TNotifyEvent(this, &TForm1::ppEnter), TKeyEvent(this, &TForm1::ppKeyDown)});
    if (TPanel* first = lesson::FindCell(*this, lesson::FirstRemaining(lesson::RemainingCells(*this))))
      PlaceCursor(*first);
    Tag = 1;
  }
  // The frame was just shrunk into the corner, so a cell that still has the focus must be framed
  // again.
  if (TPanel* cursor = CursorCell(); cursor != nullptr && cursor->Focused()) FrameCell(*cursor);
  Left = (Screen->DesktopWidth() - Width) / 2;
  Top = (Screen->DesktopHeight() - Height) / 2;
}

void TForm1::KillCells() { lesson::KillCells(*this); }

void TForm1::btnNextClick(TObject* /*Sender*/) {
  // Key, cursor number and focus are all read before PressNext, which may change the step and
  // remove the very cell the cursor is on.
  const int key = btnNext->Tag;
  const TPanel* cursor = CursorCell();
  const int cursorNumber = cursor != nullptr ? cursor->Tag : 0;
  const bool boardFocused = cursor != nullptr && cursor->Focused();
  const lesson::NextOutcome outcome = lesson::PressNext(Lesson());
  if (outcome == lesson::NextOutcome::Passed) {
    FollowRemovedCursor(cursorNumber, boardFocused);
    // The new step does not take the focus, so a screen reader's user is told.
    Announce(Steps->Caption.Value() + " " + StepHints->Caption.Value());
  }
  if (outcome != lesson::NextOutcome::Failed) return;
  shwWarning->Caption = std::string(lesson::ErrorMessage(key));
  // Shown before SetFocus below, as a hidden control cannot take the focus. Pane and label both
  // fill their parents, so a click lands on one or the other, and either dismisses the warning.
  paneWarning->Visible = true;
  paneWarning->Align = alClient;
  shwWarning->Align = alClient;
  paneWarning->BringToFront();
  // The warning holds the focus, and a screen reader reads it from there.
  paneWarning->SetFocus();
}

void TForm1::PutWarningAway() {
  if (!paneWarning->Visible) return;
  // Read before hiding, because a hidden pane no longer has the focus. Only a warning that held it
  // passes it on to btnNext, so focus elsewhere is left alone.
  const bool hadFocus = paneWarning->Focused();
  paneWarning->Visible = false;
  if (hadFocus && btnNext->Visible) btnNext->SetFocus();
}

void TForm1::paneWarningClick(TObject* /*Sender*/) { PutWarningAway(); }

void TForm1::shwWarningClick(TObject* /*Sender*/) { PutWarningAway(); }

void TForm1::btnExitClick(TObject* /*Sender*/) { Close(); }

}  // namespace numira
