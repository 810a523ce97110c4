#include "Cloptions.h"

// Reading and writing the settings file. Until the file format lands, nothing is read and
// nothing is written, so the defaults hold for the whole run.

std::string TOptions::DefaultFileName()
{
    return std::string();
}

void TOptions::Load() {}

void TOptions::Save() {}
