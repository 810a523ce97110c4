/*
 * Translates Qt mouse events into the program's button, shift-state and cursor values. The event
 * overload of ShiftStateOf passes the held buttons and modifiers to the two-argument overload,
 * then adds the double-click flag. The cursor functions keep no variable: Qt's stack of override
 * cursors is their shared state.
 */
#include "toolkit/MouseInput.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    default:
        return mbMiddle;
    }
}

TShiftState ShiftStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

TShiftState ShiftStateOf(const QMouseEvent& event)
{
    // Qt's held buttons include the one just pressed, and no longer the one just released.
    TShiftState s = ShiftStateOf(event.buttons(), event.modifiers());
    if (event.type() == QEvent::MouseButtonDblClick)
        s |= ssDouble;
    return s;
}

void SetScreenCursor(TCursor cursor)
{
    // Restoring once would only uncover the entry below, so the whole stack is emptied, including
    // overrides pushed elsewhere.
    if (cursor == crDefault) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor shape(cursor == crDrag ? Qt::DragMoveCursor : Qt::ArrowCursor);
    // Replacing the top entry keeps repeated calls from deepening the stack.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
}

TCursor ScreenCursor()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c)
        return crDefault;
    // Only the drag shape is told apart; under another override the answer is crDefault.
    return c->shape() == Qt::DragMoveCursor ? crDrag : crDefault;
}
