// The font configuration read ahead: fontconfig keeps one configuration for the process, made
// once by whichever thread asks first, so Qt's font database finds it ready (or, when it asks
// while the thread still reads, makes its own as it would have anyway).

#include "FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

TFontConfigWarmUp::TFontConfigWarmUp() : FThread([] { FcInit(); }) {}

TFontConfigWarmUp::~TFontConfigWarmUp()
{
    if (FThread.joinable())
        FThread.join();
}
