#pragma once
// The settings of the program: one object, its defaults, the unmovable-windows list and the mouse roles.

#include "winsys/WinTypes.h"
#include "settings/IniFile.h"  // EIniFileException, the error of a failed Save

#include <cstdint>
#include <list>
#include <stdexcept>
#include <string>

// One entry of the unmovable-windows list; an empty field matches anything.
class TUnmovabeWindowsListItem {
public:
    // Creates an item from a title and a class (both copied).
    TUnmovabeWindowsListItem(std::string title, std::string cls) : Title(std::move(title)), Class(std::move(cls)) {}

    std::string Title;
    std::string Class;
};

// The unmovable-windows items in stored order; duplicates are allowed; the list owns its items.
class TUnmovabeWindowsList {
public:
    TUnmovabeWindowsList() = default;
    ~TUnmovabeWindowsList() { Clear(); }
    TUnmovabeWindowsList(const TUnmovabeWindowsList&) = delete;
    TUnmovabeWindowsList& operator=(const TUnmovabeWindowsList&) = delete;

    // Appends an item created with new; the list takes ownership.
    void Add(TUnmovabeWindowsListItem* item) { FItems.push_back(item); }
    // Deletes every item.
    void Clear();
    // Number of items.
    std::size_t Count() const { return FItems.size(); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::list<TUnmovabeWindowsListItem*> FItems;
};

class TOptions {
public:
    // Sets the defaults and loads the settings file beside the executable.
    TOptions();
    // Sets the defaults and loads the given settings file (tests, tools); first removes the
    // temporary files that saves of processes since killed left beside it.
    explicit TOptions(std::string fileName);
    ~TOptions();
    TOptions(const TOptions&) = delete;
    TOptions& operator=(const TOptions&) = delete;

    // Reads every setting and the unmovable-windows list from the file; missing keys keep their values.
    void Load();
    // Writes every setting and the whole list; throws EIniFileException when the file cannot be written.
    void Save();
    // Stores MouseInvert and sets DesktopSwitchButton and WindowDragButton to match.
    void SetMouseInvert(bool value);
    // Deletes every unmovable-windows item.
    void ClearUnmovableWindows();
    // The settings file this object reads and writes.
    const std::string& FileName() const { return FFileName; }

    // The settings file beside the running executable.
    static std::string DefaultFileName();

    TUnmovabeWindowsList* UnmovableWindows = nullptr;
    std::int32_t Cols = 2;
    std::int32_t Rows = 3;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 100;
    std::int32_t Height = 200;
    std::int32_t RefreshInterval = 300;
    bool ShowToolBar = true;
    bool ShowStatusBar = true;
    bool ShowMenu = true;
    bool ShowTitle = true;
    bool ShowInTaskBar = true;
    bool StayOnTop = true;
    bool ShowInSystemTray = true;
    bool Sizeble = false;
    bool MouseInvert = false;
    bool HintsEnabled = true;
    std::int32_t HintsInterval = 500;
    TColor ColorVDesktopHint = clInfoBk;
    TColor ColorVWindowHint = clInfoBk;
    bool SimpleDraw = true;
    TColor VDesktopBackground = 14737632;
    TColor VWindowBackground = clWhite;
    TColor VWindowRectangle = clBlack;
    TColor NonActiveVDesktopRectagle = clBlack;
    TColor ActiveVDesktopRectagle = clBlue;
    bool Predefined = true;
    std::int8_t KindPredefined = 1;
    bool AutoHideEnabled = false;
    std::int8_t Bound = 2;
    std::int32_t HideDelay = 3000;
    std::int32_t VisibleWhenHide = 4;

private:
    std::string FFileName;
};

// The one settings object of the run.
extern TOptions* Options;

// The mouse button that switches desktops (ssLeft, or ssRight with MouseInvert).
extern TShiftStateElement DesktopSwitchButton;
// The mouse button that drags windows (ssRight, or ssLeft with MouseInvert).
extern TShiftStateElement WindowDragButton;

// Grid dimensions as the grid builds them: Cols and Rows held to 1..20.
int GridCols();
int GridRows();
