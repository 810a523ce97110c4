// The cost of one paint of the desktop grid, on the offscreen platform and the simulated table.
#include "desktops/grid/CLVDesktops.h"
#include "desktops/model/Clvdesktop.h"
#include "winsys/SimWindowSystem.h"
#include "settings/Cloptions.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

namespace {

// A grid of cols x rows desktops of width x height pixels holding windows spread over all desktops.
class PaintedGrid {
public:
    PaintedGrid(int cols, int rows, int windows, int width, int height) : FScoped(FWs)
    {
        char dir[] = "/tmp/vexilon-bench-XXXXXX";
        if (mkdtemp(dir))
            FDir = dir;
        FOptions = std::make_unique<TOptions>(FDir + "/Vexilon.ini");
        FOptions->Cols = cols;
        FOptions->Rows = rows;
        Options = FOptions.get();
        FGrid = std::make_unique<TVDesktops>();
        FGrid->resize(width, height);
        // The fixed seed gives every run the same windows, so timings from different builds can be
        // compared.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> x(-200, 1000);
        std::uniform_int_distribution<int> y(-100, 740);
        std::uniform_int_distribution<int> size(50, 900);
        const auto& desktops = FGrid->Desktops();
        for (int i = 0; i < windows; ++i) {
            const int left = x(random);
            const int top = y(random);
            // Braces evaluate left to right, so the width is drawn before the height; the right
            // edge falls between -150 and 1900.
            const HWND h = FWs.Add("Window " + std::to_string(i), "Class", {left, top, left + size(random), top + size(random)});
            // Windows are dealt out in turn: 20 over six desktops puts four on the first two and
            // three on the others.
            desktops[static_cast<std::size_t>(i) % desktops.size()]->FWindows.push_back(new TVWindow(h));
        }
        FGrid->show();
        // Handles the events that showing the grid has queued, so that they do not fall into the
        // timed loop.
        QCoreApplication::processEvents();
    }
    ~PaintedGrid()
    {
        // The grid goes while Options still points to live settings, and the pointer is cleared
        // before they are freed.
        FGrid.reset();
        Options = nullptr;
        FOptions.reset();
        // rmdir removes only an empty directory, so the settings file goes first.
        unlink((FDir + "/Vexilon.ini").c_str());
        rmdir(FDir.c_str());
    }

    TVDesktops& Grid() { return *FGrid; }

private:
    // Declared before FScoped, which is built from it and must be destroyed first.
    SimWindowSystem FWs;
    ScopedWindowSystem FScoped;
    std::string FDir;
    std::unique_ptr<TOptions> FOptions;
    std::unique_ptr<TVDesktops> FGrid;
};

void Paint(benchmark::State& state, int cols, int rows, int windows, int width, int height)
{
    PaintedGrid grid(cols, rows, windows, width, height);
    // Only this loop is timed, not the set-up; repaint() paints at once, where update() would
    // merge requests.
    for (auto _ : state)
        grid.Grid().repaint();
    state.counters["windows"] = windows;
    state.counters["desktops"] = cols * rows;
}

void BM_Paint_2x3_20Windows(benchmark::State& state)
{
    Paint(state, 2, 3, 20, 203, 233);
}
BENCHMARK(BM_Paint_2x3_20Windows)->Unit(benchmark::kMicrosecond);

void BM_Paint_20x20_2000Windows(benchmark::State& state)
{
    Paint(state, 20, 20, 2000, 800, 600);
}
BENCHMARK(BM_Paint_20x20_2000Windows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when QApplication is constructed; one already set in the environment
    // is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
