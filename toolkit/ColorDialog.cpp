#include "toolkit/ColorDialog.h"

#include "toolkit/Colors.h"

#include <QColorDialog>

TColorDialog::TColorDialog(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

bool TColorDialog::Execute()
{
    const QColor chosen = QColorDialog::getColor(ColorToQColor(FColor));
    if (!chosen.isValid())
        return false;
    FColor = QColorToColor(chosen);
    return true;
}
