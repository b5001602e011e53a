#include "Dpi.h"

#include "Font.h"

namespace numira::win32 {
namespace {

// Looked up at run time: Windows before 10 has neither, and the program still runs there.
template <typename Function>
Function UserFunction(const char* name) {
  static HMODULE const user = GetModuleHandleW(L"user32.dll");
  return user != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user, name)))
                         : nullptr;
}

}  // namespace

int Density::ToScreen(int modelPixels) const {
  return MulDiv(modelPixels, static_cast<int>(dpi_), kDesignPixelsPerInch);
}

int Density::ToModel(int screenPixels) const {
  return MulDiv(screenPixels, kDesignPixelsPerInch, static_cast<int>(dpi_));
}

RECT Density::ToScreen(const TBounds& bounds) const {
  return {ToScreen(bounds.left), ToScreen(bounds.top), ToScreen(bounds.Right()), ToScreen(bounds.Bottom())};
}

UINT WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

RECT OuterForClient(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = UserFunction<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  RECT r{0, 0, client.cx, client.cy};
  if (adjustForDpi == nullptr || !adjustForDpi(&r, style, FALSE, exStyle, dpi)) {
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  }
  return r;
}

}  // namespace numira::win32
