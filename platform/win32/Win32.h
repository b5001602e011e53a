#pragma once

// The Windows headers.
#include <windows.h>
// Needs windows.h first.
#include <commctrl.h>
