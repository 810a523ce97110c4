#pragma once
// The window picker: the real top-level windows with their titles and classes.

#include "app/autofill/FOAutoFill.h"

class TFListOfRealWindows : public TFAutoFill {
    Q_OBJECT

public:
    explicit TFListOfRealWindows(QObject* Owner);
};

// The window picker of the run.
extern TFListOfRealWindows* FListOfRealWindows;
