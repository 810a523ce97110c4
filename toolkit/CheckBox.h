#pragma once
// A check box; OnClick runs whenever Checked changes, by the user or by the program.

#include "toolkit/Control.h"

class QCheckBox;

class TCheckBox : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    TCheckBox(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);

private:
    QCheckBox* FBox;
    QString FCaption;
    bool FChecked = false;
};
