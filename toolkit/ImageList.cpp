/*
 * Keeps icons in the order they were added, so an index stays valid as the list grows.
 */
#include "toolkit/ImageList.h"

TImageList::TImageList(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

int TImageList::Add(const QIcon& icon)
{
    FIcons.push_back(icon);
    emit Changed();
    return Count() - 1;
}

QIcon TImageList::GetIcon(int index) const
{
    // An index of -1, the default of a menu item, ends here.
    if (index < 0 || index >= Count())
        return QIcon();
    return FIcons[static_cast<std::size_t>(index)];
}

QPixmap TImageList::GetPixmap(int index) const
{
    return GetIcon(index).pixmap(FWidth, FHeight);
}
