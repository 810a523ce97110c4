#include "FOMain.h"

#include "FOAbout.h"
#include "ProgramIcon.h"
#include "dialogs/FOListOfRealWindows.h"
#include "dialogs/FOOptions.h"

#include "desktops/grid/CLVDesktops.h"
#include "winsys/WindowSystem.h"
#include "toolkit/Action.h"
#include "toolkit/Label.h"
#include "toolkit/ActionList.h"
#include "toolkit/Application.h"
#include "toolkit/ImageList.h"
#include "toolkit/MainMenu.h"
#include "toolkit/MenuItem.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/StatusBar.h"
#include "toolkit/ToolBar.h"
#include "toolkit/ToolButton.h"
#include "toolkit/TrayIcon.h"
#include "toolkit/X11Window.h"
#include "settings/Cloptions.h"

#include <algorithm>
#include <iterator>

#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <iostream>

TFMain* FMain = nullptr;

// The images live in the library's resources, which a static library has to register itself.
static void InitResources()
{
    Q_INIT_RESOURCE(vexilon);
}

namespace {

// One of the program's own PNG images. The format is given and never guessed: guessing asks
// every image plugin installed, which loads each of them (and the libraries they use) to ask it.
QIcon PngIcon(const char* file)
{
    QImageReader reader(QString::fromLatin1(file), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

// The images of the commands, in image-list order: Options, About, Overview, Home page, Exit.
// About's is the program's own icon (none here), which the tray icon shows too.
const char* const kImages[] = {":/vexilon/images/options.png", nullptr, ":/vexilon/images/overview.png",
                               ":/vexilon/images/homepage.png", ":/vexilon/images/exit.png"};

}  // namespace

// The eight view options: each action's caption, its state in the design, the setting it
// switches and what switching it changes on the window, before the setting is written, after
// it, or after the settings are saved.
const TFMain::TViewToggle TFMain::kViewToggles[] = {
    {"ActionShowToolBar", "Tool bar", true, &TFMain::ActionShowToolBar, &TFMain::ActionShowToolBarExecute, &TOptions::ShowToolBar,
     TViewToggle::BeforeWrite, [](TFMain& f, bool on) { f.ToolBar->SetVisible(on); }},
    {"ActionShowStatusBar", "Status bar", true, &TFMain::ActionShowStatusBar, &TFMain::ActionShowStatusBarExecute,
     &TOptions::ShowStatusBar, TViewToggle::BeforeWrite, [](TFMain& f, bool on) { f.StatusBar->SetVisible(on); }},
    {"ActionShowMenu", "Menu", true, &TFMain::ActionShowMenu, &TFMain::ActionShowMenuExecute, &TOptions::ShowMenu,
     TViewToggle::AfterWrite, [](TFMain& f, bool on) { f.SetMenu(on ? f.MainMenu : nullptr); }},
    {"ActionShowTitle", "Title", true, &TFMain::ActionShowTitle, &TFMain::ActionShowTitleExecute, &TOptions::ShowTitle,
     TViewToggle::AfterWrite,
     [](TFMain& f, bool on) {
         // With a title the frame always sizes, so "Sizeble" is shown checked and greyed.
         f.ActionSizeble->SetEnabled(!on);
         f.ActionSizeble->SetChecked(on ? true : Options->Sizeble);
         f.SetBorderStyle(on ? bsSizeable : bsNone);
     }},
    {"ActionShowInSystemTray", "Show in system tray", true, &TFMain::ActionShowInSystemTray, &TFMain::ActionShowInSystemTrayExecute,
     &TOptions::ShowInSystemTray, TViewToggle::AfterWrite, [](TFMain& f, bool on) { f.TrayIcon->SetVisible(on); }},
    {"ActionShowInTaskBar", "Show in task bar", true, &TFMain::ActionShowInTaskBar, &TFMain::ActionShowInTaskBarExecute,
     &TOptions::ShowInTaskBar, TViewToggle::AfterWrite, [](TFMain& f, bool on) { f.SetTaskBarButton(on); }},
    {"ActionStayOnTop", "Stay on top", true, &TFMain::ActionStayOnTop, &TFMain::ActionStayOnTopExecute, &TOptions::StayOnTop,
     TViewToggle::AfterWrite, [](TFMain& f, bool on) { f.SetFormStyle(on ? fsStayOnTop : fsNormal); }},
    {"ActionSizeble", "Sizeble", false, &TFMain::ActionSizeble, &TFMain::ActionSizebleExecute, &TOptions::Sizeble,
     TViewToggle::AfterSave,
     [](TFMain& f, bool) {
         // The sizing frame is a creation parameter: the native window is made anew.
         if (f.HandleAllocated())
             f.Perform(CM_RECREATEWND, 0, 0);
     }},
};

// The View menu's nine entries as the main menu, the tray popup and the system menu name them.
const TFMain::TViewItem TFMain::kViewItems[] = {
    {&TFMain::ActionShowToolBar, {"Toolbar1", "Toolbar2", "MenuItem2"}, {&TFMain::Toolbar1, &TFMain::Toolbar2, &TFMain::MenuItem2}},
    {&TFMain::ActionShowStatusBar, {"Statusbar1", "Statusbar2", "MenuItem3"}, {&TFMain::Statusbar1, &TFMain::Statusbar2, &TFMain::MenuItem3}},
    {&TFMain::ActionShowMenu, {"Menu1", "Menu2", "MenuItem4"}, {&TFMain::Menu1, &TFMain::Menu2, &TFMain::MenuItem4}},
    {&TFMain::ActionShowTitle, {"Title1", "Title2", "MenuItem5"}, {&TFMain::Title1, &TFMain::Title2, &TFMain::MenuItem5}},
    {&TFMain::ActionSizeble, {"Sizeble2", "Sizeble1", "MenuItem6"}, {&TFMain::Sizeble2, &TFMain::Sizeble1, &TFMain::MenuItem6}},
    {nullptr, {"N5", "N7", "MenuItem7"}, {&TFMain::N5, &TFMain::N7, &TFMain::MenuItem7}},
    {&TFMain::ActionShowInSystemTray, {"Showintray1", "Showintray2", "MenuItem8"}, {&TFMain::Showintray1, &TFMain::Showintray2, &TFMain::MenuItem8}},
    {&TFMain::ActionShowInTaskBar, {"Showintaskbar1", "Showintaskbar2", "MenuItem9"},
     {&TFMain::Showintaskbar1, &TFMain::Showintaskbar2, &TFMain::MenuItem9}},
    {&TFMain::ActionStayOnTop, {"Stayontop1", "Stayontop2", "MenuItem10"}, {&TFMain::Stayontop1, &TFMain::Stayontop2, &TFMain::MenuItem10}},
};

TFMain::TFMain(QObject* Owner) : TFAutoFill(Owner, QStringLiteral("FMain"))
{
    // 1. The components as designed, then the caption file.
    InitResources();
    CreateComponents();
    LoadCaptions();
    // 2. The settings.
    ApplyOptions(true);
    // 3. The grid fills the client area.
    FVDesktops = new TVDesktops(this);
    FVDesktops->FMenu = PMTrayIcon->QtMenu();
    FVDesktops->SetRefreshTimer(TimerRefresh);
    FVDesktops->SetAutoHideTimer(TimerAutoHide);
    FVDesktops->Hided = [this] { return FHided; };
    FVDesktops->RestoreFromHide = [this] { RestoreFromHide(); };
    // The dialogs are made after the grid is on the screen, not before: building them takes
    // about as long as the rest of the start. Posted, so the painted picture is sent first.
    FVDesktops->FirstPainted = [this] { QTimer::singleShot(0, this, [this] { TApplication::Guard([this] { CreateDialogs(); }); }); };
    connect(FVDesktops, &TVDesktops::StatusTextChanged, this, [this](const QString& text) { StatusBar->SetPanelText(0, text); });
    InsertControl(FVDesktops, alClient);
    FVDesktops->RefreshCurrentVDesktop();
    // 4. The window's system menu: X11 window managers draw their own and take no entries from
    // programs, so SystemMenu only keeps its command ids for MainWindowProc; all its commands
    // are in the main menu, the tray popup and the grid's popup as well.
    FSysMenu = SystemMenu;
    MainMenu->SetImages(ImageList);
    PMTrayIcon->SetImages(ImageList);
    // 5. The window procedure: system-menu commands first.
    FOldWindowProc = WindowProc;
    WindowProc = [this](TMessage& m) { MainWindowProc(m); };
    // The pointer entering the tool bar, the status bar or the menu bar enters the window as well,
    // so that the window does not hide under the pointer after leaving the grid for them.
    for (QWidget* part : {static_cast<QWidget*>(ToolBar), static_cast<QWidget*>(StatusBar), static_cast<QWidget*>(MenuBar())})
        if (part)
            part->installEventFilter(this);
}

TFMain::~TFMain()
{
    BeforeDestruction();
}

void TFMain::CreateComponents()
{
    SetCaption(QStringLiteral("Vexilon 3.0"));
    // Drawn once, at every size, for the window and for the image list.
    const QIcon programIcon = ProgramIcon();
    setWindowIcon(programIcon);
    SetBorderStyle(bsToolWindow);
    SetClientWidth(203);
    SetClientHeight(281);
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](QObject* s) { FormDestroy(s); };
    OnShow = [this](QObject* s) { FormShow(s); };

    ImageList = new TImageList(this, QStringLiteral("ImageList"));
    for (const char* file : kImages)
        ImageList->Add(file ? PngIcon(file) : programIcon);

    ActionList = new TActionList(this, QStringLiteral("ActionList"));
    ActionList->SetImages(ImageList);
    ActionShowOptions = NewAction("ActionShowOptions", "Options", 0, false, &TFMain::ActionShowOptionsExecute);
    ActionExit = NewAction("ActionExit", "Exit", 4, false, &TFMain::ActionExitExecute);
    ActionAbout = NewAction("ActionAbout", "About", 1, false, &TFMain::ActionAboutExecute);
    ActionOverview = NewAction("ActionOverview", "Overview", 2, false, &TFMain::ActionOverviewExecute);
    ActionOverview->SetShortCut(QKeySequence(Qt::Key_F1));
    ActionHomePage = NewAction("ActionHomePage", "Vexilon Home page", 3, false, &TFMain::ActionHomePageExecute);
    for (const TViewToggle& t : kViewToggles)
        this->*t.Action = NewAction(t.Name, t.Caption, -1, t.Checked, t.Handler);

    ToolBar = new TToolBar(this, QStringLiteral("ToolBar"));
    ToolBar->SetHeight(29);
    ToolBar->SetAlign(alTop);
    ToolBar->SetImages(ImageList);
    TBOptions = new TToolButton(ToolBar, QStringLiteral("TBOptions"));
    TBOptions->SetAction(ActionShowOptions);
    ToolButton1 = new TToolButton(ToolBar, QStringLiteral("ToolButton1"));
    ToolButton1->SetStyle(tbsSeparator);
    ToolButton1->SetWidth(8);
    ToolButton2 = new TToolButton(ToolBar, QStringLiteral("ToolButton2"));
    ToolButton2->SetAction(ActionOverview);

    StatusBar = new TStatusBar(this, QStringLiteral("StatusBar"));
    StatusBar->SetHeight(19);
    StatusBar->SetAlign(alBottom);
    StatusBar->SetSimplePanel(false);
    StatusBar->AddPanel(50);

    TimerRefresh = new TTimer(this);
    TimerRefresh->setObjectName(QStringLiteral("TimerRefresh"));
    TimerRefresh->SetInterval(300);
    BindTimer(TimerRefresh, &TFMain::TimerRefreshTimer);
    TimerAutoHide = new TTimer(this);
    TimerAutoHide->setObjectName(QStringLiteral("TimerAutoHide"));
    TimerAutoHide->SetEnabled(false);
    BindTimer(TimerAutoHide, &TFMain::TimerAutoHideTimer);
    TimerPredefined = new TTimer(this);
    TimerPredefined->setObjectName(QStringLiteral("TimerPredefined"));
    TimerPredefined->SetInterval(1000);
    BindTimer(TimerPredefined, &TFMain::TimerPredefinedTimer);
    TimerCorrectHided = new TTimer(this);
    TimerCorrectHided->setObjectName(QStringLiteral("TimerCorrectHided"));
    TimerCorrectHided->SetEnabled(false);
    TimerCorrectHided->SetInterval(1000);
    BindTimer(TimerCorrectHided, &TFMain::TimerCorrectHidedTimer);

    MainMenu = new TMainMenu(this, QStringLiteral("MainMenu"));
    NFile = NewItem("NFile", "File");
    MainMenu->Items()->Add(NFile);
    NOptions = NewItem("NOptions", ActionShowOptions);
    N3 = NewItem("N3", "-");
    NExit = NewItem("NExit", ActionExit);
    for (TMenuItem* item : {NOptions, N3, NExit})
        NFile->Add(item);
    NView = NewItem("NView", "View");
    MainMenu->Items()->Add(NView);
    AddViewItems(NView, 0);
    NHelp = NewItem("NHelp", "Help");
    MainMenu->Items()->Add(NHelp);
    NHomePage = NewItem("NHomePage", ActionHomePage);
    NOverview = NewItem("NOverview", ActionOverview);
    N1 = NewItem("N1", "-");
    NAbout = NewItem("NAbout", ActionAbout);
    for (TMenuItem* item : {NHomePage, NOverview, N1, NAbout})
        NHelp->Add(item);

    PMTrayIcon = new TPopupMenu(this, QStringLiteral("PMTrayIcon"));
    // Restore and its separator head the menu only while the window is minimised.
    NRestore = NewItem("NRestore", "Restore");
    NRestore->OnClick = [this](QObject*) { RestoreMinimized(); };
    N9 = NewItem("N9", "-");
    NRestore->SetVisible(false);
    N9->SetVisible(false);
    PMTrayIcon->Items()->Add(NRestore);
    PMTrayIcon->Items()->Add(N9);
    connect(PMTrayIcon->QtMenu(), &QMenu::aboutToShow, this, [this] {
        NRestore->SetVisible(isMinimized());
        N9->SetVisible(isMinimized());
    });
    NView1 = NewItem("NView1", "View");
    PMTrayIcon->Items()->Add(NView1);
    AddViewItems(NView1, 1);
    NOptions2 = NewItem("NOptions2", ActionShowOptions);
    N6 = NewItem("N6", "-");
    PMTrayIcon->Items()->Add(NOptions2);
    PMTrayIcon->Items()->Add(N6);
    NHelp1 = NewItem("NHelp1", "Help");
    PMTrayIcon->Items()->Add(NHelp1);
    NVexilonHomepage1 = NewItem("NVexilonHomepage1", ActionHomePage);
    Overview1 = NewItem("Overview1", ActionOverview);
    N8 = NewItem("N8", "-");
    About1 = NewItem("About1", ActionAbout);
    for (TMenuItem* item : {NVexilonHomepage1, Overview1, N8, About1})
        NHelp1->Add(item);
    N4 = NewItem("N4", "-");
    Exit2 = NewItem("Exit2", ActionExit);
    PMTrayIcon->Items()->Add(N4);
    PMTrayIcon->Items()->Add(Exit2);

    SystemMenu = new TPopupMenu(this, QStringLiteral("SystemMenu"));
    NSysView = NewItem("NSysView", "View");
    SystemMenu->Items()->Add(NSysView);
    AddViewItems(NSysView, 2);
    MenuItem11 = NewItem("MenuItem11", ActionShowOptions);
    MenuItem12 = NewItem("MenuItem12", "-");
    SystemMenu->Items()->Add(MenuItem11);
    SystemMenu->Items()->Add(MenuItem12);
    NSysHelp = NewItem("NSysHelp", "Help");
    SystemMenu->Items()->Add(NSysHelp);
    MenuItem14 = NewItem("MenuItem14", ActionHomePage);
    MenuItem15 = NewItem("MenuItem15", ActionOverview);
    MenuItem17 = NewItem("MenuItem17", "-");
    MenuItem18 = NewItem("MenuItem18", ActionAbout);
    for (TMenuItem* item : {MenuItem14, MenuItem15, MenuItem17, MenuItem18})
        NSysHelp->Add(item);

    TrayIcon = new TTrayIcon(this, QStringLiteral("TrayIcon"));
    TrayIcon->SetHint(QStringLiteral("Vexilon"));
    TrayIcon->SetIcons(ImageList);
    TrayIcon->SetIconIndex(1);
    TrayIcon->SetPopupMenu(PMTrayIcon);
    TrayIcon->SetPopupMenuOn(imRightClickUp);
    TrayIcon->SetRestoreOn(imNone);
    TrayIcon->SetHide(true);
    TrayIcon->OnClick = [this](QObject* s) { TrayIconClick(s); };
    // The designed Visible True: shown (or not) by FormShow, which swallows a failure.

    SetMenu(MainMenu);
}

TAction* TFMain::NewAction(const char* name, const char* caption, int image, bool checked, void (TFMain::*handler)(QObject*))
{
    auto* action = new TAction(ActionList, QString::fromLatin1(name));
    action->SetCaption(QString::fromLatin1(caption));
    action->SetImageIndex(image);
    action->SetChecked(checked);
    action->OnExecute = [this, handler](QObject* sender) { (this->*handler)(sender); };
    return action;
}

TMenuItem* TFMain::NewItem(const char* name, TAction* action)
{
    auto* item = new TMenuItem(this, QString::fromLatin1(name));
    item->SetAction(action);
    return item;
}

TMenuItem* TFMain::NewItem(const char* name, const char* caption)
{
    auto* item = new TMenuItem(this, QString::fromLatin1(name));
    item->SetCaption(QString::fromLatin1(caption));
    return item;
}

void TFMain::AddViewItems(TMenuItem* parent, int menu)
{
    for (const TViewItem& row : kViewItems) {
        TMenuItem* item = row.Action ? NewItem(row.Names[menu], this->*row.Action) : NewItem(row.Names[menu], "-");
        this->*row.Items[menu] = item;
        parent->Add(item);
    }
}

void TFMain::BindTimer(TTimer* timer, void (TFMain::*handler)(QObject*))
{
    timer->OnTimer = [this, handler](QObject* sender) { TApplication::CallEvent([this, handler](QObject* s) { (this->*handler)(s); }, sender); };
}

void TFMain::ApplyOptions(bool WithBounds)
{
    TimerRefresh->SetInterval(Options->RefreshInterval);
    SetMenu(Options->ShowMenu ? MainMenu : nullptr);
    ActionShowMenu->SetChecked(Options->ShowMenu);
    if (Options->ShowTitle) {
        SetBorderStyle(bsSizeable);
        ActionShowTitle->SetChecked(true);
        ActionSizeble->SetEnabled(false);
        ActionSizeble->SetChecked(true);
    } else {
        SetBorderStyle(bsNone);
        ActionShowTitle->SetChecked(false);
        ActionSizeble->SetEnabled(true);
        ActionSizeble->SetChecked(Options->Sizeble);
    }
    SetFormStyle(Options->StayOnTop ? fsStayOnTop : fsNormal);
    ActionStayOnTop->SetChecked(Options->StayOnTop);
    ToolBar->SetVisible(Options->ShowToolBar);
    ActionShowToolBar->SetChecked(Options->ShowToolBar);
    StatusBar->SetVisible(Options->ShowStatusBar);
    ActionShowStatusBar->SetChecked(Options->ShowStatusBar);
    TimerAutoHide->SetEnabled(Options->AutoHideEnabled);
    TimerAutoHide->SetInterval(Options->HideDelay);
    if (WithBounds) {
        SetLeft(Options->Left);
        SetTop(Options->Top);
        SetWidth(Options->Width);
        SetHeight(Options->Height);
    }
    if (FHided)
        RestoreFromHide();
    if (Options->Predefined)
        TimerPredefinedTimer(this);
    // New settings (the unmovable windows, say) are taken in at the next refresh tick.
    FRefreshDue = true;
}

void TFMain::CreateParams(TCreateParams& Params)
{
    TFAutoFill::CreateParams(Params);
    // Without a title the window can still keep a sizing border.
    if (Options && !Options->ShowTitle && Options->Sizeble)
        Params.Style |= WS_THICKFRAME;
}

void TFMain::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_MOUSEENTER)
        CMMouseEnter(Message);
    else if (Message.Msg == CM_MOUSELEAVE)
        CMMouseLeave(Message);
    else
        TFAutoFill::Dispatch(Message);
}

