// The process entry: the settings, the window system, the four forms and the message loop.

#include "FOAbout.h"
#include "FOMain.h"
#include "SessionSignals.h"
#include "dialogs/FOListOfRealWindows.h"
#include "dialogs/FOOptions.h"

#include "winsys/WindowSystem.h"
#include "toolkit/Application.h"
#include "settings/Cloptions.h"

#include "winsys/x11/X11Watchdog.h"
#include "winsys/x11/X11WindowSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QWindow>

#include <cstdlib>
#include <exception>
#include <memory>

namespace {

// True for a top-level window of this program (its forms, menus and hints): they stay on every desktop.
bool IsOwnQtWindow(HWND window)
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && static_cast<std::uint64_t>(w->winId()) == window.id)
            return true;
    return false;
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
    // The settings exist, loaded, before anything else runs.
    Options = new TOptions();

    // Started before any thread: if this process is killed while windows are iconified,
    // the watchdog gives them their task-bar entries back.
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        X11Watchdog::Start();

    // The program takes no command-line arguments: Qt sees the program's name only.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication qtApp(qtArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vexilon"));

    // The foreign windows are reached on a connection of their own; without X there are none.
    std::unique_ptr<X11WindowSystem> x11 = X11WindowSystem::Connect(nullptr);
    if (x11) {
        // A run that was killed may have left windows out of the task bar.
        x11->RecoverLeftovers();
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
            app.CreateForm(FOptions);
            app.CreateForm(FAbout);
            app.CreateForm(FListOfRealWindows);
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
