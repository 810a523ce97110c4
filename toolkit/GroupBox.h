/*
 * Pairs a QGroupBox that draws frame and title with a stored caption that the getters read; the
 * client area is the box's contents rectangle.
 */
#pragma once
// A framed group of controls with a caption.

#include "toolkit/WinControl.h"

class QGroupBox;

class TGroupBox : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    TGroupBox(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    QRect ClientRect() const override;

private:
    QGroupBox* FBox;
    QString FCaption;
};