void TFMain::CMMouseEnter(TMessage& Message)
{
    // The grid tells the main window's entry from its own by the code 0.
    const unsigned code = Message.Msg;
    Message.Msg = 0;
    if (FVDesktops)
        FVDesktops->CMMouseEnter(Message);
    Message.Msg = code;
}

void TFMain::CMMouseLeave(TMessage& Message)
{
    if (FVDesktops)
        FVDesktops->CMMouseLeave(Message);
}

bool TFMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && watched != this && watched != FVDesktops)
        TApplication::Guard([this] { Perform(CM_MOUSEENTER); });
    return TFAutoFill::eventFilter(watched, event);
}

void TFMain::MainWindowProc(TMessage& Message)
{
    if (Message.Msg == WM_SYSCOMMAND && FSysMenu) {
        if (TMenuItem* item = FSysMenu->FindItem(static_cast<int>(Message.WParam), fkCommand)) {
            item->Click();
            return;
        }
    }
    if (FOldWindowProc)
        FOldWindowProc(Message);
}

void TFMain::FormShow(QObject*)
{
    SetTaskBarButton(Options->ShowInTaskBar);
    ActionShowInTaskBar->SetChecked(Options->ShowInTaskBar);
    try {
        TrayIcon->SetVisible(Options->ShowInSystemTray);
    } catch (const std::exception&) {
        // A desktop without a notification area: the window works without the icon.
    }
    ActionShowInSystemTray->SetChecked(Options->ShowInSystemTray);
}

