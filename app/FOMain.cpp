#include "FOMain.h"

#include "FOAbout.h"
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

#include <QEvent>
#include <QIcon>
#include <QMenuBar>

TFMain* FMain = nullptr;

// The images live in the library's resources, which a static library has to register itself.
static void InitResources()
{
    Q_INIT_RESOURCE(vexilon);
}

namespace {

// The images of the commands, in image-list order: Options, About, Overview, Home page, Exit.
const char* const kImages[] = {":/vexilon/images/options.png", ":/vexilon/images/about.png", ":/vexilon/images/overview.png",
                               ":/vexilon/images/homepage.png", ":/vexilon/images/exit.png"};

QIcon ProgramIcon()
{
    QIcon icon;
    for (const char* file : {":/vexilon/images/vexilon-16.png", ":/vexilon/images/vexilon-32.png", ":/vexilon/images/vexilon-48.png"})
        icon.addFile(QString::fromLatin1(file));
    return icon;
}

}  // namespace

TFMain::TFMain(QObject* Owner) : TFAutoFill(Owner, QStringLiteral("FMain"))
{
    // 1. The components as designed, then the caption file.
    InitResources();
    CreateComponents();
    LoadCaptions();
    // 2. The settings.
    ApplyOptions(true);
    // 3.
    FHided = false;
    // 4. The grid fills the client area.
    FVDesktops = new TVDesktops(this);
    FVDesktops->FMenu = PMTrayIcon->QtMenu();
    FVDesktops->SetRefreshTimer(TimerRefresh);
    FVDesktops->SetAutoHideTimer(TimerAutoHide);
    FVDesktops->Hided = [this] { return FHided; };
    FVDesktops->RestoreFromHide = [this] { RestoreFromHide(); };
    connect(FVDesktops, &TVDesktops::StatusTextChanged, this, [this](const QString& text) { StatusBar->SetPanelText(0, text); });
    InsertControl(FVDesktops, alClient);
    FVDesktops->RefreshCurrentVDesktop();
    // 5. The window's system menu: X11 window managers draw their own and take no entries from
    // programs, so SystemMenu only keeps its command ids for MainWindowProc; all its commands
    // are in the main menu, the tray popup and the grid's popup as well.
    FSysMenu = SystemMenu;
    // 6.
    MainMenu->SetImages(ImageList);
    PMTrayIcon->SetImages(ImageList);
    // 7.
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
    setWindowIcon(ProgramIcon());
    SetBorderStyle(bsToolWindow);
    SetClientWidth(203);
    SetClientHeight(281);
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](QObject* s) { FormDestroy(s); };
    OnShow = [this](QObject* s) { FormShow(s); };

    ImageList = new TImageList(this, QStringLiteral("ImageList"));
    for (const char* file : kImages)
        ImageList->Add(QIcon(QString::fromLatin1(file)));

    ActionList = new TActionList(this, QStringLiteral("ActionList"));
    ActionList->SetImages(ImageList);
    ActionShowOptions = NewAction("ActionShowOptions", "Options", 0, false, &TFMain::ActionShowOptionsExecute);
    ActionExit = NewAction("ActionExit", "Exit", 4, false, &TFMain::ActionExitExecute);
    ActionAbout = NewAction("ActionAbout", "About", 1, false, &TFMain::ActionAboutExecute);
    ActionOverview = NewAction("ActionOverview", "Overview", 2, false, &TFMain::ActionOverviewExecute);
    ActionHomePage = NewAction("ActionHomePage", "Vexilon Home page", 3, false, &TFMain::ActionHomePageExecute);
    ActionShowToolBar = NewAction("ActionShowToolBar", "Tool bar", -1, true, &TFMain::ActionShowToolBarExecute);
    ActionShowStatusBar = NewAction("ActionShowStatusBar", "Status bar", -1, true, &TFMain::ActionShowStatusBarExecute);
    ActionShowMenu = NewAction("ActionShowMenu", "Menu", -1, true, &TFMain::ActionShowMenuExecute);
    ActionShowTitle = NewAction("ActionShowTitle", "Title", -1, true, &TFMain::ActionShowTitleExecute);
    ActionShowInSystemTray = NewAction("ActionShowInSystemTray", "Show in system tray", -1, true, &TFMain::ActionShowInSystemTrayExecute);
    ActionShowInTaskBar = NewAction("ActionShowInTaskBar", "Show in task bar", -1, true, &TFMain::ActionShowInTaskBarExecute);
    ActionStayOnTop = NewAction("ActionStayOnTop", "Stay on top", -1, true, &TFMain::ActionStayOnTopExecute);
    ActionSizeble = NewAction("ActionSizeble", "Sizeble", -1, false, &TFMain::ActionSizebleExecute);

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
    AddViewItems(NView, {"Toolbar1", "Statusbar1", "Menu1", "Title1", "Sizeble2", "N5", "Showintray1", "Showintaskbar1", "Stayontop1"});
    Toolbar1 = NView->Items(0);
    Statusbar1 = NView->Items(1);
    Menu1 = NView->Items(2);
    Title1 = NView->Items(3);
    Sizeble2 = NView->Items(4);
    N5 = NView->Items(5);
    Showintray1 = NView->Items(6);
    Showintaskbar1 = NView->Items(7);
    Stayontop1 = NView->Items(8);
    NHelp = NewItem("NHelp", "Help");
    MainMenu->Items()->Add(NHelp);
    NHomePage = NewItem("NHomePage", ActionHomePage);
    NOverview = NewItem("NOverview", ActionOverview);
    N1 = NewItem("N1", "-");
    NAbout = NewItem("NAbout", ActionAbout);
    for (TMenuItem* item : {NHomePage, NOverview, N1, NAbout})
        NHelp->Add(item);

    PMTrayIcon = new TPopupMenu(this, QStringLiteral("PMTrayIcon"));
    NView1 = NewItem("NView1", "View");
    PMTrayIcon->Items()->Add(NView1);
    AddViewItems(NView1, {"Toolbar2", "Statusbar2", "Menu2", "Title2", "Sizeble1", "N7", "Showintray2", "Showintaskbar2", "Stayontop2"});
    Toolbar2 = NView1->Items(0);
    Statusbar2 = NView1->Items(1);
    Menu2 = NView1->Items(2);
    Title2 = NView1->Items(3);
    Sizeble1 = NView1->Items(4);
    N7 = NView1->Items(5);
    Showintray2 = NView1->Items(6);
    Showintaskbar2 = NView1->Items(7);
    Stayontop2 = NView1->Items(8);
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
    AddViewItems(NSysView, {"MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5", "MenuItem6", "MenuItem7", "MenuItem8", "MenuItem9",
                            "MenuItem10"});
    MenuItem2 = NSysView->Items(0);
    MenuItem3 = NSysView->Items(1);
    MenuItem4 = NSysView->Items(2);
    MenuItem5 = NSysView->Items(3);
    MenuItem6 = NSysView->Items(4);
    MenuItem7 = NSysView->Items(5);
    MenuItem8 = NSysView->Items(6);
    MenuItem9 = NSysView->Items(7);
    MenuItem10 = NSysView->Items(8);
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

