#pragma once
// The menu shown as a form's menu bar.

#include "toolkit/Menu.h"

#include <QPointer>

#include <vector>

class QMenuBar;

class TMainMenu : public TMenu {
    Q_OBJECT

public:
    TMainMenu(QObject* owner, const QString& name);

    bool SubItemsInMenu() const override { return false; }
    void ItemAdded(TMenuItem* item) override;
    // Shows the top-level items in a menu bar.
    void BindMenuBar(QMenuBar* bar);
    // Takes the items out of a menu bar.
    void UnbindMenuBar(QMenuBar* bar);

private:
    std::vector<QPointer<QMenuBar>> FBars;
};
