/*
 * Turns a push button into one of the standard dialog buttons. Setting the kind writes the caption
 * and, where the kind has them, the modal result and key role at once, but only records the glyph.
 * The icon is fetched when the Qt button receives its Show event, or right away if it is already
 * visible.
 */
#include "toolkit/BitBtn.h"

#include "toolkit/Form.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QStyle>

TBitBtn::TBitBtn(TWinControl* parent, const QString& name) : TButton(parent, name)
{
    QtButton()->installEventFilter(this);
}

void TBitBtn::SetKind(TBitBtnKind value)
{
    FKind = value;
    switch (value) {
    case bkOK:
        SetCaption(QStringLiteral("OK"));
        SetModalResult(mrOk);
        SetDefault(true);
        FPendingGlyph = QStyle::SP_DialogOkButton;
        break;
    case bkCancel:
        SetCaption(QStringLiteral("Cancel"));
        SetModalResult(mrCancel);
        SetCancel(true);
        FPendingGlyph = QStyle::SP_DialogCancelButton;
        break;
    case bkYes:
        SetCaption(QStringLiteral("&Yes"));
        SetModalResult(mrYes);
        SetDefault(true);
        FPendingGlyph = QStyle::SP_DialogYesButton;
        break;
    case bkNo:
        SetCaption(QStringLiteral("&No"));
        SetModalResult(mrNo);
        SetCancel(true);
        FPendingGlyph = QStyle::SP_DialogNoButton;
        break;
    case bkHelp:
        SetCaption(QStringLiteral("&Help"));
        FPendingGlyph = QStyle::SP_DialogHelpButton;
        break;
    case bkClose:
        SetCaption(QStringLiteral("&Close"));
        FPendingGlyph = QStyle::SP_DialogCloseButton;
        break;
    // Leaves caption, modal result, role and a glyph still pending as they are.
    case bkCustom:
        break;
    }
    if (QtButton()->isVisible())
        ApplyGlyph();
}

void TBitBtn::ApplyGlyph()
{
    // Empty once the glyph has been applied, so later Show events do not set the icon again.
    if (!FPendingGlyph)
        return;
    const QStyle::StandardPixmap glyph = *FPendingGlyph;
    FPendingGlyph.reset();
    QtButton()->setIcon(QApplication::style()->standardIcon(glyph));
}

bool TBitBtn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QtButton() && event->type() == QEvent::Show)
        ApplyGlyph();
    return TButton::eventFilter(watched, event);
}

void TBitBtn::Click()
{
    TButton::Click();
    // The base click comes first, so OnClick has run before the form is asked to close.
    if (FKind == bkClose)
        if (TForm* form = ParentForm())
            form->Close();
}
