#pragma once

// The Windows headers, with their charset macros out of the way: the model has constants of the
// same names and values.
#include <windows.h>
// Needs windows.h first.
#include <commctrl.h>
#undef ANSI_CHARSET
#undef DEFAULT_CHARSET