void TFMain::FormClose(QObject*, TCloseAction&)
{
    FVDesktops->RestoreHiddenWindows();
    if (FHided)
        RestoreFromHide();
    Options->Left = Left();
    Options->Width = Width();
    Options->Top = Top();
    Options->Height = Height();
    try {
        Options->Save();
    } catch (const std::exception& e) {
        // Every window is back on screen already; the error is shown and the program still ends.
        // When the session asked for the end, nobody may be there to click a box away, and a
        // box would hold up the log-out: the error goes to standard error.
        if (FEndForSession)
            std::cerr << "vexilon: " << e.what() << "\n";
        else
            Application->ShowException(e);
    }
}

void TFMain::CloseForSession()
{
    FEndForSession = true;
    Close();
}

void TFMain::SaveForLostDisplay()
{
    // Nothing may be asked of the window system here: the geometry and frame last seen stand.
    const QRect outer = LastKnownOuterRect();
    Options->Left = FHided ? FLeftBeforeHide : outer.left();
    Options->Top = FHided ? FTopBeforeHide : outer.top();
    Options->Width = outer.width();
    Options->Height = outer.height();
    try {
        Options->Save();
    } catch (const std::exception& e) {
        std::cerr << "vexilon: " << e.what() << "\n";
    }
}

void TFMain::FormDestroy(QObject*)
{
    delete Options;
    Options = nullptr;
}

