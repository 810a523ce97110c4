#pragma once
// A push button; a button with a modal result closes its modal form with that result.

#include "toolkit/Control.h"

class QPushButton;

class TButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    TButton(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }
    // Whether Enter presses this button.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    // Whether Escape presses this button.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }

    // Presses the button: the form takes its modal result, then OnClick runs.
    virtual void Click();

protected:
    QPushButton* QtButton() const { return FButton; }

private:
    QPushButton* FButton;
    QString FCaption;
    int FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
};
