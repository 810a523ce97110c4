#include "TestCaptionPointer.h"

#include "app/CaptionPointer.h"

std::string gTestCaptionPointerDirectory = "/nonexistent-vexilon-test";

std::string CaptionPointerDirectory()
{
    return gTestCaptionPointerDirectory;
}
