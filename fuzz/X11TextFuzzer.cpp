// Fuzz target: the decoding of X11 text properties. Whatever the bytes, every decoder gives
// valid UTF-8 (which the sanitizer then leaves as it is), and Latin-1 grows at most twofold.

#include "winsys/x11/X11Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void CheckValid(const std::string& utf8)
{
    if (X11Text::SanitizeUtf8(utf8) != utf8)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckValid(X11Text::SanitizeUtf8(bytes));
    const std::string latin1 = X11Text::Latin1ToUtf8(bytes);
    if (latin1.size() < size || latin1.size() > 2 * size)
        std::abort();
    CheckValid(latin1);
    CheckValid(X11Text::CompoundTextToUtf8(bytes));
    return 0;
}
