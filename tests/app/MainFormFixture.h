#pragma once
// The main form on the simulated window table, with settings in a private folder and the
// error box replaced by a list of messages.

#include "TempDir.h"

#include "app/FOMain.h"
#include "desktops/grid/CLVDesktops.h"
#include "winsys/SimWindowSystem.h"
#include "toolkit/Application.h"
#include "settings/Cloptions.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MainFormFixture : public ::testing::Test {
public:
    // Runs the event loop until condition holds or timeoutMs passed; returns the condition.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 3000)
    {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < timeoutMs)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

protected:
    MainFormFixture() : FScoped(FWs)
    {
        Options = new TOptions(FDir.File("vexilon.ini"));
        FApp = std::make_unique<TApplication>();
        FApp->OnException = [this](const QString& m) { FErrors.push_back(m.toStdString()); };
    }
    ~MainFormFixture() override
    {
        // The main form's destruction frees the settings object.
        FApp.reset();
        FMain = nullptr;
        delete Options;
        Options = nullptr;
    }

    // Creates the main form as the application's main form (the test has set the settings).
    void Create() { FApp->CreateForm(FMain); }
    // The settings as the file holds them now.
    std::unique_ptr<TOptions> Saved() const { return std::make_unique<TOptions>(FDir.File("vexilon.ini")); }
    SimWindowSystem FWs;
    ScopedWindowSystem FScoped;
    TempDir FDir;
    std::unique_ptr<TApplication> FApp;
    std::vector<std::string> FErrors;
};