void TFMain::AddViewItems(TMenuItem* parent, const std::vector<const char*>& names)
{
    // Tool bar, status bar, menu, title, sizeable, a separator, tray, task bar, stay on top.
    TAction* const actions[] = {ActionShowToolBar, ActionShowStatusBar, ActionShowMenu, ActionShowTitle, ActionSizeble,
                                nullptr, ActionShowInSystemTray, ActionShowInTaskBar, ActionStayOnTop};
    for (std::size_t i = 0; i < names.size(); ++i)
        parent->Add(actions[i] ? NewItem(names[i], actions[i]) : NewItem(names[i], "-"));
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
        Application->ShowException(e);
    }
}

void TFMain::FormDestroy(QObject*)
{
    delete Options;
    Options = nullptr;
}

void TFMain::ActionShowOptionsExecute(QObject*)
{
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
    FAbout->ShowModal();
}

void TFMain::ActionOverviewExecute(QObject*)
{
    Application->HelpContext(1);
}

void TFMain::ActionHomePageExecute(QObject*)
{
    FAbout->LVexilonURLClick(FAbout->LVexilonURL);
}

void TFMain::ActionShowToolBarExecute(QObject*)
{
    ActionShowToolBar->SetChecked(!ActionShowToolBar->Checked());
    ToolBar->SetVisible(ActionShowToolBar->Checked());
    Options->ShowToolBar = ActionShowToolBar->Checked();
    Options->Save();
}

