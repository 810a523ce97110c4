#pragma once
// A timer with the classic form-library semantics, on a Qt timer.
//
// Enabled and Interval are properties; changing either while enabled restarts the
// countdown; an interval of 0 or below never fires (instead of spinning the processor).

#include <QObject>
#include <QTimer>

#include <functional>

class TTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)

public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    // Creates an enabled timer with a 1000 ms interval, as the form library does.
    explicit TTimer(QObject* owner = nullptr);

    // Whether the timer is counting down.
    bool Enabled() const { return FEnabled; }
    // Starts or stops the countdown; enabling (again) restarts it.
    void SetEnabled(bool value);
    // Milliseconds between ticks.
    int Interval() const { return FInterval; }
    // Sets the interval; restarts the countdown while enabled.
    void SetInterval(int value);

    // Handler called at every tick, with the timer as sender.
    TNotifyEvent OnTimer;

private:
    void Update();

    QTimer FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
};
