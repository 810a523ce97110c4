// Fuzz target: the caption-file reader. Any bytes give lines that are not empty, fit their limit
// and end without a line break; a line that parses splits at its first "=" and its first dots.

#include "app/autofill/CaptionFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : TCaptionFile::LinesOf(bytes)) {
        Check(!line.empty() && line.size() <= TCaptionFile::MaxLineBytes && line.back() != '\r' && line.back() != '\n');
        const auto parsed = TCaptionFile::Parse(line);
        if (!parsed)
            continue;
        const std::size_t eq = line.find('=');
        Check(parsed->Value == line.substr(eq + 1));
        Check(parsed->Form.find_first_of(".=") == std::string::npos);
        Check(parsed->Component.find_first_of(".=") == std::string::npos);
        Check(parsed->Property.find('=') == std::string::npos);
        // "Form.Property" or "Form.Component.Property" (the component may be empty: "Form..P").
        const std::size_t short_key = parsed->Form.size() + 1 + parsed->Property.size();
        Check(eq == short_key + (parsed->Component.empty() ? 0 : parsed->Component.size() + 1) ||
              (parsed->Component.empty() && eq == short_key + 1));
    }
    return 0;
}
