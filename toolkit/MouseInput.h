#pragma once
// Mouse input in the program's terms: buttons, the shift state, the application-wide cursor.

#include "winsys/WinTypes.h"

#include <Qt>

class QMouseEvent;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The cursor shown over every window of the program.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crDrag = -12;

// The button of a press or release (middle for any button other than left and right).
TMouseButton MouseButtonOf(Qt::MouseButton button);
// The keys and buttons held during a mouse event, the button just pressed included.
TShiftState ShiftStateOf(const QMouseEvent& event);
// The shift state of a set of held buttons and keyboard modifiers.
TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// Sets the cursor shown over every window of the program until it is set again.
void SetScreenCursor(TCursor cursor);
// The cursor last set with SetScreenCursor (crDefault when none is in force).
TCursor ScreenCursor();
