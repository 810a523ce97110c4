#include "Cloptions.h"

#include <algorithm>

TOptions* Options = nullptr;
TShiftStateElement DesktopSwitchButton = ssLeft;
TShiftStateElement WindowDragButton = ssRight;

void TUnmovabeWindowsList::Clear()
{
    for (TUnmovabeWindowsListItem* item : FItems)
        delete item;
    FItems.clear();
}

TOptions::TOptions() : TOptions(DefaultFileName()) {}

TOptions::TOptions(std::string fileName) : FFileName(std::move(fileName))
{
    SetDefaults();
    UnmovableWindows = new TUnmovabeWindowsList;
    Load();
}

TOptions::~TOptions()
{
    delete UnmovableWindows;
}

void TOptions::SetDefaults()
{
    Cols = 2;
    Rows = 3;
    Left = 0;
    Top = 0;
    Width = 100;
    Height = 200;
    RefreshInterval = 300;
    ShowToolBar = true;
    ShowStatusBar = true;
    ShowMenu = true;
    ShowTitle = true;
    ShowInTaskBar = true;
    StayOnTop = true;
    ShowInSystemTray = true;
    Sizeble = false;
    HintsEnabled = true;
    HintsInterval = 500;
    ColorVDesktopHint = clInfoBk;
    ColorVWindowHint = clInfoBk;
    SimpleDraw = true;
    VDesktopBackground = 14737632;
    VWindowBackground = clWhite;
    VWindowRectangle = clBlack;
    NonActiveVDesktopRectagle = clBlack;
    ActiveVDesktopRectagle = clBlue;
    Predefined = true;
    KindPredefined = 1;
    AutoHideEnabled = false;
    Bound = 2;
    HideDelay = 3000;
    VisibleWhenHide = 4;
    SetMouseInvert(false);
}

void TOptions::SetMouseInvert(bool value)
{
    MouseInvert = value;
    DesktopSwitchButton = value ? ssRight : ssLeft;
    WindowDragButton = value ? ssLeft : ssRight;
}

void TOptions::ClearUnmovableWindows()
{
    UnmovableWindows->Clear();
}

namespace {

constexpr int kMinDimension = 1;
constexpr int kMaxDimension = 20;

}  // namespace

int GridCols()
{
    return Options ? std::clamp<int>(Options->Cols, kMinDimension, kMaxDimension) : 2;
}

int GridRows()
{
    return Options ? std::clamp<int>(Options->Rows, kMinDimension, kMaxDimension) : 3;
}