void TFMain::CreateDialogs()
{
    if (!Application)
        return;
    if (!FOptions)
        Application->CreateForm(FOptions);
    if (!FAbout)
        Application->CreateForm(FAbout);
    if (!FListOfRealWindows)
        Application->CreateForm(FListOfRealWindows);
}

void TFMain::ActionShowOptionsExecute(QObject*)
{
    CreateDialogs();
    FOptions->VDesktops = FVDesktops;
    FOptions->ApplyToMainWindow = [this] {
        ApplyOptions(false);
        update();
    };
    if (FOptions->isVisible())
        FOptions->BringToFront();
    else
        FOptions->ShowModal();
}

void TFMain::ActionExitExecute(QObject*)
{
    Close();
}

void TFMain::ActionAboutExecute(QObject*)
{
    CreateDialogs();
    FAbout->ShowModal();
}

void TFMain::ActionOverviewExecute(QObject*)
{
    Application->HelpContext(1);
}

void TFMain::ActionHomePageExecute(QObject*)
{
    CreateDialogs();
    FAbout->LVexilonURLClick(FAbout->LVexilonURL);
}

void TFMain::ActionShowToolBarExecute(QObject*)
{
    ToggleView(&TFMain::ActionShowToolBar);
}

void TFMain::ActionShowStatusBarExecute(QObject*)
{
    ToggleView(&TFMain::ActionShowStatusBar);
}

