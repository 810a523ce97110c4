#pragma once
// A menu that pops up at a point: on the tray icon, on a control, or where the program asks.

#include "toolkit/Menu.h"

class QMenu;
class QPoint;

class TPopupMenu : public TMenu {
    Q_OBJECT

public:
    TPopupMenu(QObject* owner, const QString& name);

    // Shows the menu at the screen point (X, Y) and returns when it closes.
    void Popup(int X, int Y);
    // The Qt menu that shows the items (for widgets that pop it up themselves).
    QMenu* QtMenu() const;
};
