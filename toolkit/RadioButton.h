#pragma once
// A radio button; the radio buttons of one parent exclude each other. OnClick runs when it becomes checked.

#include "toolkit/Control.h"

class QRadioButton;

class TRadioButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    TRadioButton(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool value);

private:
    QRadioButton* FButton;
    QString FCaption;
    bool FChecked = false;
};
