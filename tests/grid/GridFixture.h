#pragma once
// A grid on the simulated window table with fresh settings, and synthesized mouse input.

#include "desktops/grid/CLVDesktops.h"
#include "desktops/model/Clvdesktop.h"
#include "winsys/SimWindowSystem.h"
#include "settings/Cloptions.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

// Settings of their own in a private folder, installed as the run's settings object.
class ScopedOptions {
public:
    ScopedOptions()
    {
        char dir[] = "/tmp/vexilon-grid-XXXXXX";
        if (mkdtemp(dir))
            FDir = dir;
        FOptions = std::make_unique<TOptions>(FDir + "/Vexilon.ini");
        FPrevious = Options;
        Options = FOptions.get();
    }
    ~ScopedOptions()
    {
        Options = FPrevious;
        FOptions.reset();
        if (!FDir.empty()) {
            unlink((FDir + "/Vexilon.ini").c_str());
            rmdir(FDir.c_str());
        }
    }
    ScopedOptions(const ScopedOptions&) = delete;
    ScopedOptions& operator=(const ScopedOptions&) = delete;

private:
    std::string FDir;
    std::unique_ptr<TOptions> FOptions;
    TOptions* FPrevious = nullptr;
};

class GridFixture : public ::testing::Test {
protected:
    GridFixture() : FScopedWs(FWs) {}

    // Builds the grid (after the test has set the settings it needs) at this size.
    void MakeGrid(int width = 203, int height = 233)
    {
        FGrid = std::make_unique<TVDesktops>();
        FGrid->resize(width, height);
    }

    // Paints the grid once: hit tests use the cell layout of the last paint.
    void PaintNow() { (void)FGrid->grab(); }

    void TearDown() override
    {
        SetScreenCursor(crDefault);
        FGrid.reset();
        DraggedVWindow = nullptr;
    }

    // The desktop of column col and row row.
    TVDesktop* Desktop(int col, int row) const { return FGrid->Desktops().at(static_cast<std::size_t>(row * GridCols() + col)); }

    // Opens a visible window and takes it into the current desktop with a refresh.
    HWND AddToCurrent(const std::string& title, const std::string& cls, TRect rect)
    {
        const HWND h = FWs.Add(title, cls, rect);
        FGrid->RefreshCurrentVDesktop();
        return h;
    }

    // Opens a hidden window that belongs to desktop d (as after a switch away from it).
    TVWindow* AddTo(TVDesktop* d, const std::string& title, const std::string& cls, TRect rect)
    {
        const HWND h = FWs.Add(title, cls, rect, false);
        auto* w = new TVWindow(h);
        d->FWindows.push_back(w);
        return w;
    }

    // The handles of a desktop's windows, in list order.
    static std::vector<HWND> Handles(const TVDesktop* d)
    {
        std::vector<HWND> out;
        for (TVWindow* w : d->FWindows)
            out.push_back(w->Handle());
        return out;
    }

    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), QPointF(FGrid->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(FGrid.get(), &event);
    }
    // A press of button while the buttons held are held (the pressed one included).
    void Press(Qt::MouseButton button, Qt::MouseButtons held, QPoint at) { Send(QEvent::MouseButtonPress, button, held, at); }
    // A move with these buttons held.
    void Move(Qt::MouseButtons held, QPoint at) { Send(QEvent::MouseMove, Qt::NoButton, held, at); }
    // A release of button; held are the buttons still down afterwards.
    void Release(Qt::MouseButton button, Qt::MouseButtons held, QPoint at) { Send(QEvent::MouseButtonRelease, button, held, at); }

    ScopedOptions FOptions;
    SimWindowSystem FWs;
    ScopedWindowSystem FScopedWs;
    std::unique_ptr<TVDesktops> FGrid;
};
