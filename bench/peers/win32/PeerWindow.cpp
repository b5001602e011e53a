// The lesson's window written straight in Win32 and GDI, as a yardstick for Numira.exe: the same
// 640 x 436 client, faces and colours, a board of 100 numbers painted by the window itself, the
// step's title and hint, the logo, Exit, and Next hidden. Clicking a number marks it; Exit ends.
#include <windows.h>

#include <cwchar>

namespace {

constexpr int kClientW = 640;
constexpr int kClientH = 436;
constexpr COLORREF kGreen = RGB(0x80, 0xFF, 0x80);
constexpr COLORREF kNavy = RGB(0, 0, 0x80);
constexpr int kExitId = 1;
constexpr int kNextId = 2;

HFONT kai21, kai21u, kai15, kai32, serif21, serif19;
HBITMAP logo;  // the logo at its drawn size, white still in it
// Indexed by the number itself, so slot 0 stays unused.
bool marked[101];
// The outline round the cell last hovered, in client coordinates; empty until the pointer first
// enters a cell.
RECT ring{0, 0, 0, 0};

// Right and bottom are exclusive, as GDI expects: cell 45 spans 170 to 208 both ways, and the next
// cell starts at 210.
RECT Cell(int n) {
  const int x = (n - 1) % 10 * 40 + 10;
  const int y = (n - 1) / 10 * 40 + 10;
  return {x, y, x + 38, y + 38};
}

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero stops the enumeration, since one match is enough to know the face exists.
  return 0;
}

// The first of the faces that is installed: the Windows face, or the one Wine finds on Linux.
const wchar_t* Installed(HDC dc, const wchar_t* first, const wchar_t* second) {
  LOGFONTW want{};
  want.lfCharSet = DEFAULT_CHARSET;
  // The structure starts zeroed and the last slot is never written, so the name always ends in a
  // null.
  wcsncpy(want.lfFaceName, first, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &want, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found ? first : second;
}

// A negative height asks for the character height without internal leading, so 21 here matches a
// 21-pixel font size rather than a 21-pixel line.
HFONT Font(int height, const wchar_t* face, bool underline = false) {
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face);
}