void TFMain::ActionShowMenuExecute(QObject*)
{
    ToggleView(&TFMain::ActionShowMenu);
}

void TFMain::ActionShowTitleExecute(QObject*)
{
    ToggleView(&TFMain::ActionShowTitle);
}

void TFMain::ActionShowInSystemTrayExecute(QObject*)
{
    ToggleView(&TFMain::ActionShowInSystemTray);
}

void TFMain::ActionShowInTaskBarExecute(QObject*)
{
    ToggleView(&TFMain::ActionShowInTaskBar);
}

void TFMain::ActionStayOnTopExecute(QObject*)
{
    ToggleView(&TFMain::ActionStayOnTop);
}

void TFMain::ActionSizebleExecute(QObject*)
{
    ToggleView(&TFMain::ActionSizeble);
}

void TFMain::ToggleView(TAction* TFMain::*action)
{
    const auto t = std::find_if(std::begin(kViewToggles), std::end(kViewToggles), [action](const TViewToggle& v) { return v.Action == action; });
    TAction* a = this->*action;
    a->SetChecked(!a->Checked());
    const bool on = a->Checked();
    if (t->When == TViewToggle::BeforeWrite)
        t->Apply(*this, on);
    Options->*t->Field = on;
    if (t->When == TViewToggle::AfterWrite)
        t->Apply(*this, on);
    Options->Save();
    if (t->When == TViewToggle::AfterSave)
        t->Apply(*this, on);
}

