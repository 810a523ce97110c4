#pragma once
// Reads the font configuration on a thread of its own while the program starts, so that the
// first text the main window measures does not wait for it.

#include <thread>

class TFontConfigWarmUp {
public:
    // Starts reading the system's font configuration and font cache (fontconfig's) at once.
    TFontConfigWarmUp();
    // Waits for the reading to end.
    ~TFontConfigWarmUp();
    TFontConfigWarmUp(const TFontConfigWarmUp&) = delete;
    TFontConfigWarmUp& operator=(const TFontConfigWarmUp&) = delete;

private:
    std::thread FThread;
};