// Scales the logo once at start-up, so that each paint copies it without stretching. The height
// follows the width of 67 in integer arithmetic: a source of 134 by 100 would give 50.
void MakeLogo(HINSTANCE instance, HDC screen) {
  auto* source = static_cast<HBITMAP>(LoadImageW(instance, L"LOGO", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  BITMAP info{};
  GetObjectW(source, sizeof info, &info);
  const int w = 67;
  const int h = info.bmHeight * 67 / info.bmWidth;
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  logo = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldFrom = SelectObject(from, source);
  HGDIOBJ oldTo = SelectObject(to, logo);
  SetStretchBltMode(to, HALFTONE);
  // HALFTONE stretching needs the brush origin set after the mode is chosen, or its brush may be
  // misaligned.
  SetBrushOrgEx(to, 0, 0, nullptr);
  StretchBlt(to, 0, 0, w, h, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  // Both bitmaps must leave their contexts before these are deleted: the source is about to be
  // freed, and the logo is selected into another context at each paint.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(source);
}

// Recolours the stock DC brush, so no brush has to be created or freed for each fill.
void Fill(HDC dc, int x, int y, int w, int h, COLORREF c) {
  SetDCBrushColor(dc, c);
  const RECT r{x, y, x + w, y + h};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Draws back to front: background, ring, hint box and logo, then the numbers. BeginPaint's
// clipping limits what reaches the screen, and the dirty rectangle only saves work on cells
// outside it.
void Paint(HDC dc, const RECT& dirty) {
  Fill(dc, 0, 0, kClientW, kClientH, kGreen);
  // The ring's two-pixel band fills exactly the gap round its cell. For cell 45 it spans 168 to
  // 210, so neither that cell nor its neighbours paint over it.
  if (ring.right > ring.left) {
    const RECT& r = ring;
    Fill(dc, r.left, r.top, r.right - r.left, 2, RGB(255, 0, 0));
    Fill(dc, r.left, r.bottom - 2, r.right - r.left, 2, RGB(255, 0, 0));
    Fill(dc, r.left, r.top, 2, r.bottom - r.top, RGB(255, 0, 0));
    Fill(dc, r.right - 2, r.top, 2, r.bottom - r.top, RGB(255, 0, 0));
  }
  // The hint box, its texts, the lines and the logo.
  Fill(dc, 416, 23, 217, 249, RGB(0, 0, 0));
  Fill(dc, 417, 24, 215, 247, RGB(255, 255, 255));
  // Text must leave the background alone, or each string would sit in a filled box.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kNavy);
  SelectObject(dc, kai21);
  RECT hint{424, 56, 622, 56 + 63};
  DrawTextW(dc, L"請把 1 刪除，因為它既不是質數，也不是合成數。", -1, &hint, DT_WORDBREAK | DT_NOPREFIX);
  RECT title{424, 28, 424 + 66, 28 + 21};
  SelectObject(dc, kai21u);
  DrawTextW(dc, L"步驟一", -1, &title, DT_NOPREFIX | DT_SINGLELINE);
  Fill(dc, 4, 412, 405, 1, RGB(255, 0, 0));
  Fill(dc, 0, 0, kClientW, 1, RGB(0, 0, 255));
  Fill(dc, 0, kClientH - 1, kClientW, 1, RGB(0, 0, 255));
  Fill(dc, 0, 0, 1, kClientH, RGB(0, 0, 255));
  Fill(dc, kClientW - 1, 0, 1, kClientH, RGB(0, 0, 255));
  SelectObject(dc, kai15);
  RECT brand{574, 4, 622, 19};
  DrawTextW(dc, L"Numira", -1, &brand, DT_RIGHT | DT_NOPREFIX | DT_SINGLELINE);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, logo);
  BITMAP info{};
  GetObjectW(logo, sizeof info, &info);
  // White acts as the transparent colour, so those pixels keep the green beneath.
  TransparentBlt(dc, 565, 354, info.bmWidth, info.bmHeight, mem, 0, 0, info.bmWidth, info.bmHeight,
                 RGB(255, 255, 255));
  SelectObject(mem, old);
  DeleteDC(mem);
  // The board: each number on the green, in a raised one-pixel bevel.
  SelectObject(dc, serif21);
  for (int n = 1; n <= 100; ++n) {
    RECT r = Cell(n);
    RECT overlap;
    if (!IntersectRect(&overlap, &r, &dirty)) continue;
    Fill(dc, r.left, r.top, 38, 1, RGB(255, 255, 255));
    Fill(dc, r.left, r.top, 1, 38, RGB(255, 255, 255));
    Fill(dc, r.left, r.bottom - 1, 38, 1, RGB(160, 160, 160));
    Fill(dc, r.right - 1, r.top, 1, 38, RGB(160, 160, 160));
    SetTextColor(dc, marked[n] ? RGB(0, 255, 255) : RGB(0, 0, 255));
    // Room for three digits and the terminator, which "100" fills exactly.
    wchar_t text[4];
    swprintf(text, 4, L"%d", n);
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // Puts a stock font back, so that none of the program's own fonts stays selected when painting
  // ends.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      Paint(dc, ps.rcPaint);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased; Paint fills it anyway, and a separate erase would
      // flicker.
      return 1;
    case WM_LBUTTONUP: {
      // The casts to short keep the sign, as coordinates can be negative when the pointer is left
      // of or above the client area.
      const POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      for (int n = 1; n <= 100; ++n) {
        RECT r = Cell(n);
        if (!PtInRect(&r, p)) continue;
        marked[n] = !marked[n];
        // Queues a repaint of this cell alone; its new colour is read from the array when WM_PAINT
        // arrives.
        InvalidateRect(window, &r, FALSE);
        ShowWindow(GetDlgItem(window, kNextId), SW_SHOW);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
      for (int n = 1; n <= 100; ++n) {
        RECT r = Cell(n);
        if (!PtInRect(&r, p)) continue;
        // Grows the 38-pixel cell to the 42-pixel ring. In a gap no cell matches, so the last ring
        // stays.
        InflateRect(&r, 2, 2);
        if (!EqualRect(&r, &ring)) {
          // The old place must be invalidated before the ring is overwritten, or its outline would
          // stay on screen. At the first hover it is empty and adds nothing.
          InvalidateRect(window, &ring, FALSE);
          ring = r;
          InvalidateRect(window, &ring, FALSE);
        }
      }
      return 0;
    }
    case WM_COMMAND:
      // Only Exit's id acts; a command from Next is accepted and changes nothing.
      if (LOWORD(w) == kExitId) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Posts the quit message that ends the loop in wWinMain.
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

}  // namespace

// Fonts and logo are made before the window, because Paint and the buttons use them from the first
// frame.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  HDC screen = GetDC(nullptr);
  const wchar_t* kai = Installed(screen, L"標楷體", L"AR PL UKai TW");
  kai21 = Font(21, kai);
  kai21u = Font(21, kai, true);
  kai15 = Font(15, kai);
  kai32 = Font(32, kai);
  const wchar_t* serif = Installed(screen, L"Times New Roman", L"Liberation Serif");
  serif21 = Font(21, serif);
  serif19 = Font(19, serif);
  MakeLogo(instance, screen);
  ReleaseDC(nullptr, screen);

  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = L"PeerWindow";
  RegisterClassW(&wc);
  // Clipping children keeps Paint's full background fill from drawing over the two buttons.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT frame{0, 0, kClientW, kClientH};
  // Grows the wanted client area by the caption and borders, so the inside stays 640 by 436.
  AdjustWindowRect(&frame, style, FALSE);
  const int fw = frame.right - frame.left;
  const int fh = frame.bottom - frame.top;
  HWND window =
      CreateWindowExW(0, L"PeerWindow", L"Vantiso──Numira", style, (GetSystemMetrics(SM_CXSCREEN) - fw) / 2,
                      (GetSystemMetrics(SM_CYSCREEN) - fh) / 2, fw, fh, nullptr, nullptr, instance, nullptr);
  // Created without WS_VISIBLE; the first click on a number shows it.
  HWND next = CreateWindowExW(0, L"BUTTON", L"下一步", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 416, 278, 130,
                              82, window, reinterpret_cast<HMENU>(kNextId), instance, nullptr);
  SendMessageW(next, WM_SETFONT, reinterpret_cast<WPARAM>(kai32), FALSE);
  HWND exit = CreateWindowExW(0, L"BUTTON", L"Exit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 472,
                              400, 75, 33, window, reinterpret_cast<HMENU>(kExitId), instance, nullptr);
  SendMessageW(exit, WM_SETFONT, reinterpret_cast<WPARAM>(serif19), FALSE);
  ShowWindow(window, show);
  SetFocus(exit);
  MSG msg;
  // Zero means quit and -1 an error, and either ends the loop.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Gives the buttons Tab and other dialog keys; a message handled here must not be dispatched
    // again.
    if (IsDialogMessageW(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
