#pragma once
// One item of a main menu or popup menu: a command, a separator ("-") or a submenu.

#include "toolkit/FormTypes.h"

#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class TAction;
class TMenu;

class TMenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Command READ Command)

public:
    // Creates an item named name; Add puts it into a menu.
    TMenuItem(QObject* owner, const QString& name);
    ~TMenuItem() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& value);
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    // The item's command id, unique in the program.
    int Command() const { return FCommand; }

    // The action the item shows and runs, or null; the item takes its caption, image and states.
    TAction* Action() const { return FAction; }
    void SetAction(TAction* action);

    // Appends a sub-item (the item becomes a submenu).
    void Add(TMenuItem* item);
    // Number of sub-items.
    int Count() const { return static_cast<int>(FItems.size()); }
    // The sub-item at index.
    TMenuItem* Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    // The item this one is a sub-item of, or null.
    TMenuItem* Parent() const { return FParent; }
    // The menu the item belongs to, or null.
    TMenu* Menu() const;
    // This item or a sub-item (at any depth) whose command id is command, or null.
    TMenuItem* FindByCommand(int command);

    // Runs the item: its action, or else OnClick.
    void Click();
    // The Qt action that stands for the item in menus and menu bars.
    QAction* QtAction() const { return FQtAction; }
    // The Qt menu of the sub-items (created with the first one).
    QMenu* QtMenu();
    // Shows the item's image again (the menu's image list changed).
    void UpdateImage();

    TNotifyEvent OnClick;

private:
    friend class TMenu;
    void UpdateQt();
    void TakeFromAction();

    QString FCaption;
    QString FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    int FImageIndex = -1;
    int FTag = 0;
    int FCommand;
    TAction* FAction = nullptr;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    std::vector<TMenuItem*> FItems;
    QAction* FQtAction;
    QMenu* FQtMenu = nullptr;
};
