#pragma once
// An integer field with up and down buttons. Setting Value clamps it into [MinValue, MaxValue];
// reading Value converts the text as it stands (no clamping), and text that is no integer
// puts the field back to MinValue. Leaving the field clamps what was typed.

#include "toolkit/Control.h"

class QSpinBox;

class TCSpinEdit : public TControl {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue)
    Q_PROPERTY(int MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    TCSpinEdit(TWinControl* parent, const QString& name);

    int Value() const;
    void SetValue(int value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int value);
    // The step of the up and down buttons.
    int Increment() const { return FIncrement; }
    void SetIncrement(int value);
    // The text of the field.
    QString Text() const;
    void SetText(const QString& value);
    QString GetText() const override { return Text(); }

    TNotifyEvent OnChange;

private:
    QSpinBox* FSpin;
    int FMinValue = 0;
    int FMaxValue = 100;
    int FIncrement = 1;
};
