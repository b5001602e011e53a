/*
 * Finds the density of windows and monitors and sizes rectangles to match. Functions that only
 * newer Windows has are looked up once and kept in static pointers; where one is absent or fails,
 * the system density or the older call serves instead. The monitor list is read on the first
 * DesktopMonitors and kept until ForgetMonitors drops it.
 */
#include "Dpi.h"

#include <shellscalingapi.h>

#include <optional>
#include <vector>

namespace numira::win32 {
namespace {

// Looked up at run time: older Windows lacks them, and the program still runs there.
template <typename Function>
Function Lookup(const wchar_t* library, const char* name) {
  // A library loaded here is not freed, because callers keep the returned pointer for the life of
  // the process.
  HMODULE module = GetModuleHandleW(library);
  if (module == nullptr) module = LoadLibraryW(library);
  return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                           : nullptr;
}

UINT SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT MonitorDpi(HMONITOR monitor) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
  static const auto getDpiForMonitor = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (getDpiForMonitor != nullptr && SUCCEEDED(getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y)) &&
      x != 0)
    return x;
  return SystemDpi();
}

// Returns TRUE even for a monitor that cannot be read, since FALSE would end the enumeration and
// lose the rest.
BOOL CALLBACK FoundMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  // Windows gives edges, the model wants a size: left -1920 and right 0 become a width of 1920.
  const Monitor m{{r.left, r.top, r.right - r.left, r.bottom - r.top}, static_cast<int>(MonitorDpi(monitor))};
  auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(found);
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    // Windows promises no order, so the primary is moved to the front: A, primary, B ends as
    // primary, A, B.
    monitors.insert(monitors.begin(), m);
  } else {
    monitors.push_back(m);
  }
  return TRUE;
}

}  // namespace

RECT Density::ToScreen(const TBounds& bounds) const {
  return {ToScreen(bounds.left), ToScreen(bounds.top), ToScreen(bounds.Right()), ToScreen(bounds.Bottom())};
}

UINT WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = Lookup<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    // Zero means the window handle was not valid.
    if (const UINT dpi = getDpiForWindow(window); dpi != 0) return dpi;
  }
  return SystemDpi();
}

namespace {

// Read once: Windows tells each top-level window when monitors or their densities change.
std::optional<MonitorMap>& KnownMonitors() {
  static std::optional<MonitorMap> known;
  return known;
}

}  // namespace

MonitorMap DesktopMonitors() {
  std::optional<MonitorMap>& known = KnownMonitors();
  if (!known) {
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, FoundMonitor, reinterpret_cast<LPARAM>(&monitors));
    known.emplace(std::move(monitors));
  }
  // The caller gets a copy, which a later ForgetMonitors leaves untouched.
  return *known;
}

void ForgetMonitors() { KnownMonitors().reset(); }

RECT OuterForClient(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = Lookup<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  // The client area starts at the origin, so left and top come back negative: 800 by 600 with
  // borders of 8 and a top of 31 gives {-8, -31, 808, 608}, 816 by 639 outside.
  RECT r{0, 0, client.cx, client.cy};
  if (adjustForDpi == nullptr || !adjustForDpi(&r, style, FALSE, exStyle, dpi)) {
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  }
  return r;
}

}  // namespace numira::win32
