#pragma once

#include "Application.h"
#include "GdiTextMeasurer.h"
#include "Screen.h"
#include "Win32.h"

namespace numira::win32 {

class FormPort;

// Runs the application on Windows: the message loop, the screen, fonts and text measuring.
class Win32ApplicationBackend final : public ApplicationBackend, public DesktopSource {
 public:
  explicit Win32ApplicationBackend(HINSTANCE instance) : instance_(instance) {}
  ~Win32ApplicationBackend() override;
  Win32ApplicationBackend(const Win32ApplicationBackend&) = delete;
  Win32ApplicationBackend& operator=(const Win32ApplicationBackend&) = delete;

  // Where no face can show Traditional Chinese, says so in a message box and ends the process
  // with status 1.
  void Initialize() override;
  void Run(TForm& mainForm) override;
  void Terminate() override;

  // The virtual desktop in model pixels, each monitor at its own density.
  int DesktopWidth() const override;
  int DesktopHeight() const override;

 private:
  HINSTANCE instance_;
  GdiTextMeasurer measurer_{USER_DEFAULT_SCREEN_DPI};
  const FormPort* shown_ = nullptr;
};

// Installs a backend for the global Application for the life of wWinMain.
class Win32Platform {
 public:
  explicit Win32Platform(HINSTANCE instance);
  ~Win32Platform();
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

 private:
  Win32ApplicationBackend backend_;
};

}  // namespace numira::win32
