/*
 * Keeps captions in one system-wide folder, wherever the executable lies.
 */
#include "app/autofill/CaptionPointer.h"

std::string CaptionPointerDirectory()
{
    return "/etc";
}
