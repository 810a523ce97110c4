#include "Cloptions.h"

#include "WholeFile.h"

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
    // The fields' defaults stand in their declarations; the mouse roles follow MouseInvert.
    SetMouseInvert(false);
    UnmovableWindows = new TUnmovabeWindowsList;
    // What a save killed half-way left beside the file goes before the file is read.
    RemoveStaleTemporaries(FFileName);
    Load();
}

TOptions::~TOptions()
{
    delete UnmovableWindows;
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
