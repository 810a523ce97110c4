/*
 * Answers CaptionPointerDirectory from a global that a test can reassign.
 */
#include "TestCaptionPointer.h"

#include "app/autofill/CaptionPointer.h"

std::string gTestCaptionPointerDirectory = "/nonexistent-vexilon-test";

std::string CaptionPointerDirectory()
{
    return gTestCaptionPointerDirectory;
}
