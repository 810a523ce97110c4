#pragma once
// A picture on a form.

#include "toolkit/Control.h"

#include <QPixmap>

class QLabel;

class TImage : public TControl {
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool Center READ Center WRITE SetCenter)

public:
    TImage(TWinControl* parent, const QString& name);

    // Shows a picture.
    void SetPicture(const QPixmap& picture);
    // The picture shown.
    QPixmap Picture() const;
    // Whether the picture is scaled to the control.
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    // Whether the picture stands in the middle of the control.
    bool Center() const { return FCenter; }
    void SetCenter(bool value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* FLabel;
    bool FStretch = false;
    bool FCenter = false;
};
