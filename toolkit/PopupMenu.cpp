/*
 * Shows the Qt menu behind the items at a screen point, blocking until it closes.
 */
#include "toolkit/PopupMenu.h"

#include "toolkit/MenuItem.h"

#include <QMenu>

TPopupMenu::TPopupMenu(QObject* owner, const QString& name) : TMenu(owner, name) {}

void TPopupMenu::Popup(int X, int Y)
{
    QtMenu()->exec(QPoint(X, Y));
}

QMenu* TPopupMenu::QtMenu() const
{
    return Items()->QtMenu();
}
