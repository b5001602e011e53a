#pragma once

namespace numira::win32 {

// Says what went wrong in one plain sentence in a message box and ends the process with status 1.
[[noreturn]] void Fail(const wchar_t* sentence);

}  // namespace numira::win32
