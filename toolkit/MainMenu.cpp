/*
 * Mirrors the top-level items into several menu bars, which share one QAction per item. Binding
 * hands over the items already present, and ItemAdded passes on later ones.
 */
#include "toolkit/MainMenu.h"

#include "toolkit/MenuItem.h"

#include <QMenuBar>

TMainMenu::TMainMenu(QObject* owner, const QString& name) : TMenu(owner, name) {}

void TMainMenu::ItemAdded(TMenuItem* item)
{
    for (const QPointer<QMenuBar>& bar : FBars)
        if (bar)
            bar->addAction(item->QtAction());
}

void TMainMenu::BindMenuBar(QMenuBar* bar)
{
    if (!bar)
        return;
    // Binding the same bar again therefore leaves a single entry for it.
    UnbindMenuBar(bar);
    FBars.emplace_back(bar);
    for (int i = 0; i < Items()->Count(); ++i)
        bar->addAction(Items()->Items(i)->QtAction());
}

void TMainMenu::UnbindMenuBar(QMenuBar* bar)
{
    if (!bar)
        return;
    // Entries whose bar has been destroyed read as null and go too.
    std::erase_if(FBars, [bar](const QPointer<QMenuBar>& b) { return b.isNull() || b == bar; });
    for (int i = 0; i < Items()->Count(); ++i)
        bar->removeAction(Items()->Items(i)->QtAction());
}
