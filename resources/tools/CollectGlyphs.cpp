// Build step: prints, for each face the page carries, every character the program can draw in it,
// as "file<TAB>installed face<TAB>characters" lines. It builds the window headless, board and
// all, and adds every text a step can put on it, so nothing is listed by hand.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "Application.h"
#include "Control.h"
#include "PageTexts.h"
#include "Steps.h"
#include "Utf8.h"
#include "WebFaces.h"
#include "ufNumira.h"

using namespace numira;

namespace {

std::map<std::string, std::set<std::string>> glyphs;  // designed face -> UTF-8 characters

void Add(const std::string& face, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    // Bytes that are no character are drawn as the replacement character.
    if (c.code > U' ')
      glyphs[face].insert(c.code == kReplacementCharacter ? "\uFFFD" : std::string(text.substr(i, c.length)));
    i += c.length;
  }
}

void AddCaptions(const TControl& control) {
  Add(control.Font.Name, control.Caption.Value());
  if (!control.IsWindowed()) return;
  const auto& windowed = static_cast<const TWinControl&>(control);
  for (int i = 0; i < windowed.ControlCount(); ++i) AddCaptions(*windowed.Controls(i));
}

}  // namespace

int main() {
  Application->CreateForm(Form1);
  Form1->Activate();
  // The caption is the page's title, which the browser draws.
  for (int i = 0; i < Form1->ControlCount(); ++i) AddCaptions(*Form1->Controls(i));
  for (const lesson::Step& step : lesson::StepTable()) {
    Add(Form1->Steps->Font.Name, step.title);
    Add(Form1->StepHints->Font.Name, step.hint);
    Add(Form1->shwWarning->Font.Name, step.error);
  }
  Add(Form1->Steps->Font.Name, lesson::kClosingTitle);
  Add(Form1->StepHints->Font.Name, lesson::kClosingHint);
  const std::string kai(web::kWebFaces[0].designed);
  Add(kai, web::kLessonEnded);
  Add(kai, web::kStartAgain);
  // Shown in this face when only the other face could not be loaded.
  Add(kai, web::kNoFaces);
  for (const web::WebFace& face : web::kWebFaces) {
    std::string characters;
    for (const std::string& c : glyphs[std::string(face.designed)]) characters += c;
    std::printf("%.*s\t%.*s\t%s\n", static_cast<int>(face.file.size()), face.file.data(),
                static_cast<int>(face.source.size()), face.source.data(), characters.c_str());
  }
  Application->DestroyForms();
  return 0;
}
