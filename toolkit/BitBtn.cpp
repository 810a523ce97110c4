#include "toolkit/BitBtn.h"

#include "toolkit/Form.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

TBitBtn::TBitBtn(TWinControl* parent, const QString& name) : TButton(parent, name) {}

void TBitBtn::SetKind(TBitBtnKind value)
{
    FKind = value;
    QStyle* style = QApplication::style();
    switch (value) {
    case bkOK:
        SetCaption(QStringLiteral("OK"));
        SetModalResult(mrOk);
        SetDefault(true);
        QtButton()->setIcon(style->standardIcon(QStyle::SP_DialogOkButton));
        break;
    case bkCancel:
        SetCaption(QStringLiteral("Cancel"));
        SetModalResult(mrCancel);
        SetCancel(true);
        QtButton()->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton));
        break;
    case bkYes:
        SetCaption(QStringLiteral("&Yes"));
        SetModalResult(mrYes);
        SetDefault(true);
        QtButton()->setIcon(style->standardIcon(QStyle::SP_DialogYesButton));
        break;
    case bkNo:
        SetCaption(QStringLiteral("&No"));
        SetModalResult(mrNo);
        SetCancel(true);
        QtButton()->setIcon(style->standardIcon(QStyle::SP_DialogNoButton));
        break;
    case bkHelp:
        SetCaption(QStringLiteral("&Help"));
        QtButton()->setIcon(style->standardIcon(QStyle::SP_DialogHelpButton));
        break;
    case bkClose:
        SetCaption(QStringLiteral("&Close"));
        QtButton()->setIcon(style->standardIcon(QStyle::SP_DialogCloseButton));
        break;
    case bkCustom:
        break;
    }
}

void TBitBtn::Click()
{
    TButton::Click();
    if (FKind == bkClose)
        if (TForm* form = ParentForm())
            form->Close();
}
