/*
 * Shows a modal error box, then ends the process.
 */
#include "Failure.h"

#include "Win32.h"

namespace numira::win32 {

void Fail(const wchar_t* sentence) {
  MessageBoxW(nullptr, sentence, L"Numira", MB_OK | MB_ICONERROR);
  ExitProcess(1);
}

}  // namespace numira::win32
