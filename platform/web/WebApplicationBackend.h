#pragma once

#include <emscripten/val.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "CanvasText.h"
#include "Screen.h"

namespace numira::web {

class FormPort;

// Runs the application in a web page. The page's own event loop is the message loop: Run shows
// the main form and returns; Exit stops the program, destroys the forms
// and leaves a line saying the lesson has ended.
class WebApplicationBackend final : public ApplicationBackend, public DesktopSource {
 public:
  WebApplicationBackend();
  ~WebApplicationBackend() override;
  WebApplicationBackend(const WebApplicationBackend&) = delete;
  WebApplicationBackend& operator=(const WebApplicationBackend&) = delete;

  // Loads the page's faces, then calls `start`; if one cannot be loaded, says so in the page.
  void LoadFaces(std::function<void()> start);

  void Initialize() override;
  void Run(TForm& mainForm) override;
  void Terminate() override;

  int DesktopWidth() const override;
  int DesktopHeight() const override;

  // Entry points for the page's callbacks.
  void FacesLoaded();
  void Failed(const std::string& sentence);
  void HandleEvent(emscripten::val event);
  void Flush();
  void Paint();
  void Rescale();
  // Makes in the page what the module changed in its elements, before the page runs again.
  void Commit();
  void EndProgram();

  static WebApplicationBackend* Instance();

 private:
  emscripten::val Host() const;
  void ShowLine(emscripten::val content);

  std::unique_ptr<CanvasText> text_;
  std::function<void()> start_;
  std::unique_ptr<FormPort> port_;
};

}  // namespace numira::web
