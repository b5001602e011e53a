#pragma once

#include <memory>

#include "Application.h"
#include "QtTextMeasurer.h"
#include "Screen.h"

class QApplication;

namespace numira::qt {

// Runs the application with Qt Widgets: the event loop, the screen, fonts and text measuring.
class QtApplicationBackend final : public ApplicationBackend, public DesktopSource {
 public:
  QtApplicationBackend(int& argc, char** argv);
  ~QtApplicationBackend() override;
  QtApplicationBackend(const QtApplicationBackend&) = delete;
  QtApplicationBackend& operator=(const QtApplicationBackend&) = delete;

  // Opens the display. Where none can be opened, or no face can show Chinese, says so in one
  // sentence on stderr and ends the process with status 1.
  void Initialize() override;
  void Run(TForm& mainForm) override;
  void Terminate() override;

  int DesktopWidth() const override;
  int DesktopHeight() const override;

 private:
  int& argc_;
  char** argv_;
  std::unique_ptr<QApplication> app_;
  QtTextMeasurer measurer_;
};

// Installs a backend for the global Application for the life of main().
class QtPlatform {
 public:
  QtPlatform(int& argc, char** argv);
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

 private:
  QtApplicationBackend backend_;
};

}  // namespace numira::qt
