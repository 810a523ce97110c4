#include "app/autofill/CaptionPointer.h"

#include "settings/FileNames.h"

// For test builds of the program: the folder of the executable, so that each test has its own.
std::string CaptionPointerDirectory()
{
    const std::string exe = ExecutableFileName();
    const auto slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}