void TFMain::ActionShowStatusBarExecute(QObject*)
{
    ActionShowStatusBar->SetChecked(!ActionShowStatusBar->Checked());
    StatusBar->SetVisible(ActionShowStatusBar->Checked());
    Options->ShowStatusBar = ActionShowStatusBar->Checked();
    Options->Save();
}

void TFMain::ActionShowMenuExecute(QObject*)
{
    ActionShowMenu->SetChecked(!ActionShowMenu->Checked());
    Options->ShowMenu = ActionShowMenu->Checked();
    SetMenu(Options->ShowMenu ? MainMenu : nullptr);
    Options->Save();
}

void TFMain::ActionShowTitleExecute(QObject*)
{
    ActionShowTitle->SetChecked(!ActionShowTitle->Checked());
    const bool title = ActionShowTitle->Checked();
    ActionSizeble->SetEnabled(!title);
    ActionSizeble->SetChecked(title ? true : Options->Sizeble);
    Options->ShowTitle = title;
    SetBorderStyle(title ? bsSizeable : bsNone);
    Options->Save();
}

void TFMain::ActionShowInSystemTrayExecute(QObject*)
{
    ActionShowInSystemTray->SetChecked(!ActionShowInSystemTray->Checked());
    Options->ShowInSystemTray = ActionShowInSystemTray->Checked();
    TrayIcon->SetVisible(Options->ShowInSystemTray);
    Options->Save();
}

void TFMain::ActionShowInTaskBarExecute(QObject*)
{
    ActionShowInTaskBar->SetChecked(!ActionShowInTaskBar->Checked());
    Options->ShowInTaskBar = ActionShowInTaskBar->Checked();
    SetTaskBarButton(Options->ShowInTaskBar);
    Options->Save();
}

void TFMain::ActionStayOnTopExecute(QObject*)
{
    ActionStayOnTop->SetChecked(!ActionStayOnTop->Checked());
    Options->StayOnTop = ActionStayOnTop->Checked();
    SetFormStyle(Options->StayOnTop ? fsStayOnTop : fsNormal);
    Options->Save();
}

void TFMain::ActionSizebleExecute(QObject*)
{
    ActionSizeble->SetChecked(!ActionSizeble->Checked());
    Options->Sizeble = ActionSizeble->Checked();
    Options->Save();
    if (HandleAllocated())
        Perform(CM_RECREATEWND, 0, 0);
}

void TFMain::TrayIconClick(QObject*)
{
    if (FHided)
        RestoreFromHide();
}

void TFMain::TimerRefreshTimer(QObject*)
{
    FVDesktops->RefreshCurrentVDesktop();
    FVDesktops->update();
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

void TFMain::TimerPredefinedTimer(QObject*)
{
    if (!Options->Predefined || FHided)
        return;
    WindowSystem& ws = WS();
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
    const int V = Options->VisibleWhenHide;
    switch (Options->Bound) {
    case 0:
        SetLeft(ws.GetSystemMetrics(SM_XVIRTUALSCREEN) - Width() + V);
        break;
    case 1:
        SetTop(ws.GetSystemMetrics(SM_YVIRTUALSCREEN) - Height() + V);
        break;
    case 2:
        SetLeft(ws.GetSystemMetrics(SM_CXSCREEN) - V);
        break;
    case 3:
        SetTop(ws.GetSystemMetrics(SM_CYVIRTUALSCREEN) - V);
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
