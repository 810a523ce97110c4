#pragma once
// Turns the signals that end a session (SIGTERM, SIGINT, SIGHUP) into a call on the GUI thread.

#include <QObject>

#include <functional>

class QSocketNotifier;

class TSessionSignals : public QObject {
    Q_OBJECT

public:
    // Catches the three signals from now on; onFirst runs for the first, onRepeat for any later one.
    TSessionSignals(std::function<void()> onFirst, std::function<void()> onRepeat);
    // Gives the signals their default meaning back.
    ~TSessionSignals() override;

private:
    void Received();

    std::function<void()> FOnFirst;
    std::function<void()> FOnRepeat;
    QSocketNotifier* FNotifier = nullptr;
    int FCount = 0;
};
