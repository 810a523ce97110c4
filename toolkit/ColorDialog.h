#pragma once
// The colour chooser: a current colour and up to sixteen custom-colour slots.

#include "winsys/WinTypes.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QColorDialog;

class TColorDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    TColorDialog(QObject* owner, const QString& name);

    // The colour shown first and, after Execute returned true, the one chosen (0x00BBGGRR).
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // The custom colours as "ColorA=BBGGRR" .. "ColorP=..." entries (hexadecimal colour values);
    // the slots no entry names are empty (white) while the chooser runs.
    QStringList CustomColors;
    // Runs the chooser modally; true when the user confirmed a colour.
    bool Execute();

    // Replaces running the prepared chooser when set (tests): returns whether it was confirmed.
    static std::function<bool(QColorDialog& dialog)> OnRun;
    // The slot index (0..15) and colour of a "ColorX=hex" entry, if it is one.
    static bool ParseCustomColor(const QString& entry, int& slot, TColor& color);

private:
    TColor FColor = clBlack;
};
