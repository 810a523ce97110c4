#pragma once
// The Options dialog, where the user edits the settings.

#include "app/autofill/FOAutoFill.h"

class TFOptions : public TFAutoFill {
    Q_OBJECT

public:
    explicit TFOptions(QObject* Owner);
};

// The Options dialog of the run.
extern TFOptions* FOptions;
