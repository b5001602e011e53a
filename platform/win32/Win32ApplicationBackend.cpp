#include "Win32ApplicationBackend.h"

#include "FontFaces.h"
#include "FormWindow.h"

namespace numira::win32 {
namespace {

constexpr const wchar_t* kNoChineseFace =
    L"Numira cannot start: no installed font can show Traditional Chinese (install a Traditional Chinese "
    L"font).";

[[noreturn]] void Fail(const wchar_t* sentence) {
  MessageBoxW(nullptr, sentence, L"Numira", MB_OK | MB_ICONERROR);
  ExitProcess(1);
}

}  // namespace

Win32ApplicationBackend::~Win32ApplicationBackend() {
  InstallTextMeasurer(nullptr);
  Screen->SetSource(nullptr);
}

void Win32ApplicationBackend::Initialize() {
  // Buttons in the system's current look, through the manifest's Common Controls 6.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (!HasTraditionalChineseFace()) Fail(kNoChineseFace);
  FormWindow::RegisterClasses(instance_);
  InstallTextMeasurer(&measurer_);
  Screen->SetSource(this);
}

void Win32ApplicationBackend::Run(TForm& mainForm) {
  FormWindow window(mainForm);
  shown_ = &window;
  window.Show();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.PreTranslate(message)) continue;
    if (IsWindow(window.Handle()) && IsDialogMessageW(window.Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  shown_ = nullptr;
}

void Win32ApplicationBackend::Terminate() { PostQuitMessage(0); }

UINT Win32ApplicationBackend::ShownDpi() const {
  return shown_ != nullptr ? shown_->Dpi() : USER_DEFAULT_SCREEN_DPI;
}

int Win32ApplicationBackend::DesktopWidth() const {
  return MulDiv(GetSystemMetrics(SM_CXVIRTUALSCREEN), USER_DEFAULT_SCREEN_DPI, static_cast<int>(ShownDpi()));
}

int Win32ApplicationBackend::DesktopHeight() const {
  return MulDiv(GetSystemMetrics(SM_CYVIRTUALSCREEN), USER_DEFAULT_SCREEN_DPI, static_cast<int>(ShownDpi()));
}

Win32Platform::Win32Platform(HINSTANCE instance) : backend_(instance) { Application->SetBackend(&backend_); }

Win32Platform::~Win32Platform() {
  Application->DestroyForms();
  Application->SetBackend(nullptr);
}

}  // namespace numira::win32
