#pragma once

#include <QIcon>

namespace numira::qt {

// The program's window icon, from the .ico compiled into it.
QIcon ProgramIcon();

}  // namespace numira::qt
