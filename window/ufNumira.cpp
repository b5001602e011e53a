#include "ufNumira.h"

#include <string>

#include "Board.h"
#include "Screen.h"

namespace numira {

TForm1* Form1 = nullptr;

namespace {

constexpr TColor kWindowGreen = 8454016;  // $80FF80
constexpr const char* kKaiFace = "標楷體";

void UseKai(TFont& font, int height) {
  font.Name = kKaiFace;
  font.Height = height;
  font.Color = clNavy;
}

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

void TForm1::ppMouseMove(TObject* Sender, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  const auto* cell = static_cast<TControl*>(Sender);
  boxSelect->Left = cell->Left - 2;
  boxSelect->Top = cell->Top - 2;
  boxSelect->Width = cell->Width + 4;
  boxSelect->Height = cell->Height + 4;
}

void TForm1::ppClick(TObject* Sender) {
  lesson::Toggle(*static_cast<TControl*>(Sender));
  if (!btnNext->Visible) btnNext->Visible = true;
}

void TForm1::FormActivate(TObject* /*Sender*/) {
  boxSelect->SetBounds(0, 0, 1, 1);
  paneWarning->Visible = false;
  if (Tag == 0) {
    lesson::BuildBoard(*this,
                       {TNotifyEvent(this, &TForm1::ppClick), TMouseMoveEvent(this, &TForm1::ppMouseMove)});
    Tag = 1;
  }
  Left = (Screen->DesktopWidth() - Width) / 2;
  Top = (Screen->DesktopHeight() - Height) / 2;
}

void TForm1::KillCells() { lesson::KillCells(*this); }

void TForm1::btnNextClick(TObject* /*Sender*/) {
  const int key = btnNext->Tag;
  const lesson::NextOutcome outcome = lesson::PressNext(Lesson());
  // Neither the new step nor the warning takes the focus, so a screen reader's user is told.
  if (outcome == lesson::NextOutcome::Passed)
    Announce(Steps->Caption.Value() + " " + StepHints->Caption.Value());
  if (outcome != lesson::NextOutcome::Failed) return;
  shwWarning->Caption = std::string(lesson::ErrorMessage(key));
  paneWarning->Visible = true;
  paneWarning->Align = alClient;
  shwWarning->Align = alClient;
  paneWarning->BringToFront();
  Announce(shwWarning->Caption);
}

void TForm1::paneWarningClick(TObject* /*Sender*/) { paneWarning->Visible = false; }

void TForm1::shwWarningClick(TObject* /*Sender*/) { paneWarning->Visible = false; }

void TForm1::btnExitClick(TObject* /*Sender*/) { Close(); }

}  // namespace numira
