#pragma once
// An icon in the desktop's notification area, with a popup menu and a click handler.

#include "toolkit/FormTypes.h"

#include <QObject>
#include <QString>

class QSystemTrayIcon;
class TImageList;
class TPopupMenu;

class TTrayIcon : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int IconIndex READ IconIndex WRITE SetIconIndex)
    Q_PROPERTY(Forms::TTrayIconMessage PopupMenuOn READ PopupMenuOn WRITE SetPopupMenuOn)
    Q_PROPERTY(Forms::TTrayIconMessage RestoreOn READ RestoreOn WRITE SetRestoreOn)
    Q_PROPERTY(bool Hide READ Hide WRITE SetHide)

public:
    TTrayIcon(QObject* owner, const QString& name);
    ~TTrayIcon() override;

    // Whether the icon is in the notification area; showing it fails when the desktop has none.
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    // The tooltip of the icon.
    QString Hint() const { return FHint; }
    void SetHint(const QString& value);
    // Which image of Icons the icon shows.
    int IconIndex() const { return FIconIndex; }
    void SetIconIndex(int value);
    TImageList* Icons() const { return FIcons; }
    void SetIcons(TImageList* icons);
    // The menu the icon pops up, and on which mouse action.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }
    TTrayIconMessage PopupMenuOn() const { return FPopupMenuOn; }
    void SetPopupMenuOn(TTrayIconMessage value) { FPopupMenuOn = value; }
    // Which mouse action on the icon restores the application (imNone: none).
    TTrayIconMessage RestoreOn() const { return FRestoreOn; }
    void SetRestoreOn(TTrayIconMessage value) { FRestoreOn = value; }
    // Whether minimising the main form while the icon is shown also drops its task-bar button.
    bool Hide() const { return FHide; }
    void SetHide(bool value) { FHide = value; }

    // Handler of a left click on the icon.
    TNotifyEvent OnClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateIcon();

    QSystemTrayIcon* FIcon;
    bool FVisible = false;
    QString FHint;
    int FIconIndex = 0;
    TImageList* FIcons = nullptr;
    TPopupMenu* FPopupMenu = nullptr;
    TTrayIconMessage FPopupMenuOn = imRightClickUp;
    TTrayIconMessage FRestoreOn = imDoubleClick;
    bool FHide = false;
    bool FDroppedTaskBarButton = false;
};
