#pragma once
// The caption pointer folder of the test programs: each test sets its own.

#include <string>

// The folder CaptionPointerDirectory answers in the tests.
extern std::string gTestCaptionPointerDirectory;
