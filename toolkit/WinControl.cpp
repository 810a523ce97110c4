/*
 * Keeps an ordered list of child widgets and divides the client rectangle among the aligned ones.
 * Inserting, removing or realigning a child, a resize of the control itself and a child's own show
 * or hide, seen through an event filter, lead to Realign, which works from that list. The list
 * holds bare pointers, so InsertControl ties the entry to the child's destroyed signal, and
 * RemoveControl undoes both that tie and the filter.
 */
#include "toolkit/WinControl.h"

#include <QEvent>

#include <algorithm>

namespace {

// Whether a child takes part in the layout: a control by its Visible, a plain widget unless hidden.
bool IsShown(const QWidget* w)
{
    if (auto* c = qobject_cast<const TControl*>(w))
        return c->Visible();
    return !w->isHidden();
}

}  // namespace

TWinControl::TWinControl(TWinControl* parent, const QString& name) : TControl(parent, name) {}

TWinControl::TWinControl(const QString& name, Qt::WindowFlags flags) : TControl(name, flags) {}

TWinControl::~TWinControl()
{
    // The children go with the widget tree; they must not call back into a half-destroyed parent.
    std::vector<Entry> children;
    // With the member emptied first, a RemoveControl call for one of these children finds no entry
    // and returns before any layout.
    children.swap(FControls);
    for (const Entry& e : children) {
        e.widget->removeEventFilter(this);
        if (auto* c = qobject_cast<TControl*>(e.widget))
            c->SetParent(nullptr);
    }
}

void TWinControl::InsertControl(QWidget* control, TAlign align)
{
    // A child put in again loses its old entry, filter and connection, and moves to the end of the
    // list.
    RemoveControl(control);
    auto* c = qobject_cast<TControl*>(control);
    // Read before AdoptWidget, because Qt hides a widget that gets a new parent. A plain widget
    // that was never shown also reports itself hidden, so it stays hidden here only if that was
    // asked for explicitly.
    const bool shown = c ? c->Visible() : !(control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide));
    FControls.push_back({control, align});
    AdoptWidget(control);
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, [this, control] {
        std::erase_if(FControls, [control](const Entry& e) { return e.widget == control; });
    });
    control->setVisible(shown);
    Realign();
}

void TWinControl::AdoptWidget(QWidget* control)
{
    if (control->parentWidget() != ClientWidget())
        control->setParent(ClientWidget());
}

void TWinControl::RemoveControl(QWidget* control)
{
    const auto it = std::find_if(FControls.begin(), FControls.end(), [control](const Entry& e) { return e.widget == control; });
    if (it == FControls.end())
        return;
    FControls.erase(it);
    control->removeEventFilter(this);
    disconnect(control, &QObject::destroyed, this, nullptr);
    Realign();
}

void TWinControl::SetControlAlign(QWidget* control, TAlign align)
{
    for (Entry& e : FControls)
        if (e.widget == control)
            e.align = align;
    Realign();
}

TAlign TWinControl::ControlAlign(const QWidget* control) const
{
    for (const Entry& e : FControls)
        if (e.widget == control)
            return e.align;
    return alNone;
}

void TWinControl::Realign()
{
    if (FAligning)
        return;
    // Set while children are moved, so that a layout started from within setGeometry returns at
    // once.
    FAligning = true;
    QRect free = ClientRect();
    // Top and bottom strips first, then left and right, then the rest for alClient, in list order.
    for (const Entry& e : FControls) {
        if (!IsShown(e.widget))
            continue;
        const int h = e.widget->height();
        if (e.align == alTop) {
            e.widget->setGeometry(free.left(), free.top(), free.width(), h);
            free.setTop(free.top() + h);
        } else if (e.align == alBottom) {
            // QRect::bottom() is top + height - 1, hence the + 1. In a 200 high area a 30 high top
            // strip leaves rows 30 to 199; a 20 high bottom strip then goes to 199 + 1 - 20 = 180
            // and leaves 30 to 179.
            e.widget->setGeometry(free.left(), free.bottom() + 1 - h, free.width(), h);
            free.setBottom(free.bottom() - h);
        }
    }
    for (const Entry& e : FControls) {
        if (!IsShown(e.widget))
            continue;
        const int w = e.widget->width();
        if (e.align == alLeft) {
            e.widget->setGeometry(free.left(), free.top(), w, std::max(0, free.height()));
            free.setLeft(free.left() + w);
        } else if (e.align == alRight) {
            e.widget->setGeometry(free.right() + 1 - w, free.top(), w, std::max(0, free.height()));
            free.setRight(free.right() - w);
        }
    }
    for (const Entry& e : FControls)
        if (IsShown(e.widget) && e.align == alClient)
            e.widget->setGeometry(free.left(), free.top(), std::max(0, free.width()), std::max(0, free.height()));
    FAligning = false;
}

void TWinControl::resizeEvent(QResizeEvent* event)
{
    TControl::resizeEvent(event);
    Realign();
}

bool TWinControl::eventFilter(QObject* watched, QEvent* event)
{
    // A child shown or hidden by other means changes the space the aligned ones share.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && watched != this)
        Realign();
    return TControl::eventFilter(watched, event);
}
