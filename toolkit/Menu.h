#pragma once
// The common part of main menus and popup menus: the tree of items and their images.

#include <QObject>

class TImageList;
class TMenuItem;

// How FindItem compares.
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

class TMenu : public QObject {
    Q_OBJECT

public:
    TMenu(QObject* owner, const QString& name);

    // The invisible root item; its sub-items are the menu's top level.
    TMenuItem* Items() const { return FItems; }
    // The images the items refer to by index, or null.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    // The item of the whole tree whose command id is value (fkCommand), or null.
    TMenuItem* FindItem(int value, TFindItemKind kind) const;

    // True when the top-level items live in a Qt menu of the root (popup menus).
    virtual bool SubItemsInMenu() const { return true; }
    // A top-level item was added.
    virtual void ItemAdded(TMenuItem* item);

private:
    TMenuItem* FItems;
    TImageList* FImages = nullptr;
};
