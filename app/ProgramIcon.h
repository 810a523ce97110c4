#pragma once
// The program's icon, drawn from one description at any size and as SVG: a frame holding a
// two-by-two grid of desktops, the current one highlighted, each with a window or two.

#include <QByteArray>
#include <QIcon>
#include <QImage>

// The sizes the icon is installed at as PNG (and drawn at for the window and the tray).
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 128};

// The icon drawn on a transparent square of size pixels.
QImage DrawProgramIcon(int size);

// The same drawing as an SVG document.
QByteArray ProgramIconSvg();

// The icon at every installed size, for the main window, the tray and the About command
// (needs the application object).
QIcon ProgramIcon();
