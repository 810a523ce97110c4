/*
 * Drives a QTimer from two stored values: each setter saves its own and calls Update, which stops
 * the timer and starts a full interval only if enabled and positive.
 */
#include "toolkit/Timer.h"

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // An empty OnTimer is skipped, since calling an empty std::function throws.
        if (FEnabled && FInterval > 0 && OnTimer)
            OnTimer(this);
    });
    Update();
}

void TTimer::SetEnabled(bool value)
{
    FEnabled = value;
    Update();
}

void TTimer::SetInterval(int value)
{
    FInterval = value;
    Update();
}

void TTimer::Update()
{
    FTimer.stop();
    if (FEnabled && FInterval > 0)
        FTimer.start(FInterval);
}
