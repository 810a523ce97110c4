// The colour chooser on Qt's colour dialog.

#include "toolkit/ColorDialog.h"

#include "toolkit/Colors.h"

#include <QColorDialog>

std::function<bool(QColorDialog& dialog)> TColorDialog::OnRun;

TColorDialog::TColorDialog(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

// Writes slot and color only on success: "ColorB=FF0000" gives slot 1 and 0xFF0000, which is blue
// in BBGGRR order.
bool TColorDialog::ParseCustomColor(const QString& entry, int& slot, TColor& color)
{
    // The length test must come first, as entry[5] and entry[6] are read after it; an entry ending
    // at '=' passes here but fails the number conversion.
    if (entry.size() < 7 || !entry.startsWith(QLatin1String("Color")) || entry[6] != QLatin1Char('='))
        return false;
    // Either case of the slot letter works; a character below 'A' gives a negative index.
    const int index = entry[5].toUpper().unicode() - 'A';
    if (index < 0 || index >= QColorDialog::customCount())
        return false;
    bool ok = false;
    const uint value = entry.mid(7).toUInt(&ok, 16);
    if (!ok)
        return false;
    slot = index;
    color = static_cast<TColor>(value);
    return true;
}

bool TColorDialog::Execute()
{
    // The custom slots are the chooser's own for this run: empty but for those the list names.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
    // Entries that do not parse are skipped, and the last entry for a slot wins.
    for (const QString& entry : CustomColors) {
        int slot = 0;
        TColor color = clBlack;
        if (ParseCustomColor(entry, slot, color))
            QColorDialog::setCustomColor(slot, ColorToQColor(color));
    }
    QColorDialog dialog;
    dialog.setCurrentColor(ColorToQColor(FColor));
    const bool confirmed = OnRun ? OnRun(dialog) : dialog.exec() == QDialog::Accepted;
    // A cancelled run keeps the previous FColor.
    if (!confirmed)
        return false;
    FColor = QColorToColor(dialog.currentColor());
    return true;
}
