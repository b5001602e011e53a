/*
 * Starts, runs and ends the program on Windows. Win32Platform hands its backend to the global
 * Application. Initialize must come before Run, because it registers the window classes and sets
 * the density of the measurer that Run gives to the window. Run then pumps messages until
 * Terminate posts the quit message.
 */
#include "Win32ApplicationBackend.h"

#include "Dpi.h"
#include "Failure.h"
#include "FontFaces.h"
#include "FormPort.h"

namespace numira::win32 {
namespace {

constexpr const wchar_t* kNoChineseFace =
    L"Numira cannot start: no installed font can show Traditional Chinese (install a Traditional Chinese "
    L"font).";
constexpr const wchar_t* kNoWindowClass =
    L"Numira cannot start: Windows would not register its window classes.";

}  // namespace

Win32ApplicationBackend::~Win32ApplicationBackend() {
  // The measurer is a member and the screen's source is this object, so both pointers are
  // withdrawn before they dangle.
  InstallTextMeasurer(nullptr);
  Screen->SetSource(nullptr);
}

void Win32ApplicationBackend::Initialize() {
  // Buttons in the system's current look, through the manifest's Common Controls 6.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (!HasTraditionalChineseFace()) Fail(kNoChineseFace);
  if (!FormPort::RegisterClasses(instance_)) Fail(kNoWindowClass);
  // The window first shows on the primary monitor: text is measured at its density.
  measurer_.DrawAt(static_cast<UINT>(DesktopMonitors().MonitorAt({0, 0}).dpi));
  InstallTextMeasurer(&measurer_);
  Screen->SetSource(this);
}

void Win32ApplicationBackend::Run(TForm& mainForm) {
  FormPort window(mainForm, measurer_);
  shown_ = &window;
  window.Show();
  MSG message;
  // Zero means the quit message and -1 an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.PreTranslate(message)) continue;
    // A dialog key such as Tab is used up here and must not be dispatched again.
    if (IsWindow(window.Handle()) && IsDialogMessageW(window.Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  shown_ = nullptr;
}

void Win32ApplicationBackend::Terminate() { PostQuitMessage(0); }

int Win32ApplicationBackend::DesktopWidth() const { return DesktopMonitors().Desktop().width; }

int Win32ApplicationBackend::DesktopHeight() const { return DesktopMonitors().Desktop().height; }

Win32Platform::Win32Platform(HINSTANCE instance) : backend_(instance) { Application->SetBackend(&backend_); }

Win32Platform::~Win32Platform() {
  // The forms go while the backend is still installed; backend_ itself dies after this body.
  Application->DestroyForms();
  Application->SetBackend(nullptr);
}

}  // namespace numira::win32
