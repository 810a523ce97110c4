#pragma once
// The colour chooser.

#include "winsys/WinTypes.h"

#include <QObject>

class TColorDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    TColorDialog(QObject* owner, const QString& name);

    // The colour shown first and, after Execute returned true, the one chosen (0x00BBGGRR).
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // Runs the chooser; true when the user picked a colour.
    bool Execute();

private:
    TColor FColor = clBlack;
};
