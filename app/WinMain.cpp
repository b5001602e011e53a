/*
 * Constructs the Win32 platform first, then returns the lesson's exit code.
 */
#include "Startup.h"
#include "Win32ApplicationBackend.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
  numira::win32::Win32Platform platform(instance);
  return numira::RunNumira();
}
