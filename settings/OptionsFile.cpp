#include "Cloptions.h"

#include "FileNames.h"
#include "IniFile.h"

#include <string>
#include <variant>

// Reading and writing the settings file: every setting under its section and key, and the
// unmovable-windows list as pairs of keys.

namespace {

using TField = std::variant<std::int32_t TOptions::*, bool TOptions::*, std::int8_t TOptions::*>;

struct TSetting {
    const char* Section;
    const char* Key;
    TField Field;
};

// Every setting in the order Load reads and Save writes them; colours are 32-bit integers.
// "Predefined" and "KindPredefined" are written after the colours, yet in a new file they join
// "Position" after "Height", since that section exists by then.
const TSetting kSettings[] = {
    {"Interface", "Cols", &TOptions::Cols},
    {"Interface", "Rows", &TOptions::Rows},
    {"Interface", "RefreshInterval", &TOptions::RefreshInterval},
    {"Interface", "ShowToolBar", &TOptions::ShowToolBar},
    {"Interface", "ShowStatusBar", &TOptions::ShowStatusBar},
    {"Interface", "ShowMenu", &TOptions::ShowMenu},
    {"Interface", "ShowTitle", &TOptions::ShowTitle},
    {"Interface", "ShowInTaskBar", &TOptions::ShowInTaskBar},
    {"Interface", "StayOnTop", &TOptions::StayOnTop},
    {"Interface", "ShowInSystemTray", &TOptions::ShowInSystemTray},
    {"Interface", "Sizeble", &TOptions::Sizeble},
    {"Interface", "MouseInvert", &TOptions::MouseInvert},
    {"Interface", "SimpleDraw", &TOptions::SimpleDraw},
    {"Hints", "Enabled", &TOptions::HintsEnabled},
    {"Hints", "Interval", &TOptions::HintsInterval},
    {"Hints", "ColorVDesktopHint", &TOptions::ColorVDesktopHint},
    {"Hints", "ColorVWindowHint", &TOptions::ColorVWindowHint},
    {"Position", "Left", &TOptions::Left},
    {"Position", "Top", &TOptions::Top},
    {"Position", "Width", &TOptions::Width},
    {"Position", "Height", &TOptions::Height},
    {"Colors", "VDesktopBackground", &TOptions::VDesktopBackground},
    {"Colors", "VWindowBackground", &TOptions::VWindowBackground},
    {"Colors", "VWindowRectangle", &TOptions::VWindowRectangle},
    {"Colors", "NonActiveVDesktopRectagle", &TOptions::NonActiveVDesktopRectagle},
    {"Colors", "ActiveVDesktopRectagle", &TOptions::ActiveVDesktopRectagle},
    {"Position", "Predefined", &TOptions::Predefined},
    {"Position", "KindPredefined", &TOptions::KindPredefined},
    {"AutoHide", "Enabled", &TOptions::AutoHideEnabled},
    {"AutoHide", "Bound", &TOptions::Bound},
    {"AutoHide", "HideDelay", &TOptions::HideDelay},
    {"AutoHide", "VisibleWhenHide", &TOptions::VisibleWhenHide},
};

constexpr const char* kUnmovableSection = "UnmovableWindows";

}  // namespace

std::string TOptions::DefaultFileName()
{
    return ChangeFileExt(ExecutableFileName(), ".ini");
}

void TOptions::Load()
{
    const TIniFile ini(FFileName);
    for (const TSetting& s : kSettings) {
        if (const auto* field = std::get_if<std::int32_t TOptions::*>(&s.Field)) {
            this->*(*field) = ini.ReadInteger(s.Section, s.Key, this->*(*field));
        } else if (const auto* flag = std::get_if<bool TOptions::*>(&s.Field)) {
            const bool value = ini.ReadBool(s.Section, s.Key, this->*(*flag));
            if (*flag == &TOptions::MouseInvert)
                SetMouseInvert(value);  // the mouse-button roles follow it
            else
                this->*(*flag) = value;
        } else {
            // An 8-bit setting keeps the low 8 bits of the number read, taken as signed.
            const auto byte = std::get<std::int8_t TOptions::*>(s.Field);
            this->*byte = static_cast<std::int8_t>(ini.ReadInteger(s.Section, s.Key, this->*byte));
        }
    }

    // The key names are not looked at: keys are paired by position, title first. A last key
    // without a partner gives an item with that title and an empty class.
    const std::vector<std::string> names = ini.ReadSection(kUnmovableSection);
    for (std::size_t i = 0; i < names.size(); i += 2) {
        std::string title = ini.ReadString(kUnmovableSection, names[i], std::string());
        std::string cls = i + 1 < names.size() ? ini.ReadString(kUnmovableSection, names[i + 1], std::string())
                                               : std::string();
        UnmovableWindows->Add(new TUnmovabeWindowsListItem(std::move(title), std::move(cls)));
    }
}

void TOptions::Save()
{
    // All keys are composed in memory and the file is replaced once, so that a failure leaves
    // the old file whole.
    TIniFile ini(FFileName);
    for (const TSetting& s : kSettings) {
        if (const auto* field = std::get_if<std::int32_t TOptions::*>(&s.Field))
            ini.WriteInteger(s.Section, s.Key, this->*(*field));
        else if (const auto* flag = std::get_if<bool TOptions::*>(&s.Field))
            ini.WriteBool(s.Section, s.Key, this->*(*flag));
        else
            ini.WriteInteger(s.Section, s.Key, this->*std::get<std::int8_t TOptions::*>(s.Field));
    }

    ini.EraseSection(kUnmovableSection);
    int n = 1;
    for (const TUnmovabeWindowsListItem* item : *UnmovableWindows) {
        const std::string prefix = "Item" + std::to_string(n);
        ini.WriteString(kUnmovableSection, prefix + "Title", item->Title);
        ini.WriteString(kUnmovableSection, prefix + "Class", item->Class);
        ++n;
    }
    ini.UpdateFile();
}
