#pragma once
// The main window: the desktop grid with its tool bar, status bar, menus, tray icon and
// timers; the view options, each saved at once; the predefined position and auto-hide.

#include "app/autofill/FOAutoFill.h"

#include "toolkit/Timer.h"

#include <cstdint>
#include <functional>

class TAction;
class TActionList;
class TImageList;
class TMainMenu;
class TOptions;
class TMenuItem;
class TPopupMenu;
class TStatusBar;
class TToolBar;
class TToolButton;
class TTrayIcon;
class TVDesktops;

class TFMain : public TFAutoFill {
    Q_OBJECT

public:
    // Builds the window, applies the caption file and the settings, and creates the grid.
    explicit TFMain(QObject* Owner);
    ~TFMain() override;

    TToolBar* ToolBar;
    TToolButton* TBOptions;
    TToolButton* ToolButton1;
    TToolButton* ToolButton2;
    TStatusBar* StatusBar;
    TTimer* TimerRefresh;
    TTimer* TimerAutoHide;
    TTimer* TimerPredefined;
    TTimer* TimerCorrectHided;
    TImageList* ImageList;
    TActionList* ActionList;
    TAction* ActionShowOptions;
    TAction* ActionExit;
    TAction* ActionAbout;
    TAction* ActionOverview;
    TAction* ActionHomePage;
    TAction* ActionShowToolBar;
    TAction* ActionShowStatusBar;
    TAction* ActionShowMenu;
    TAction* ActionShowTitle;
    TAction* ActionShowInSystemTray;
    TAction* ActionShowInTaskBar;
    TAction* ActionStayOnTop;
    TAction* ActionSizeble;
    TMainMenu* MainMenu;
    TMenuItem* NFile;
    TMenuItem* NOptions;
    TMenuItem* N3;
    TMenuItem* NExit;
    TMenuItem* NView;
    TMenuItem* Toolbar1;
    TMenuItem* Statusbar1;
    TMenuItem* Menu1;
    TMenuItem* Title1;
    TMenuItem* Sizeble2;
    TMenuItem* N5;
    TMenuItem* Showintray1;
    TMenuItem* Showintaskbar1;
    TMenuItem* Stayontop1;
    TMenuItem* NHelp;
    TMenuItem* NHomePage;
    TMenuItem* NOverview;
    TMenuItem* N1;
    TMenuItem* NAbout;
    TPopupMenu* PMTrayIcon;
    TMenuItem* NRestore;
    TMenuItem* N9;
    TMenuItem* NView1;
    TMenuItem* Toolbar2;
    TMenuItem* Statusbar2;
    TMenuItem* Menu2;
    TMenuItem* Title2;
    TMenuItem* Sizeble1;
    TMenuItem* N7;
    TMenuItem* Showintray2;
    TMenuItem* Showintaskbar2;
    TMenuItem* Stayontop2;
    TMenuItem* NOptions2;
    TMenuItem* N6;
    TMenuItem* NHelp1;
    TMenuItem* NVexilonHomepage1;
    TMenuItem* Overview1;
    TMenuItem* N8;
    TMenuItem* About1;
    TMenuItem* N4;
    TMenuItem* Exit2;
    TPopupMenu* SystemMenu;
    TMenuItem* NSysView;
    TMenuItem* MenuItem2;
    TMenuItem* MenuItem3;
    TMenuItem* MenuItem4;
    TMenuItem* MenuItem5;
    TMenuItem* MenuItem6;
    TMenuItem* MenuItem7;
    TMenuItem* MenuItem8;
    TMenuItem* MenuItem9;
    TMenuItem* MenuItem10;
    TMenuItem* MenuItem11;
    TMenuItem* MenuItem12;
    TMenuItem* NSysHelp;
    TMenuItem* MenuItem14;
    TMenuItem* MenuItem15;
    TMenuItem* MenuItem17;
    TMenuItem* MenuItem18;
    TTrayIcon* TrayIcon;

    // Applies the settings to the window (with the saved bounds when WithBounds).
    void ApplyOptions(bool WithBounds);
    void CreateParams(TCreateParams& Params) override;
    // The message map: the pointer's entry and leave go to the grid as well.
    void Dispatch(TMessage& Message) override;
    // The window procedure: commands of the system menu first, then the form's own.
    void MainWindowProc(TMessage& Message);