void TFMain::TrayIconClick(QObject*)
{
    if (FHided)
        RestoreFromHide();
    RestoreMinimized();
}

void TFMain::RestoreMinimized()
{
    // Un-minimising gives the task-bar button back when the tray icon took it (TTrayIcon).
    if (!isMinimized())
        return;
    showNormal();
    raise();
    activateWindow();
}

void TFMain::TimerRefreshTimer(QObject*)
{
    // The refresh works only when the window system tells of a change, new settings came or the
    // grid waits for the window manager; the grid is then painted only when what it shows
    // changed. Without any of these nothing the grid shows can have changed (its own changes,
    // a switch, a drag, the focus, repaint it themselves), and the tick does nothing.
    const std::uint64_t changes = WS().Changes();
    if (changes == FRefreshedAt && !FRefreshDue && !FVDesktops->RefreshWaiting())
        return;
    FRefreshedAt = changes;
    FRefreshDue = false;
    FVDesktops->RefreshCurrentVDesktop();
    FVDesktops->UpdateIfChanged();
}

int TFMain::TaskBarHeight()
{
    const HWND tray = WS().FindWindowA("Shell_TrayWnd", "");
    if (!tray)
        return 0;
    TRect r;
    WS().GetWindowRect(tray, &r);
    return r.Bottom - r.Top;
}

