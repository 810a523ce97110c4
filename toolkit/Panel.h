#pragma once
// A panel: a container with bevelled edges, a background colour and a centred caption.

#include "toolkit/WinControl.h"

#include "toolkit/Colors.h"

class TPanel : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(Forms::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(Forms::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    TPanel(TWinControl* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    // The background colour, a colour value (system colours follow the palette).
    TColor Color() const { return FColor; }
    void SetColor(TColor value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    TColor FColor = clBtnFace;
};
