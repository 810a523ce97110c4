#pragma once
// Conversion between the program's 32-bit colour values and Qt colours.
//
// A plain value 0x00BBGGRR is that colour. A system colour is 0x80000000 plus an index
// (clInfoBk, the tooltip background, is index 24); it is looked up in the current Qt
// palette, so it follows the desktop's theme. An unknown index gives black.

#include "winsys/WinTypes.h"

#include <QColor>

// The system-colour indexes the program knows, as colour values.
constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
static_assert(clInfoBk == SystemColor(24));
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clGradientActiveCaption = SystemColor(27);
constexpr TColor clGradientInactiveCaption = SystemColor(28);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);

// True for a system colour (a negative value).
constexpr bool IsSystemColor(TColor color)
{
    return color < 0;
}

// The Qt colour of a colour value; system colours come from the application's palette now.
QColor ColorToQColor(TColor color);
// The plain colour value 0x00BBGGRR of a Qt colour (alpha is dropped).
TColor QColorToColor(const QColor& color);
// The plain colour value of any colour value: system colours resolved, plain ones kept.
TColor ColorToRGB(TColor color);
