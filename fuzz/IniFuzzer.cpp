// Fuzz target: the settings file reader. Any bytes are read through every reading operation and
// loaded as settings; the text the reader would write back reads the same as the bytes did.

#include "settings/Cloptions.h"
#include "settings/IniFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A file in memory, rewritten for each input and read through its /proc path.
class MemoryFile {
public:
    MemoryFile() : FFd(memfd_create("vexilon-fuzz.ini", MFD_CLOEXEC)), FPath("/proc/self/fd/" + std::to_string(FFd)) {}
    void Set(const std::uint8_t* data, std::size_t size)
    {
        if (ftruncate(FFd, 0) != 0 || pwrite(FFd, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
    }
    const std::string& Path() const { return FPath; }

private:
    int FFd;
    std::string FPath;
};

const char* const kSections[] = {"Interface", "Hints", "Position", "Colors", "AutoHide", "UnmovableWindows", "", "S"};

// Everything the reader answers for the sections the settings use.
std::vector<std::string> Readings(const TIniFile& ini)
{
    std::vector<std::string> out;
    for (const char* section : kSections)
        for (const std::string& key : ini.ReadSection(section)) {
            const std::string value = ini.ReadString(section, key, "\x01");
            if (value.size() > TIniFile::kMaxValueLength)
                std::abort();
            out.push_back(key + '=' + value + '#' + std::to_string(ini.ReadInteger(section, key, -7)));
        }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    file.Set(data, size);
    const TIniFile ini(file.Path());
    const std::vector<std::string> first = Readings(ini);

    const std::string text = ini.Text();
    file.Set(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (Readings(TIniFile(file.Path())) != first)
        std::abort();  // the text written back reads differently

    file.Set(data, size);
    const TOptions options(file.Path());
    (void)options.UnmovableWindows->Count();
    return 0;
}
