/*
 * Wraps a QSystemTrayIcon, turning its activations into OnClick or the popup menu and taking its
 * image from an image list. When the owner is a form, an event filter also watches it being
 * minimised and restored, to drop its task-bar button and bring it back.
 */
#include "toolkit/TrayIcon.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/ImageList.h"
#include "toolkit/PopupMenu.h"

#include <QCursor>
#include <QEvent>
#include <QSystemTrayIcon>
#include <QWindowStateChangeEvent>

#include <stdexcept>

TTrayIcon::TTrayIcon(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
    FIcon = new QSystemTrayIcon(this);
    connect(FIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            TApplication::CallEvent(OnClick, this);
        } else if (reason == QSystemTrayIcon::Context && FPopupMenu && FPopupMenuOn == imRightClickUp) {
            const QPoint at = QCursor::pos();
            FPopupMenu->Popup(at.x(), at.y());
        }
    });
    // With an owner that is not a form no filter is installed, so Hide has no effect.
    if (auto* form = qobject_cast<TForm*>(owner))
        form->installEventFilter(this);
}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::SetVisible(bool value)
{
    // Checked before anything is stored, so a failed call leaves FVisible and the icon unchanged.
    // Hiding never throws.
    if (value && !QSystemTrayIcon::isSystemTrayAvailable())
        throw std::runtime_error("Cannot add the icon to the notification area: the desktop has none");
    FVisible = value;
    // The image is set first, so that the icon has it when it appears.
    UpdateIcon();
    FIcon->setVisible(value);
}

void TTrayIcon::SetHint(const QString& value)
{
    FHint = value;
    FIcon->setToolTip(value);
}

void TTrayIcon::SetIconIndex(int value)
{
    FIconIndex = value;
    UpdateIcon();
}

void TTrayIcon::SetIcons(TImageList* icons)
{
    FIcons = icons;
    UpdateIcon();
}

void TTrayIcon::UpdateIcon()
{
    // Without a list the icon keeps the image it had.
    if (FIcons)
        FIcon->setIcon(FIcons->GetIcon(FIconIndex));
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    // Minimising the form while the icon is shown also takes its task-bar button away.
    if (event->type() == QEvent::WindowStateChange && FHide) {
        auto* form = qobject_cast<TForm*>(watched);
        if (form && form->isMinimized() && FVisible && form->TaskBarButton()) {
            form->SetTaskBarButton(false);
            FDroppedTaskBarButton = true;
        } else if (form && !form->isMinimized() && FDroppedTaskBarButton) {
            // The flag records that this filter removed the button, so a form that had none before
            // it was minimised does not gain one on being restored.
            form->SetTaskBarButton(true);
            FDroppedTaskBarButton = false;
        }
    }
    // The event is passed on, so the form still handles its own state change.
    return QObject::eventFilter(watched, event);
}