    // Closes as Exit does, for an end the session asked for (a signal, the session manager):
    // a failed save then goes to standard error instead of a box that would wait for a click.
    void CloseForSession();
    // Marks the coming close as asked for by the session (see CloseForSession).
    void SetEndForSession() { FEndForSession = true; }
    // Saves the settings with the window's last known bounds, for an end without a close (the
    // connection to the X server was lost); a failure goes to standard error.
    void SaveForLostDisplay();

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void FormDestroy(QObject* Sender);

    void ActionShowOptionsExecute(QObject* Sender);
    void ActionExitExecute(QObject* Sender);
    void ActionAboutExecute(QObject* Sender);
    void ActionOverviewExecute(QObject* Sender);
    void ActionHomePageExecute(QObject* Sender);
    void ActionShowToolBarExecute(QObject* Sender);
    void ActionShowStatusBarExecute(QObject* Sender);
    void ActionShowMenuExecute(QObject* Sender);
    void ActionShowTitleExecute(QObject* Sender);
    void ActionShowInSystemTrayExecute(QObject* Sender);
    void ActionShowInTaskBarExecute(QObject* Sender);
    void ActionStayOnTopExecute(QObject* Sender);
    void ActionSizebleExecute(QObject* Sender);
    // A left click on the tray icon: ends auto-hide, and shows the window again when it is minimised.
    void TrayIconClick(QObject* Sender);
    // Shows the minimised window again, in front (nothing when it is not minimised).
    void RestoreMinimized();
    void TimerRefreshTimer(QObject* Sender);

    // Puts the window at its predefined position (when that option is on and it is not hidden).
    void TimerPredefinedTimer(QObject* Sender);
    // The auto-hide delay ran out: hides the window.
    void TimerAutoHideTimer(QObject* Sender);
    // Moves the window past the configured screen edge, leaving a strip on screen.
    void HideToBound();
    // Keeps the hidden window at the hidden coordinate.
    void TimerCorrectHidedTimer(QObject* Sender);
    // Brings the hidden window back where it was.
    void RestoreFromHide();
    // Brings the window to the front for another start of the program (at the server time
    // time): back from the screen edge or from being minimised, raised and activated.
    void ShowInFront(std::uint32_t time);

    // Creates the dialogs (options, about, list of windows) unless they exist: once the grid
    // is first painted, or before a command needs one, whichever comes first.
    void CreateDialogs();

    // The desktop grid.
    TVDesktops* VDesktops() const { return FVDesktops; }
    // True while the window is hidden at a screen edge.
    bool Hided() const { return FHided; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    TAction* NewAction(const char* name, const char* caption, int image, bool checked, void (TFMain::*handler)(QObject*));
    TMenuItem* NewItem(const char* name, TAction* action);
    TMenuItem* NewItem(const char* name, const char* caption);
    // One view option: its action, the setting it switches and the step that applies it.
    struct TViewToggle {
        enum TWhen { BeforeWrite, AfterWrite, AfterSave };
        const char* Name;
        const char* Caption;
        bool Checked;
        TAction* TFMain::*Action;
        void (TFMain::*Handler)(QObject*);
        bool TOptions::*Field;
        TWhen When;
        void (*Apply)(TFMain&, bool);
    };
    // One entry of the View menu, under its name in each of the three menus (none for the separator).
    struct TViewItem {
        TAction* TFMain::*Action;
        const char* Names[3];
        TMenuItem* TFMain::*Items[3];
    };
    static const TViewToggle kViewToggles[];
    static const TViewItem kViewItems[];

    // Adds the nine View entries to parent under the names of menu 0 (main), 1 (tray) or 2 (system).
    void AddViewItems(TMenuItem* parent, int menu);
    // Switches one view option: the action's state, the window, the setting, and the file.
    void ToggleView(TAction* TFMain::*action);
    void BindTimer(TTimer* timer, void (TFMain::*handler)(QObject*));
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    // The height of the desktop's panel (0 without one).
    static int TaskBarHeight();

    int FLeftBeforeHide = 0;
    int FTopBeforeHide = 0;
    std::function<void(TMessage&)> FOldWindowProc;
    TPopupMenu* FSysMenu = nullptr;
    TVDesktops* FVDesktops = nullptr;
    bool FHided = false;
    std::uint64_t FRefreshedAt = 0;  // the window system's Changes() at the last refresh
    bool FRefreshDue = true;         // the next tick refreshes whatever the window system says
    std::uint64_t FPlacedAt = 0;     // the window system's Changes() at the last predefined placement
    bool FEndForSession = false;
};

// The main form of the run.
extern TFMain* FMain;
