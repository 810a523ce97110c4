#pragma once
// Opening an address the way the user's desktop does: through xdg-open, which hands it to the
// web browser (or other program) the user chose.

#include <QString>

// The name of the desktop's opener, looked for on PATH.
inline constexpr char kDesktopOpenerName[] = "xdg-open";

// The full path of the opener found on PATH, or empty when there is none.
QString FindDesktopOpener();

// Starts opener with address as its only argument (no shell, nothing parsed), detached and
// without waiting for it; false when it could not be started.
bool StartDesktopOpener(const QString& opener, const QString& address);
