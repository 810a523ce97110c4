#pragma once
// A push button with a glyph; its kind gives the standard OK, Cancel and similar buttons.

#include "toolkit/Button.h"

class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(Forms::TBitBtnKind Kind READ Kind WRITE SetKind)

public:
    TBitBtn(TWinControl* parent, const QString& name);

    // The standard kind: sets caption, glyph, modal result and the Enter or Escape role.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind value);

    void Click() override;

private:
    TBitBtnKind FKind = bkCustom;
};
