#pragma once
// A settings object and a simulated window table installed for one test.

#include "winsys/SimWindowSystem.h"
#include "settings/Cloptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DesktopFixture : public ::testing::Test {
protected:
    DesktopFixture()
    {
        // A file name that does not exist, so every setting keeps its default.
        options_ = std::make_unique<TOptions>(std::string("/nonexistent-vexilon-test/settings.ini"));
        previousOptions_ = Options;
        Options = options_.get();
        ws_.SetScreenSize(1024, 768);
    }
    ~DesktopFixture() override { Options = previousOptions_; }

    // Adds an unmovable-windows item.
    void AddUnmovable(const std::string& title, const std::string& cls)
    {
        Options->UnmovableWindows->Add(new TUnmovabeWindowsListItem(title, cls));
    }

    SimWindowSystem ws_;
    ScopedWindowSystem installed_{ws_};
    std::unique_ptr<TOptions> options_;
    TOptions* previousOptions_ = nullptr;
};
