/*
 * Shows Qt's colour picker starting from FColor, which holds red in its lowest byte, or black when
 * negative; cancelling returns false and keeps FColor.
 */
#include "ColorDialog.h"

#include <QColorDialog>

TColorDialog::TColorDialog(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

bool TColorDialog::Execute()
{
    const QColor start = FColor >= 0 ? QColor(FColor & 0xFF, (FColor >> 8) & 0xFF, (FColor >> 16) & 0xFF) : QColor(Qt::black);
    const QColor chosen = QColorDialog::getColor(start);
    if (!chosen.isValid())
        return false;
    FColor = static_cast<TColor>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
    return true;
}
