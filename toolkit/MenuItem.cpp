/*
 * Keeps an item's state in plain fields and copies it to one QAction through UpdateQt. Items form
 * a tree by FParent and FItems, and the root alone links to the menu. A triggered QAction leads to
 * Click, which runs the bound TAction or else OnClick; changes of that TAction come back through
 * TakeFromAction.
 */
#include "toolkit/MenuItem.h"

#include "toolkit/Action.h"
#include "toolkit/Application.h"
#include "toolkit/ImageList.h"
#include "toolkit/Menu.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// Root items draw from this counter as well, so ids within a menu need not start at 1.
int gNextCommand = 1;

}  // namespace

TMenuItem::TMenuItem(QObject* owner, const QString& name) : QObject(owner), FCommand(gNextCommand++)
{
    setObjectName(name);
    FQtAction = new QAction(this);
    connect(FQtAction, &QAction::triggered, this, [this] {
        Click();
        // Qt has already toggled a checkable action by the time it reports the trigger; this sets
        // the mark back to FChecked.
        UpdateQt();
    });
}

TMenuItem::~TMenuItem()
{
    if (FParent)
        std::erase(FParent->FItems, this);
    // Sub-items are QObject children and are deleted after this body, when FItems is already gone.
    // Clearing FParent keeps their destructors from touching it.
    for (TMenuItem* item : FItems)
        item->FParent = nullptr;
    // The QMenu is created without a parent and setMenu does not take ownership, so it is deleted
    // here.
    delete FQtMenu;
}

void TMenuItem::SetCaption(const QString& value)
{
    FCaption = value;
    UpdateQt();
}

void TMenuItem::SetHint(const QString& value)
{
    FHint = value;
    UpdateQt();
}

void TMenuItem::SetChecked(bool value)
{
    FChecked = value;
    UpdateQt();
}

void TMenuItem::SetEnabled(bool value)
{
    FEnabled = value;
    UpdateQt();
}

void TMenuItem::SetVisible(bool value)
{
    FVisible = value;
    UpdateQt();
}

void TMenuItem::SetImageIndex(int value)
{
    FImageIndex = value;
    UpdateQt();
}

void TMenuItem::SetAction(TAction* action)
{
    if (FAction)
        disconnect(FAction, nullptr, this, nullptr);
    FAction = action;
    if (FAction) {
        connect(FAction, &TAction::Changed, this, &TMenuItem::TakeFromAction);
        // The item keeps the caption and states last taken from the destroyed action.
        connect(FAction, &QObject::destroyed, this, [this] { FAction = nullptr; });
        TakeFromAction();
    }
}

void TMenuItem::TakeFromAction()
{
    FCaption = FAction->Caption();
    FHint = FAction->Hint();
    FChecked = FAction->Checked();
    FEnabled = FAction->Enabled();
    FVisible = FAction->Visible();
    FImageIndex = FAction->ImageIndex();
    UpdateQt();
}

void TMenuItem::Add(TMenuItem* item)
{
    if (item->FParent)
        std::erase(item->FParent->FItems, item);
    item->FParent = this;
    item->setParent(this);
    FItems.push_back(item);
    // Skipped only for the root of a menu whose top level lives elsewhere, as with TMainMenu; its
    // ItemAdded then gives the action to the menu bars.
    if (FQtMenu || FParent || !FMenu || FMenu->SubItemsInMenu())
        QtMenu()->addAction(item->FQtAction);
    if (FMenu && !FParent)
        FMenu->ItemAdded(item);
    // The icon comes from the menu's image list, which the item can reach only now that its parent
    // is set.
    item->UpdateQt();
}

TMenu* TMenuItem::Menu() const
{
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

TMenuItem* TMenuItem::FindByCommand(int command)
{
    if (FCommand == command)
        return this;
    for (TMenuItem* item : FItems)
        if (TMenuItem* found = item->FindByCommand(command))
            return found;
    return nullptr;
}

void TMenuItem::Click()
{
    if (FAction)
        FAction->Execute();
    else
        TApplication::CallEvent(OnClick, this);
}

QMenu* TMenuItem::QtMenu()
{
    if (!FQtMenu) {
        FQtMenu = new QMenu();
        // The root of a menu keeps its QMenu apart from its own action; other items open theirs as
        // a submenu.
        if (FParent || !FMenu)
            FQtAction->setMenu(FQtMenu);
        UpdateQt();
    }
    return FQtMenu;
}

void TMenuItem::UpdateImage()
{
    UpdateQt();
    for (TMenuItem* item : FItems)
        item->UpdateImage();
}

void TMenuItem::UpdateQt()
{
    const bool separator = FCaption == QStringLiteral("-");
    FQtAction->setSeparator(separator);
    FQtAction->setText(separator ? QString() : FCaption);
    if (FQtMenu)
        FQtMenu->setTitle(FCaption);
    FQtAction->setToolTip(FHint);
    FQtAction->setStatusTip(FHint);
    // Only a checked item shows a mark; the program itself keeps the state.
    FQtAction->setCheckable(FChecked);
    FQtAction->setChecked(FChecked);
    FQtAction->setEnabled(FEnabled);
    FQtAction->setVisible(FVisible);
    QIcon icon;
    if (TMenu* menu = Menu())
        if (TImageList* images = menu->Images())
            icon = images->GetIcon(FImageIndex);
    FQtAction->setIcon(icon);
}
