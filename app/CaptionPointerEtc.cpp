#include "CaptionPointer.h"

std::string CaptionPointerDirectory()
{
    return "/etc";
}