void TFMain::TimerPredefinedTimer(QObject* Sender)
{
    if (!Options->Predefined || FHided)
        return;
    WindowSystem& ws = WS();
    // The timer's tick: the screen, the panel and this window are where they were when the
    // window system tells of no change since the last placement, and so is the place.
    const std::uint64_t changes = ws.Changes();
    if (Sender == TimerPredefined && changes == FPlacedAt)
        return;
    FPlacedAt = changes;
    const int DL = ws.GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int DT = ws.GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int DW = ws.GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int DH = ws.GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int T = TaskBarHeight();
    const int W = Width();
    const int H = Height();
    switch (Options->KindPredefined) {
    case 0:
        SetLeft(DL + (DW - W) / 2);
        SetTop(DT);
        break;
    case 1:
        SetLeft(DL + DW - W);
        SetTop(DT);
        break;
    case 2:
        SetLeft(DL + DW - W);
        SetTop(DT + (DH - H - T) / 2);
        break;
    case 3:
        SetLeft(DL + DW - W);
        SetTop(DT + DH - H - T);
        break;
    case 4:
        SetLeft(DL + (DW - W) / 2);
        SetTop(DT + DH - H - T);
        break;
    case 5:
        SetLeft(DL);
        SetTop(DT + DH - H - T);
        break;
    case 6:
        SetLeft(DL);
        SetTop(DT + (DH - H - T) / 2);
        break;
    case 7:
        SetLeft(DL);
        SetTop(DT);
        break;
    default:
        break;
    }
}

