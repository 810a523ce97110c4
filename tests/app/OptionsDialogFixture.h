#pragma once
// The main window and the Options dialog on the simulated window table, the message box
// answered by the test, the autostart folder the test's own; the dialog is opened from the
// main window's Options command and driven from inside its modal loop.

#include "MainFormFixture.h"

#include "dialogs/FOOptions.h"
#include "toolkit/Action.h"
#include "toolkit/BitBtn.h"

#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

class OptionsDialog : public MainFormFixture {
protected:
    // The autostart folder is the test's own.
    OptionsDialog()
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        FOldConfig = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_CONFIG_HOME", FDir.File("config").c_str(), 1);
    }
    ~OptionsDialog() override
    {
        // The forms go with the application object; no global is left pointing at them.
        FOptions = nullptr;
        if (FOldConfig)
            setenv("XDG_CONFIG_HOME", FOldConfig->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    std::optional<std::string> FOldConfig;

    struct Box {
        std::string text;
        std::string caption;
        int flags;
    };

    // Loads the settings from a file holding text, then builds the main window and the dialog.
    void CreateWith(const std::string& ini)
    {
        delete Options;
        Options = new TOptions(FDir.Write("vexilon.ini", ini));
        Create();
        FApp->CreateForm(FOptions);
        FApp->OnMessageBox = [this](const QString& text, const QString& caption, int flags) {
            FBoxes.push_back({text.toStdString(), caption.toStdString(), flags});
            return FAnswer;
        };
    }

    // Opens the dialog from the main window's command, runs whileOpen inside its modal loop and
    // closes it with Cancel when whileOpen left it open; true when whileOpen closed it.
    bool Open(const std::function<void()>& whileOpen)
    {
        bool closed = false;
        QTimer::singleShot(0, [&] {
            whileOpen();
            closed = FOptions->ModalResult() != mrNone;
            if (!closed)
                FOptions->BBCancel->Click();
        });
        FMain->ActionShowOptions->Execute();
        return closed;
    }

    // Destroys the forms and starts a new application object (the main form frees the settings).
    void Restart()
    {
        FBoxes.clear();
        FApp.reset();
        FMain = nullptr;
        FOptions = nullptr;
        Options = nullptr;
        FApp = std::make_unique<TApplication>();
        FApp->OnException = [this](const QString& m) { FErrors.push_back(m.toStdString()); };
    }

    std::string File() const { return TempDir::Read(FDir.File("vexilon.ini")); }

    // Windows on the first desktop, then the second desktop current: the first one's are hidden.
    std::vector<HWND> HideTwoWindows()
    {
        std::vector<HWND> w = {FWs.Add("a", "A", {0, 0, 300, 200}), FWs.Add("b", "B", {50, 50, 400, 300})};
        TVDesktops* grid = FMain->VDesktops();
        grid->RefreshCurrentVDesktop();
        grid->SwitchTo(grid->Desktops().at(1));
        return w;
    }

    std::vector<Box> FBoxes;
    int FAnswer = IDCANCEL;
};

}  // namespace
