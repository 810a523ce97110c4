/*
 * Holds the root item of a menu tree and works through it: a changed image list refreshes the
 * icons from the root down.
 */
#include "toolkit/Menu.h"

#include "toolkit/ImageList.h"
#include "toolkit/MenuItem.h"

TMenu::TMenu(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
    FItems = new TMenuItem(this, QString());
    // Items below the root find their menu by climbing to this link.
    FItems->FMenu = this;
}

void TMenu::SetImages(TImageList* images)
{
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = images;
    if (FImages)
        connect(FImages, &TImageList::Changed, this, [this] { FItems->UpdateImage(); });
    FItems->UpdateImage();
}

TMenuItem* TMenu::FindItem(int value, TFindItemKind kind) const
{
    if (kind != fkCommand)
        return nullptr;
    // Starts at the top level, so the root's own command id is not matched.
    for (int i = 0; i < FItems->Count(); ++i)
        if (TMenuItem* found = FItems->Items(i)->FindByCommand(value))
            return found;
    return nullptr;
}

void TMenu::ItemAdded(TMenuItem*) {}
