// The process entry: the command line, one run per display, the settings, the window system,
// the four forms and the message loop.

#include "CommandLine.h"
#include "FontConfigWarmUp.h"
#include "FOMain.h"
#include "SessionSignals.h"

#include "winsys/WindowSystem.h"
#include "toolkit/Application.h"
#include "settings/Cloptions.h"

#include "winsys/x11/X11InstanceSelection.h"
#include "winsys/x11/X11WindowSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// True for a top-level window of this program (its forms, menus and hints): they stay on every desktop.
bool IsOwnQtWindow(HWND window)
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && static_cast<std::uint64_t>(w->winId()) == window.id)
            return true;
    return false;
}

// True when Qt will show the program's windows on X11 (the platform it is given, or the default).
bool OnX11Platform()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return !platform || !*platform || std::strncmp(platform, "xcb", 3) == 0;
}

// True while the message loop runs.
bool gRunning = false;

// Qt ends the process with exit() when the connection to the X server breaks, and then the main
// window never closes: the settings, with the bounds as last known, are saved on the way out.
void SaveOnExitWhileRunning()
{
    if (gRunning && FMain && Options)
        FMain->SaveForLostDisplay();
}

}  // namespace

int main(int argc, char** argv)
{
    const TCommandLine commandLine = TCommandLine::Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (commandLine.Action) {
    case TCommandLine::caHelp:
        std::fputs(TCommandLine::Usage().c_str(), stdout);
        return 0;
    case TCommandLine::caVersion:
        std::fputs(TCommandLine::VersionText().c_str(), stdout);
        return 0;
    case TCommandLine::caError:
        std::fprintf(stderr, "vexilon: %s\n%s", commandLine.Error.c_str(), TCommandLine::Usage().c_str());
        return 2;
    case TCommandLine::caRun:
        break;
    }

    // One run per X screen: the selection says whether one runs already. The program's own
    // windows are X windows too: they must be where the windows it manages are.
    std::unique_ptr<X11InstanceSelection> instance;
    if (OnX11Platform()) {
        setenv("QT_QPA_PLATFORM", "xcb", 0);
        std::string error;
        instance = X11InstanceSelection::Open(nullptr, error);
        if (!instance) {
            std::fprintf(stderr, "vexilon: %s\n", error.c_str());
            return 1;
        }
        switch (instance->Acquire(commandLine.Replace, std::chrono::seconds(10))) {
        case X11InstanceSelection::arOwned:
            break;
        case X11InstanceSelection::arOwnedElsewhere:
            instance->AskOwnerToShow();
            std::printf("Vexilon already runs on display %s: its window is brought to the front.\n", instance->DisplayName().c_str());
            return 0;
        case X11InstanceSelection::arFailed:
            std::fprintf(stderr, "vexilon: the X server on display %s did not answer\n", instance->DisplayName().c_str());
            return 1;
        }
    }

    // The settings exist, loaded, before anything else runs (once a run that was replaced has
    // saved its own).
    Options = new TOptions();

    // The first text measured waits for the font configuration; it is read meanwhile.
    const TFontConfigWarmUp fonts;

    // The foreign windows are reached on a connection of their own; without X there are none.
    // Its first walk runs while Qt starts: both wait on the server most of the time.
    std::future<std::unique_ptr<X11WindowSystem>> backend =
        std::async(std::launch::async, [] { return X11WindowSystem::Connect(nullptr, false); });

    // The program takes no command-line arguments: Qt sees the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication qtApp(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vexilon"));

    std::unique_ptr<X11WindowSystem> x11 = backend.get();
    if (x11) {
        x11->Listen();
        InstallWindowSystem(x11.get());
    }
    // Qt's windows are told by the id range of Qt's own connection, which costs nothing per
    // window at each refresh; without it, by the list of Qt's top-level windows.
    if (!x11 || !x11->UseQtWindowsAsOwn())
        WS().SetOwnWindowTest(&IsOwnQtWindow);

    TApplication app;
    app.Title = QStringLiteral("Vexilon");
    {
        // Ending the session (log-out, kill, a closed terminal) closes the main window as Exit does,
        // with no box that waits for a click; a second signal while it closes ends every message
        // loop at once.
        TSessionSignals sessionSignals([] { if (FMain) FMain->CloseForSession(); }, [] { if (Application) Application->Terminate(); });
        QObject::connect(&qtApp, &QGuiApplication::commitDataRequest, [](QSessionManager&) {
            if (FMain)
                FMain->SetEndForSession();
        });
        std::atexit(&SaveOnExitWhileRunning);
        try {
            app.HelpFile = QStringLiteral("Vexilon.HLP");
            app.CreateForm(FMain);
            // The dialogs come once the grid is painted (see TFMain::CreateDialogs); a main
            // window that is not painted soon, minimised say, gets them a little later.
            QTimer::singleShot(std::chrono::seconds(2), FMain, [] { TApplication::Guard([] { FMain->CreateDialogs(); }); });
            if (instance) {
                // A later start asks for the main window; a replacement ends this run as Exit does.
                instance->OnShowRequested = [](std::uint32_t time) { if (FMain) TApplication::Guard([time] { FMain->ShowInFront(time); }); };
                instance->OnLost = [] { if (FMain) FMain->Close(); };
                instance->Watch();
            }
            gRunning = true;
            app.Run();
            gRunning = false;
        } catch (const std::exception& e) {
            gRunning = false;
            app.ShowException(e);
        }
    }
    app.DestroyForms();
    InstallWindowSystem(nullptr);
    return 0;
}