void TFMain::TimerAutoHideTimer(QObject*)
{
    HideToBound();
}

void TFMain::HideToBound()
{
    TimerCorrectHided->SetEnabled(true);
    FLeftBeforeHide = Left();
    FTopBeforeHide = Top();
    TimerCorrectHidedTimer(this);
    TimerAutoHide->SetEnabled(false);
    FHided = true;
}

void TFMain::TimerCorrectHidedTimer(QObject*)
{
    WindowSystem& ws = WS();
    // The strip's width comes from the settings unchecked: the sums are made in 64 bits and held
    // to the screen's coordinate range.
    const std::int64_t V = Options->VisibleWhenHide;
    switch (Options->Bound) {
    case 0:
        SetLeft(ClampCoordinate(std::int64_t{ws.GetSystemMetrics(SM_XVIRTUALSCREEN)} - Width() + V));
        break;
    case 1:
        SetTop(ClampCoordinate(std::int64_t{ws.GetSystemMetrics(SM_YVIRTUALSCREEN)} - Height() + V));
        break;
    case 2:
        SetLeft(ClampCoordinate(std::int64_t{ws.GetSystemMetrics(SM_CXSCREEN)} - V));
        break;
    case 3:
        SetTop(ClampCoordinate(std::int64_t{ws.GetSystemMetrics(SM_CYVIRTUALSCREEN)} - V));
        break;
    default:
        break;
    }
}

void TFMain::ShowInFront(std::uint32_t time)
{
    if (FHided)
        RestoreFromHide();
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        Show();
    BringToFront();
    // Asked as a pager asks, which window managers grant even to a window that did not have the focus.
    if (HandleAllocated())
        TX11Window::Activate(winId(), time);
}

void TFMain::RestoreFromHide()
{
    TimerCorrectHided->SetEnabled(false);
    SetLeft(FLeftBeforeHide);
    SetTop(FTopBeforeHide);
    FHided = false;
}
