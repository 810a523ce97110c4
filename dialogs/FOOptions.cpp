#include "FOOptions.h"

TFOptions* FOptions = nullptr;

TFOptions::TFOptions(QObject* Owner) : TFAutoFill(Owner, QStringLiteral("FOptions"))
{
    SetCaption(QStringLiteral("Options"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    LoadCaptions();
}
