#pragma once
// A flat button with a glyph; buttons of one group (same parent and GroupIndex) release each other.

#include "toolkit/Control.h"

#include <QIcon>

class QToolButton;

class TSpeedButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)

public:
    TSpeedButton(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    // Buttons with the same non-zero index and parent form a set of which one is down.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }
    // Whether the button is pressed in; pressing one of a group releases the others.
    bool Down() const { return FDown; }
    void SetDown(bool value);
    // Whether the pressed button of a group can be released by clicking it.
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // The picture on the button.
    void SetGlyph(const QIcon& glyph);

    // Presses the button as a click does, then runs OnClick.
    void Click();

private:
    QToolButton* FButton;
    QString FCaption;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
};
