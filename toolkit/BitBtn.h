#pragma once
// A push button with a glyph; its kind gives the standard OK, Cancel and similar buttons.

#include "toolkit/Button.h"

#include <QStyle>

#include <optional>

class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(Forms::TBitBtnKind Kind READ Kind WRITE SetKind)

public:
    TBitBtn(TWinControl* parent, const QString& name);

    // The standard kind: sets caption, glyph, modal result and the Enter or Escape role.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind value);

    void Click() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyGlyph();

    TBitBtnKind FKind = bkCustom;
    // The glyph of the kind, taken from the style when the button is first shown: looking it
    // up in the icon theme costs a few milliseconds, which a dialog never opened need not pay.
    std::optional<QStyle::StandardPixmap> FPendingGlyph;
};
