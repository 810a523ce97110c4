#pragma once
// A control that holds other controls in its client area and lays out the aligned ones.

#include "toolkit/Control.h"

#include <vector>

class TWinControl : public TControl {
    Q_OBJECT

public:
    TWinControl(TWinControl* parent, const QString& name);
    // A top-level control (a form) with these window flags.
    TWinControl(const QString& name, Qt::WindowFlags flags);
    ~TWinControl() override;

    // Number of child controls.
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // The child control at index (in the order they were put in); may be a plain widget.
    QWidget* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)).widget; }
    // Puts a widget into the client area as the last child, laid out by align.
    virtual void InsertControl(QWidget* control, TAlign align = alNone);
    // Takes a child out of the list (the widget itself is left alone).
    virtual void RemoveControl(QWidget* control);
    // Changes the alignment of a child.
    void SetControlAlign(QWidget* control, TAlign align);
    // The alignment of a child (alNone for a widget that is no child).
    TAlign ControlAlign(const QWidget* control) const;

    // The widget that child controls are placed on.
    virtual QWidget* ClientWidget() { return this; }
    // The rectangle of the client area, in ClientWidget coordinates, that aligned children share.
    virtual QRect ClientRect() const { return QRect(0, 0, width(), height()); }
    // Lays out the aligned children again.
    virtual void Realign();

protected:
    // Makes a new child's widget a child of this control's widgets.
    virtual void AdoptWidget(QWidget* control);

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QWidget* widget;
        TAlign align;
    };
    std::vector<Entry> FControls;
    bool FAligning = false;
};
