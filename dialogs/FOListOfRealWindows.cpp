#include "FOListOfRealWindows.h"

TFListOfRealWindows* FListOfRealWindows = nullptr;

TFListOfRealWindows::TFListOfRealWindows(QObject* Owner) : TFAutoFill(Owner, QStringLiteral("FListOfRealWindows"))
{
    SetCaption(QStringLiteral("List of real windows"));
    SetPosition(poScreenCenter);
    LoadCaptions();
}
