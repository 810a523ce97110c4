#pragma once
// A one-line edit field; OnChange runs whenever its text changes.

#include "toolkit/Control.h"

class QLineEdit;

class TEdit : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    TEdit(TWinControl* parent, const QString& name);

    QString Text() const;
    void SetText(const QString& value);
    QString GetText() const override { return Text(); }
    // Most characters the field takes (0: no limit).
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);

    TNotifyEvent OnChange;

private:
    QLineEdit* FEdit;
    int FMaxLength = 0;
};
