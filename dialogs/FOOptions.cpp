// The Options dialog: its six pages, the transfer of the settings to the controls and back,
// the dimension question, the colour swatches and the unmovable-windows page.

#include "FOOptions.h"

#include "FOListOfRealWindows.h"
#include "StartupShortcut.h"

#include "desktops/grid/CLVDesktops.h"
#include "settings/Cloptions.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ColorDialog.h"
#include "toolkit/Colors.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Label.h"
#include "toolkit/MenuItem.h"
#include "toolkit/PageControl.h"
#include "toolkit/Panel.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/RadioButton.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/StringGrid.h"
#include "toolkit/TabSheet.h"
#include "toolkit/ToolBar.h"
#include "toolkit/ToolButton.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

// Builds the settings dialog in code and moves values between the global Options object and the
// controls. Each showing loads the controls from Options, so edits that were not applied are
// dropped at the next one. OK, through the close query, and Apply both run ControlsToOptions,
// which may first ask about a changed dimension, then writes Options, saves it and calls the main
// window's hook. Until then colours live in the swatch panels and unmovable windows in the grid
// rows. The two button tables tie toggle buttons to stored numbers in both directions.
TFOptions* FOptions = nullptr;

namespace {

// The light blue of the miniature screens.
constexpr TColor kScreenColor = 0xF0CAA6;

// A button of one of the two sets and the setting's value it stands for.
struct TKindButton {
    // A pointer to member, not to a button, so the tables can be constant and exist before any
    // dialog does; it is resolved with this->* on the dialog in use.
    TSpeedButton* TFOptions::*Button;
    // Stored in Options as an 8-bit number, so changing a value here changes what settings already
    // saved mean.
    int Value;
    int Dx;  // the direction the arrow points, -1, 0 or 1
    int Dy;
};

// The predefined positions in the order they are tested on apply (N, NE, ..., NW).
const TKindButton kPositionButtons[] = {
    {&TFOptions::SB_N, 0, 0, -1},  {&TFOptions::SB_NE, 1, 1, -1}, {&TFOptions::SB_E, 2, 1, 0},   {&TFOptions::SB_SE, 3, 1, 1},
    {&TFOptions::SB_S, 4, 0, 1},   {&TFOptions::SB_SW, 5, -1, 1}, {&TFOptions::SB_W, 6, -1, 0}, {&TFOptions::SB_NW, 7, -1, -1},
};

// The auto-hide edges in the order they are tested on apply.
const TKindButton kBoundButtons[] = {
    {&TFOptions::SB_Right, 2, 1, 0},
    {&TFOptions::SB_Top, 1, 0, -1},
    {&TFOptions::SB_Left, 0, -1, 0},
    {&TFOptions::SB_Buttom, 3, 0, 1},
};

// An arrow pointing in the direction (dx, dy), drawn for a toggle button.
QPixmap ArrowGlyph(int dx, int dy)
{
    // The origin is moved to the centre of the 16 by 16 picture, (8, 8), so the rotation below
    // turns the arrow about its middle and all directions stay centred.
    constexpr int kSize = 16;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kSize / 2.0, kSize / 2.0);
    // Screen y grows downwards and positive angles turn clockwise, so the table's directions can
    // be used unchanged: (0, -1) gives -90 degrees and points up, (1, 1) gives 45 and points down
    // to the right.
    p.rotate(std::atan2(dy, dx) * 180.0 / M_PI);
    // Pointing right before the rotation: a shaft and a head.
    p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::FlatCap));
    // The shaft ends at x = 2 while the head starts at x = 1; the overlap of one unit leaves no
    // gap between them after rotation and smoothing.
    p.drawLine(QPointF(-6, 0), QPointF(2, 0));
    QPainterPath head;
    head.moveTo(7, 0);
    head.lineTo(1, -4.5);
    head.lineTo(1, 4.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(head);
    return pixmap;
}

// Sets only the position, not a size. Name and caption are read as Latin-1, so the literals passed
// in must stay within that set.
TLabel* NewLabel(TWinControl* parent, const char* name, const char* caption, int left, int top)
{
    auto* label = new TLabel(parent, QString::fromLatin1(name));
    label->SetCaption(QString::fromLatin1(caption));
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

TCheckBox* NewCheckBox(TWinControl* parent, const char* name, const char* caption, QRect bounds)
{
    auto* box = new TCheckBox(parent, QString::fromLatin1(name));
    box->SetCaption(QString::fromLatin1(caption));
    box->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return box;
}

TGroupBox* NewGroup(TWinControl* parent, const char* name, const char* caption, QRect bounds)
{
    auto* group = new TGroupBox(parent, QString::fromLatin1(name));
    group->SetCaption(QString::fromLatin1(caption));
    group->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    return group;
}

// The group number says which set a button belongs to: 1 for the eight positions, 2 for the four
// auto-hide edges. The caption is emptied so that only the arrow shows.
TSpeedButton* NewToggle(TWinControl* parent, const char* name, int group, int dx, int dy, int left, int top)
{
    auto* button = new TSpeedButton(parent, QString::fromLatin1(name));
    button->SetCaption(QString());
    button->SetGroupIndex(group);
    button->SetGlyph(QIcon(ArrowGlyph(dx, dy)));
    button->SetBounds(left, top, 23, 22);
    return button;
}

// Reads the stored bytes as UTF-8. GridToUnmovableWindows writes with toStdString, which is UTF-8
// too, so valid text survives the round trip through the grid.
QString GridText(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

TFOptions::~TFOptions()
{
    // The pointer is left alone when it names another dialog. Without the reset it would still
    // point to this one after its destruction.
    if (FOptions == this)
        FOptions = nullptr;
}

TFOptions::TFOptions(QObject* Owner) : TFAutoFill(Owner, QStringLiteral("FOptions"))
{
    // The controls with their built-in captions have to exist before LoadCaptions can work on
    // them.
    CreateComponents();
    LoadCaptions();
}

void TFOptions::CreateComponents()
{
    SetCaption(QStringLiteral("Options"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(580);
    SetClientHeight(330);
    OnShow = [this](QObject* s) { FormShow(s); };
    OnCloseQuery = [this](QObject* s, bool& can) { FormCloseQuery(s, can); };
    OnClose = [this](QObject* s, TCloseAction& a) { FormClose(s, a); };

    // This label and the next are never shown: they hold the text and the title of the dimension
    // question, and ControlsToOptions reads them from here.
    LDimChangeText = NewLabel(this, "LDimChangeText", "Dimension is changed! All hided windows will be restored! Restore old dimension?", 8, 8);
    LDimChangeText->SetVisible(false);
    LDimChangeCaption = NewLabel(this, "LDimChangeCaption", "Warning", 8, 24);
    LDimChangeCaption->SetVisible(false);

    Panel1 = new TPanel(this, QStringLiteral("Panel1"));
    Panel1->SetCaption(QString());
    Panel1->SetBevelOuter(bvNone);
    Panel1->SetHeight(41);
    InsertControl(Panel1, alBottom);
    PageControl = new TPageControl(this, QStringLiteral("PageControl"));
    InsertControl(PageControl, alClient);

    // Each page function parents its sheet to PageControl and fills its own member pointers, so
    // PageControl must exist by now, and FormShow may run only after all six have finished.
    CreateCommonInterfacePage();
    CreateUnmovableWindowsPage();
    CreateColorsPage();
    CreateHintsPage();
    CreatePositionPage();
    CreateAutoHidePage();
    PageControl->SetActivePageIndex(0);

    // OK and Cancel get no click handler: their kind supplies the modal result, and FormCloseQuery
    // applies the settings when that is mrOk. Apply has a handler because it must not close the
    // dialog.
    BBOk = new TBitBtn(Panel1, QStringLiteral("BBOk"));
    BBOk->SetKind(bkOK);
    BBOk->SetBounds(331, 8, 75, 25);
    BBCancel = new TBitBtn(Panel1, QStringLiteral("BBCancel"));
    BBCancel->SetKind(bkCancel);
    BBCancel->SetBounds(415, 8, 75, 25);
    BBApply = new TButton(Panel1, QStringLiteral("BBApply"));
    BBApply->SetCaption(QStringLiteral("Apply"));
    BBApply->SetBounds(499, 8, 75, 25);
    BBApply->OnClick = [this](QObject* s) { BBApplyClick(s); };

    // One chooser serves all the swatches; SelectColor gives it a new starting colour for each
    // use.
    ColorDialog = new TColorDialog(this, QStringLiteral("ColorDialog"));
    // The keyboard starts in the first field.
    CSECols->setFocus();
}

// Creates a number field that starts at its minimum. The limits are set before the value so that
// the value is judged against the right range.
TCSpinEdit* TFOptions::NewSpinEdit(TWinControl* parent, const char* name, int left, int top, int min, int max, int step)
{
    auto* spin = new TCSpinEdit(parent, QString::fromLatin1(name));
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetIncrement(step);
    spin->SetBounds(left, top, 65, 22);
    spin->SetValue(min);
    // Connected after the first SetValue, so setting up the field does not call the handler. All
    // spin edits share this handler, which finds its field through the sender.
    spin->OnChange = [this](QObject* s) { CSERowsChange(s); };
    return spin;
}

// Creates one colour setting and stores the new controls in the caller's members through the
// reference parameters. The swatch and the button are children of the group, so their positions
// are relative to it: the button ends at 104 + 73 = 177, which leaves 8 of the 185 pixels as a
// margin.
void TFOptions::NewSwatch(TWinControl* parent, const char* group, const char* caption, const char* swatch, const char* button, int left,
                          int top, TGroupBox*& box, TPanel*& panel, TButton*& change, void (TFOptions::*handler)(QObject*))
{
    box = NewGroup(parent, group, caption, QRect(left, top, 185, 49));
    panel = new TPanel(box, QString::fromLatin1(swatch));
    panel->SetCaption(QString());
    panel->SetBevelOuter(bvLowered);
    panel->SetBounds(8, 18, 89, 22);
    change = new TButton(box, QString::fromLatin1(button));
    change->SetCaption(QStringLiteral("Change"));
    change->SetBounds(104, 17, 73, 24);
    // The handler pointer is captured by value because the parameter is gone by the time the
    // button is clicked.
    change->OnClick = [this, handler](QObject* s) { (this->*handler)(s); };
}

// Used for both the position page and the auto-hide page; the task bar and start panel are handed
// back through references because each page keeps its own pair.
TPanel* TFOptions::NewScreen(TWinControl* parent, const char* name, const char* bar, const char* start, QRect bounds, TPanel*& taskBar,
                             TPanel*& startPanel)
{
    auto* screen = new TPanel(parent, QString::fromLatin1(name));
    screen->SetCaption(QStringLiteral("Desktop"));
    screen->SetBevelOuter(bvLowered);
    screen->SetColor(kScreenColor);
    screen->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    taskBar = new TPanel(screen, QString::fromLatin1(bar));
    taskBar->SetCaption(QString());
    // CreatePositionPage subtracts the same 13 to keep its lower buttons above this strip, so the
    // two numbers must change together.
    taskBar->SetHeight(13);
    screen->InsertControl(taskBar, alBottom);
    startPanel = new TPanel(taskBar, QString::fromLatin1(start));
    startPanel->SetCaption(QStringLiteral("Start"));
    startPanel->SetBounds(2, 2, 28, 9);
    // The start panel is only 9 pixels high, so its font is fixed at 7 pixels instead of following
    // the dialog's font.
    QFont tiny = startPanel->font();
    tiny.setPixelSize(7);
    startPanel->setFont(tiny);
    return screen;
}

void TFOptions::CreateCommonInterfacePage()
{
    TSCommonInterface = new TTabSheet(PageControl, QStringLiteral("TSCommonInterface"));
    TSCommonInterface->SetCaption(QStringLiteral("Common interface"));
    GBDimension = NewGroup(TSCommonInterface, "GBDimension", "Dimension", QRect(8, 8, 193, 81));
    LColumnCount = NewLabel(GBDimension, "LColumnCount", "Column count:", 12, 26);
    // Both counts start at 1, so the range offers no grid without columns or rows; the largest is
    // 20 by 20, or 400 desktops.
    CSECols = NewSpinEdit(GBDimension, "CSECols", 112, 22, 1, 20, 1);
    LRowCount = NewLabel(GBDimension, "LRowCount", "Row count:", 12, 54);
    CSERows = NewSpinEdit(GBDimension, "CSERows", 112, 50, 1, 20, 1);
    CBMouseInvert = NewCheckBox(TSCommonInterface, "CBMouseInvert", "Mouse invert", QRect(8, 104, 193, 17));
    LIntervalRefresh = NewLabel(TSCommonInterface, "LIntervalRefresh", "Interval refresh:", 8, 138);
    CSETimeoutRefresh = NewSpinEdit(TSCommonInterface, "CSETimeoutRefresh", 120, 134, 100, 5000, 100);
    LIntervalRefreshMSec = NewLabel(TSCommonInterface, "LIntervalRefreshMSec", "msec", 192, 138);
    // Unlike the other boxes this one mirrors the startup shortcut and not a field of Options.
    CBAutoStart = NewCheckBox(TSCommonInterface, "CBAutoStart", "Start Vexilon at login", QRect(8, 172, 240, 17));
}

void TFOptions::CreateUnmovableWindowsPage()
{
    TSUnmovableWindows = new TTabSheet(PageControl, QStringLiteral("TSUnmovableWindows"));
    TSUnmovableWindows->SetCaption(QStringLiteral("Unmovable windows"));
    LListOfUnmovableWindows = NewLabel(TSUnmovableWindows, "LListOfUnmovableWindows", "List of unmovable windows:", 8, 8);
    SGUnmovableWindows = new TStringGrid(TSUnmovableWindows, QStringLiteral("SGUnmovableWindows"));
    SGUnmovableWindows->SetBounds(8, 26, 560, 200);
    SGUnmovableWindows->SetColCount(2);
    SGUnmovableWindows->SetRowCount(2);
    // Row 0 holds the headings and entries start at row 1. The loops, the range tests and the row
    // count of entries plus one all depend on this.
    SGUnmovableWindows->SetFixedRows(1);
    SGUnmovableWindows->SetDefaultRowHeight(18);
    SGUnmovableWindows->SetColWidths(0, 164);
    SGUnmovableWindows->SetColWidths(1, 150);
    SGUnmovableWindows->SetRowSelect(true);
    SGUnmovableWindows->OnSelectCell = [this](QObject* s, int c, int r, bool& can) { SGUnmovableWindowsSelectCell(s, c, r, can); };
    // Entering the grid runs the same handler as leaving it: either way an edit in progress is
    // ended, and nothing happens when there is none.
    SGUnmovableWindows->OnEnter = [this](QObject* s) { SGUnmovableWindowsExit(s); };
    SGUnmovableWindows->OnExit = [this](QObject* s) { SGUnmovableWindowsExit(s); };

    // The menu is built before the tool bar because the "Add window" button takes it as its
    // drop-down. That button has no click handler: rows are added only through these two items.
    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    NSelectFromList = new TMenuItem(this, QStringLiteral("NSelectFromList"));
    NSelectFromList->SetCaption(QStringLiteral("Select from list..."));
    NSelectFromList->OnClick = [this](QObject* s) { NSelectFromListClick(s); };
    NEnterCustom = new TMenuItem(this, QStringLiteral("NEnterCustom"));
    NEnterCustom->SetCaption(QStringLiteral("Enter custom"));
    NEnterCustom->OnClick = [this](QObject* s) { NEnterCustomClick(s); };
    PopupMenu1->Items()->Add(NSelectFromList);
    PopupMenu1->Items()->Add(NEnterCustom);

    ToolBar1 = new TToolBar(TSUnmovableWindows, QStringLiteral("ToolBar1"));
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetBounds(8, 232, 560, 26);
    TBAddWindow = new TToolButton(ToolBar1, QStringLiteral("TBAddWindow"));
    TBAddWindow->SetCaption(QStringLiteral("Add window"));
    TBAddWindow->SetStyle(tbsDropDown);
    TBAddWindow->SetDropdownMenu(PopupMenu1);
    ToolButton3 = new TToolButton(ToolBar1, QStringLiteral("ToolButton3"));
    ToolButton3->SetStyle(tbsSeparator);
    TBRemoveWindow = new TToolButton(ToolBar1, QStringLiteral("TBRemoveWindow"));
    TBRemoveWindow->SetCaption(QStringLiteral("Remove window"));
    // Remove and edit start disabled; UpdateEntryButtons and the cell-selection handler enable
    // them once the row is an entry.
    TBRemoveWindow->SetEnabled(false);
    TBRemoveWindow->OnClick = [this](QObject* s) { TBRemoveWindowClick(s); };
    ToolButton4 = new TToolButton(ToolBar1, QStringLiteral("ToolButton4"));
    ToolButton4->SetStyle(tbsSeparator);
    TBEditWindow = new TToolButton(ToolBar1, QStringLiteral("TBEditWindow"));
    TBEditWindow->SetCaption(QStringLiteral("Edit window"));
    TBEditWindow->SetEnabled(false);
    TBEditWindow->OnClick = [this](QObject* s) { TBEditWindowClick(s); };
    // The widths are measured from the captions, so this must come after the captions are set and
    // before the bar is laid out again.
    for (TToolButton* b : {TBAddWindow, TBRemoveWindow, TBEditWindow})
        b->SetWidth(b->CaptionWidth());
    ToolBar1->Realign();

    // These two labels stay hidden and only hold the grid's column headings, which FormShow copies
    // into row 0.
    LWindowsTitles = NewLabel(TSUnmovableWindows, "LWindowsTitles", "Windows titles", 200, 8);
    LWindowsTitles->SetVisible(false);
    LWindowsClasses = NewLabel(TSUnmovableWindows, "LWindowsClasses", "Windows classes", 300, 8);
    LWindowsClasses->SetVisible(false);
}

void TFOptions::CreateColorsPage()
{
    TSColors = new TTabSheet(PageControl, QStringLiteral("TSColors"));
    TSColors->SetCaption(QStringLiteral("Colors"));
    CB3DVDesktop = NewCheckBox(TSColors, "CB3DVDesktop", "Virtual desktop is 3D", QRect(8, 8, 193, 17));
    CB3DVDesktop->OnClick = [this](QObject* s) { CB3DVDesktopClick(s); };
    NewSwatch(TSColors, "GBVirtualDesktopBackground", "Virtual desktop background", "PVirtualDesktopBackground",
              "BVirtualDesktopBackgroundChange", 8, 34, GBVirtualDesktopBackground, PVirtualDesktopBackground,
              BVirtualDesktopBackgroundChange, &TFOptions::BVirtualDesktopBackgroundChangeClick);
    NewSwatch(TSColors, "GBVirtualWindowBackground", "Virtual window background", "PVirtualWindowBackground",
              "BVirtualWindowBackgroundChange", 8, 90, GBVirtualWindowBackground, PVirtualWindowBackground, BVirtualWindowBackgroundChange,
              &TFOptions::BVirtualWindowBackgroundChangeClick);
    NewSwatch(TSColors, "GBVirtualWindowRectangle", "Virtual window rectangle", "PVirtualWindowRectangle", "BVirtualWindowRectangleChange",
              8, 146, GBVirtualWindowRectangle, PVirtualWindowRectangle, BVirtualWindowRectangleChange,
              &TFOptions::BVirtualWindowRectangleChangeClick);
    NewSwatch(TSColors, "GBActiveDesktopRectagle", "Active desktop rectagle", "PActiveDesktopRectagle", "BActiveDesktopRectagleChange",
              216, 34, GBActiveDesktopRectagle, PActiveDesktopRectagle, BActiveDesktopRectagleChange,
              &TFOptions::BActiveDesktopRectagleChangeClick);
    NewSwatch(TSColors, "GBNonActiveDesktopRectagle", "Nonactive desktop rectagle", "PNonActiveDesktopRectagle",
              "BNonActiveDesktopRectagleChange", 216, 90, GBNonActiveDesktopRectagle, PNonActiveDesktopRectagle,
              BNonActiveDesktopRectagleChange, &TFOptions::BNonActiveDesktopRectagleChangeClick);
}

void TFOptions::CreateHintsPage()
{
    TSHints = new TTabSheet(PageControl, QStringLiteral("TSHints"));
    TSHints->SetCaption(QStringLiteral("Hints"));
    CBHintsEnabled = NewCheckBox(TSHints, "CBHintsEnabled", "Hints enabled", QRect(8, 8, 193, 17));
    CBHintsEnabled->OnClick = [this](QObject* s) { CBHintsEnabledClick(s); };
    LHintsDelay = NewLabel(TSHints, "LHintsDelay", "Hints delay:", 8, 42);
    CSEHintsDelay = NewSpinEdit(TSHints, "CSEHintsDelay", 104, 38, 100, 5000, 100);
    LHintsDelayMSec = NewLabel(TSHints, "LHintsDelayMSec", "msec", 176, 42);
    // The two swatch groups inside are placed relative to this one: the second starts at 206 and
    // ends at 391, within the width of 401.
    GBHintsColors = NewGroup(TSHints, "GBHintsColors", "Colors", QRect(8, 76, 401, 73));
    NewSwatch(GBHintsColors, "GBColorHintVDesktop", "Virtual desktop hint", "PColorHintVDesktop", "BColorHintVDesktopChange", 8, 18,
              GBColorHintVDesktop, PColorHintVDesktop, BColorHintVDesktopChange, &TFOptions::BColorHintVDesktopChangeClick);
    NewSwatch(GBHintsColors, "GBColorHintVWindow", "Virtual window hint", "PColorHintVWindow", "BColorHintVWindowChange", 206, 18,
              GBColorHintVWindow, PColorHintVWindow, BColorHintVWindowChange, &TFOptions::BColorHintVWindowChangeClick);
}

void TFOptions::CreatePositionPage()
{
    TSPosition = new TTabSheet(PageControl, QStringLiteral("TSPosition"));
    TSPosition->SetCaption(QStringLiteral("Position"));
    RBPositionCustom = new TRadioButton(TSPosition, QStringLiteral("RBPositionCustom"));
    RBPositionCustom->SetCaption(QStringLiteral("Custom position"));
    RBPositionCustom->SetBounds(8, 8, 193, 17);
    RBPositionPredefined = new TRadioButton(TSPosition, QStringLiteral("RBPositionPredefined"));
    RBPositionPredefined->SetCaption(QStringLiteral("Predefined position"));
    RBPositionPredefined->SetBounds(8, 30, 193, 17);
    // The screen in miniature: the buttons at its corners and edge midpoints, above the task bar.
    PDesktop = NewScreen(TSPosition, "PDesktop", "PTaskBar", "PStart", QRect(120, 60, 185, 145), PTaskBar, PStart);
    // The largest left and top a button can have with a margin of 2: 185 - 2 - 23 = 160 across
    // and, above the 13-pixel task bar, 145 - 13 - 2 - 22 = 108 down. The side buttons sit at 108
    // / 2 + 1 = 55, halfway between 2 and 108.
    const int right = 185 - 2 - 23;
    const int bottom = 145 - 13 - 2 - 22;
    // Places, names and kPositionButtons are matched by index, so all three must keep the order N,
    // NE, E, SE, S, SW, W, NW. Reordering one alone would put a button in the wrong place or give
    // it the wrong name.
    const QPoint places[] = {{(185 - 23) / 2, 2}, {right, 2},     {right, bottom / 2 + 1}, {right, bottom},
                             {(185 - 23) / 2, bottom}, {2, bottom}, {2, bottom / 2 + 1},     {2, 2}};
    const char* const names[] = {"SB_N", "SB_NE", "SB_E", "SB_SE", "SB_S", "SB_SW", "SB_W", "SB_NW"};
    for (int i = 0; i < 8; ++i) {
        const TKindButton& k = kPositionButtons[i];
        this->*k.Button = NewToggle(PDesktop, names[i], 1, k.Dx, k.Dy, places[i].x(), places[i].y());
    }
    // A starting choice, so that one button is down even if the stored position matches none of
    // the table's values.
    SB_SE->SetDown(true);
}

void TFOptions::CreateAutoHidePage()
{
    TSAutoHide = new TTabSheet(PageControl, QStringLiteral("TSAutoHide"));
    TSAutoHide->SetCaption(QStringLiteral("Auto-hide"));
    CBAutoHideEnabled = NewCheckBox(TSAutoHide, "CBAutoHideEnabled", "Auto-hide enabled", QRect(8, 8, 193, 17));
    GBAutoHideOptions = NewGroup(TSAutoHide, "GBAutoHideOptions", "Auto-hide options", QRect(8, 32, 401, 222));
    LHideDelay = NewLabel(GBAutoHideOptions, "LHideDelay", "Hide delay:", 12, 26);
    // Edited in seconds, while the setting holds milliseconds; the two transfer methods convert.
    CSEHideDelay = NewSpinEdit(GBAutoHideOptions, "CSEHideDelay", 112, 22, 1, 120, 1);
    LHideOverSec = NewLabel(GBAutoHideOptions, "LHideOverSec", "sec", 184, 26);
    LVisibleOnHide = NewLabel(GBAutoHideOptions, "LVisibleOnHide", "Visible on hide:", 12, 54);
    CSEVisibleWhenHide = NewSpinEdit(GBAutoHideOptions, "CSEVisibleWhenHide", 112, 50, 4, 16, 1);
    LVisibleOnHidePixs = NewLabel(GBAutoHideOptions, "LVisibleOnHidePixs", "pixs", 184, 54);
    LKindHide = NewLabel(GBAutoHideOptions, "LKindHide", "Kind hide:", 12, 86);
    // The screen in miniature with the four edge buttons outside it.
    const QRect screen(150, 106, 121, 85);
    PDesktop2 = NewScreen(GBAutoHideOptions, "PDesktop2", "PTaskBar2", "PStart2", screen, PTaskBar2, PStart2);
    // Centres a 23 by 22 button on the screen's sides: midX is 150 + 98 / 2 = 199 and midY is 106
    // + 63 / 2 = 137, with the half dropped.
    const int midX = screen.left() + (screen.width() - 23) / 2;
    const int midY = screen.top() + (screen.height() - 22) / 2;
    SB_Top = NewToggle(GBAutoHideOptions, "SB_Top", 2, 0, -1, midX, screen.top() - 24);
    SB_Left = NewToggle(GBAutoHideOptions, "SB_Left", 2, -1, 0, screen.left() - 25, midY);
    // QRect::right() is the last column inside the rectangle, here 270, so adding 3 leaves two
    // free pixels. On the left, 150 - 25 + 23 = 148 leaves the same two; the top and bottom
    // buttons follow the same rule.
    SB_Right = NewToggle(GBAutoHideOptions, "SB_Right", 2, 1, 0, screen.right() + 3, midY);
    SB_Buttom = NewToggle(GBAutoHideOptions, "SB_Buttom", 2, 0, 1, midX, screen.bottom() + 3);
    SB_Right->SetDown(true);
}

void TFOptions::FormShow(QObject*)
{
    // Copied at each showing and not when the grid is built, so the headings use captions loaded
    // after that.
    SGUnmovableWindows->SetCells(0, 0, LWindowsTitles->Caption());
    SGUnmovableWindows->SetCells(1, 0, LWindowsClasses->Caption());
    OptionsToControls();
}

// Overwrites the controls with the stored settings. It writes nothing to Options, so it can be run
// again at any time to discard edits.
void TFOptions::OptionsToControls()
{
    CSECols->SetValue(Options->Cols);
    CSERows->SetValue(Options->Rows);
    CBMouseInvert->SetChecked(Options->MouseInvert);
    CSETimeoutRefresh->SetValue(Options->RefreshInterval);
    PVirtualDesktopBackground->SetColor(Options->VDesktopBackground);
    PVirtualWindowBackground->SetColor(Options->VWindowBackground);
    PVirtualWindowRectangle->SetColor(Options->VWindowRectangle);
    PNonActiveDesktopRectagle->SetColor(Options->NonActiveVDesktopRectagle);
    PActiveDesktopRectagle->SetColor(Options->ActiveVDesktopRectagle);
    // The setting is the opposite of the box: SimpleDraw means not 3D. ControlsToOptions inverts
    // it back.
    CB3DVDesktop->SetChecked(!Options->SimpleDraw);
    CBHintsEnabled->SetChecked(Options->HintsEnabled);
    CSEHintsDelay->SetValue(Options->HintsInterval);
    PColorHintVDesktop->SetColor(Options->ColorVDesktopHint);
    PColorHintVWindow->SetColor(Options->ColorVWindowHint);
    if (Options->Predefined)
        RBPositionPredefined->SetChecked(true);
    else
        RBPositionCustom->SetChecked(true);
    // Values in the table are unique, so at most one button is pressed. If the setting matches
    // none, for example 9, the button already down stays down, and that is the one an apply would
    // store. The edge buttons below work the same way.
    for (const TKindButton& k : kPositionButtons)
        if (k.Value == Options->KindPredefined)
            (this->*k.Button)->SetDown(true);
    CBAutoHideEnabled->SetChecked(Options->AutoHideEnabled);
    for (const TKindButton& k : kBoundButtons)
        if (k.Value == Options->Bound)
            (this->*k.Button)->SetDown(true);
    // Whole seconds only: 4500 milliseconds shows as 4, and applying that stores 4000.
    CSEHideDelay->SetValue(Options->HideDelay / 1000);
    CSEVisibleWhenHide->SetValue(Options->VisibleWhenHide);
    UnmovableWindowsToGrid();
    // Read from the startup shortcut itself, so the box shows the present state even if the
    // shortcut was changed outside this dialog.
    CBAutoStart->SetChecked(StartAtLoginPresent());
    // The enabling rules follow the loaded values also when a check box kept its state.
    CBHintsEnabledClick(CBHintsEnabled);
    CB3DVDesktopClick(CB3DVDesktop);
}

bool TFOptions::ControlsToOptions()
{
    // Comes before any setting is written, so that cancelling can leave everything as it was. A
    // change to either count is enough to ask.
    if (CSECols->Value() != Options->Cols || CSERows->Value() != Options->Rows) {
        switch (Application->MessageBox(LDimChangeText->Caption(), LDimChangeCaption->Caption(), MB_YESNOCANCEL | MB_ICONWARNING)) {
        // The question is whether to restore the old dimension, so Yes rejects the new one. With 3
        // by 3 stored and 4 by 3 entered, the fields go back to 3 by 3 and the remaining settings
        // are still applied.
        case IDYES:
            CSECols->SetValue(Options->Cols);
            CSERows->SetValue(Options->Rows);
            break;
        // No keeps the new dimension. It is put into Options first, so that it is already there
        // when the grid is rebuilt; with no grid attached it is only stored.
        case IDNO:
            Options->Cols = CSECols->Value();
            Options->Rows = CSERows->Value();
            if (VDesktops)
                VDesktops->Rebuild();
            break;
        // Cancel, and any result other than Yes or No, stops here. FormCloseQuery passes the false
        // on, and the dialog stays open.
        default:
            return false;
        }
    }
    // This setting goes through a method of Options while its neighbours are plain assignments;
    // keep the call when editing this block.
    Options->SetMouseInvert(CBMouseInvert->Checked());
    Options->RefreshInterval = CSETimeoutRefresh->Value();
    Options->VDesktopBackground = PVirtualDesktopBackground->Color();
    Options->VWindowBackground = PVirtualWindowBackground->Color();
    Options->VWindowRectangle = PVirtualWindowRectangle->Color();
    Options->NonActiveVDesktopRectagle = PNonActiveDesktopRectagle->Color();
    Options->ActiveVDesktopRectagle = PActiveDesktopRectagle->Color();
    Options->SimpleDraw = !CB3DVDesktop->Checked();
    Options->HintsEnabled = CBHintsEnabled->Checked();
    Options->HintsInterval = CSEHintsDelay->Value();
    Options->ColorVDesktopHint = PColorHintVDesktop->Color();
    Options->ColorVWindowHint = PColorHintVWindow->Color();
    Options->Predefined = RBPositionPredefined->Checked();
    // The first button found down decides; if none is, the stored value stays. This is done for a
    // custom position too, so the predefined choice is kept for a later switch back.
    for (const TKindButton& k : kPositionButtons)
        if ((this->*k.Button)->Down()) {
            Options->KindPredefined = static_cast<std::int8_t>(k.Value);
            break;
        }
    Options->AutoHideEnabled = CBAutoHideEnabled->Checked();
    for (const TKindButton& k : kBoundButtons)
        if ((this->*k.Button)->Down()) {
            Options->Bound = static_cast<std::int8_t>(k.Value);
            break;
        }
    // Back from seconds to milliseconds: 5 becomes 5000, and the field's upper limit of 120
    // becomes 120000.
    Options->HideDelay = CSEHideDelay->Value() * 1000;
    Options->VisibleWhenHide = CSEVisibleWhenHide->Value();
    GridToUnmovableWindows();
    SetStartAtLogin(CBAutoStart->Checked());
    // Saved once every field has been copied and before the main window is told, so the hook works
    // with settings that are complete and stored.
    Options->Save();
    // Calling an empty std::function throws, so the hook is skipped until the main window has set
    // it.
    if (ApplyToMainWindow)
        ApplyToMainWindow();
    return true;
}

void TFOptions::FormCloseQuery(QObject*, bool& CanClose)
{
    // Done for every way of closing and before the grid is read, so no editor is left open at the
    // next showing.
    SGUnmovableWindowsExit(SGUnmovableWindows);
    // With any other result CanClose keeps the value it came with and Options is not touched.
    if (ModalResult() == mrOk)
        CanClose = ControlsToOptions();
}

// Leaves the close action as it arrives. Applying belongs in FormCloseQuery, which can still
// refuse to close.
void TFOptions::FormClose(QObject*, TCloseAction&)
{
}

void TFOptions::BBApplyClick(QObject*)
{
    // The result is not needed: whether the settings were applied or the question was cancelled,
    // the dialog stays open.
    ControlsToOptions();
}

void TFOptions::CSERowsChange(QObject* Sender)
{
    // Gives null for a missing sender or one that is not a spin edit, and the call then does
    // nothing.
    auto* spin = qobject_cast<TCSpinEdit*>(Sender);
    if (!spin)
        return;
    QString text = spin->Text();
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // Writes back only when something was removed: "1", a line break and "2" become "12". If
    // SetText raises the change event again, the second pass finds no difference and stops, so
    // there is no endless recursion.
    if (text != spin->Text())
        spin->SetText(text);
}

// Disabling the field does not drop its value: ControlsToOptions still copies the delay while
// hints are off.
void TFOptions::CBHintsEnabledClick(QObject*)
{
    CSEHintsDelay->SetEnabled(CBHintsEnabled->Checked());
}

void TFOptions::CB3DVDesktopClick(QObject*)
{
    // The flat drawing is the unchecked state, hence the negation. The swatch keeps its colour
    // while disabled and is still stored on apply.
    GBNonActiveDesktopRectagle->SetEnabled(!CB3DVDesktop->Checked());
    BNonActiveDesktopRectagleChange->SetEnabled(!CB3DVDesktop->Checked());
}

TColor TFOptions::SelectColor(TColor Color)
{
    ColorDialog->SetColor(Color);
    ColorDialog->CustomColors.clear();
    // Offers the current colour as the single custom colour, written as a name and eight
    // upper-case hex digits: 0xF0CAA6 becomes ColorA=00F0CAA6. The cast to unsigned keeps a minus
    // sign out of the hex text, and the list is cleared first so that colours from earlier
    // swatches do not pile up.
    ColorDialog->CustomColors.append(QStringLiteral("ColorA=") +
                                     QStringLiteral("%1").arg(static_cast<quint32>(Color), 8, 16, QLatin1Char('0')).toUpper());
    return ColorDialog->Execute() ? ColorDialog->Color() : Color;
}

void TFOptions::ChangeSwatch(TPanel* swatch)
{
    // The panel's colour is the only place the choice is kept until an apply, so cancelling the
    // dialog leaves Options unchanged.
    swatch->SetColor(SelectColor(swatch->Color()));
}

void TFOptions::BVirtualDesktopBackgroundChangeClick(QObject*)
{
    ChangeSwatch(PVirtualDesktopBackground);
}

void TFOptions::BVirtualWindowBackgroundChangeClick(QObject*)
{
    ChangeSwatch(PVirtualWindowBackground);
}

void TFOptions::BVirtualWindowRectangleChangeClick(QObject*)
{
    ChangeSwatch(PVirtualWindowRectangle);
}

void TFOptions::BActiveDesktopRectagleChangeClick(QObject*)
{
    ChangeSwatch(PActiveDesktopRectagle);
}

void TFOptions::BNonActiveDesktopRectagleChangeClick(QObject*)
{
    ChangeSwatch(PNonActiveDesktopRectagle);
}

void TFOptions::BColorHintVDesktopChangeClick(QObject*)
{
    ChangeSwatch(PColorHintVDesktop);
}

void TFOptions::BColorHintVWindowChangeClick(QObject*)
{
    ChangeSwatch(PColorHintVWindow);
}

void TFOptions::UpdateEntryButtons()
{
    // Tests the grid's current row. With only the heading row present no row passes, and both
    // buttons are disabled.
    const int row = SGUnmovableWindows->Row();
    const bool entry = row >= 1 && row < SGUnmovableWindows->RowCount();
    TBRemoveWindow->SetEnabled(entry);
    TBEditWindow->SetEnabled(entry);
}

void TFOptions::UnmovableWindowsToGrid()
{
    // One row more than there are entries, for the headings: three entries need four rows, and an
    // empty list leaves the heading row alone.
    SGUnmovableWindows->SetRowCount(static_cast<int>(Options->UnmovableWindows->Count()) + 1);
    int row = 1;
    for (const TUnmovabeWindowsListItem* item : *Options->UnmovableWindows) {
        SGUnmovableWindows->SetCells(0, row, GridText(item->Title));
        SGUnmovableWindows->SetCells(1, row, GridText(item->Class));
        ++row;
    }
    // The row count has just changed, so the current row may have become an entry or stopped being
    // one.
    UpdateEntryButtons();
}

void TFOptions::GridToUnmovableWindows()
{
    // The list is rebuilt from the grid rather than compared with it, so added, edited, removed
    // and reordered rows need no separate handling.
    Options->ClearUnmovableWindows();
    for (int row = 1; row < SGUnmovableWindows->RowCount(); ++row) {
        // Text is taken exactly as typed, without trimming: a title of one space counts as text,
        // and such a row is stored.
        const QString title = SGUnmovableWindows->Cells(0, row);
        const QString cls = SGUnmovableWindows->Cells(1, row);
        // A row left with both cells empty would match every window and keep them all on
        // every desktop: it is dropped instead of stored.
        if (title.isEmpty() && cls.isEmpty())
            continue;
        Options->UnmovableWindows->Add(new TUnmovabeWindowsListItem(title.toStdString(), cls.toStdString()));
    }
}

void TFOptions::SGUnmovableWindowsSelectCell(QObject*, int, int ARow, bool& CanSelect)
{
    // Uses the row being moved to. The grid's own Row() still gives the old one at this point, so
    // UpdateEntryButtons would judge the wrong row.
    const bool entry = ARow >= 1 && ARow < SGUnmovableWindows->RowCount();
    TBRemoveWindow->SetEnabled(entry);
    TBEditWindow->SetEnabled(entry);
    // Only a move to another row ends the edit; moving between title and class in the same row
    // keeps it open.
    if (SGUnmovableWindows->Editing() && SGUnmovableWindows->EditorMode() && ARow != SGUnmovableWindows->Row())
        SGUnmovableWindowsExit(SGUnmovableWindows);
    CanSelect = true;
}

void TFOptions::SGUnmovableWindowsExit(QObject*)
{
    if (!SGUnmovableWindows->Editing())
        return;
    // Cleared first: should a later step bring control back here, the test above returns at once.
    // Row selection is the state outside editing, so it is switched on again together with this.
    SGUnmovableWindows->SetEditing(false);
    SGUnmovableWindows->SetRowSelect(true);
    SGUnmovableWindows->SetEditorMode(false);
}

void TFOptions::NEnterCustomClick(QObject*)
{
    TStringGrid* grid = SGUnmovableWindows;
    // With four rows the count becomes five, and the new entry is row 4, the last index.
    grid->SetRowCount(grid->RowCount() + 1);
    grid->SetEditing(true);
    grid->SetRowSelect(false);
    // The move to the new row is the command's own: it does not end editing.
    grid->SetEditorMode(false);
    const int row = grid->RowCount() - 1;
    grid->SetCurrentCell(0, row);
    // Both cells are blanked explicitly, so the entry starts empty even if the grid still held
    // text for that index.
    grid->SetCells(0, row, QString());
    grid->SetCells(1, row, QString());
    // Opened last, once the current cell is the new title cell. A row left blank here is dropped
    // by GridToUnmovableWindows.
    grid->SetEditorMode(true);
    UpdateEntryButtons();
}

void TFOptions::TBEditWindowClick(QObject*)
{
    TStringGrid* grid = SGUnmovableWindows;
    // The same range as in UpdateEntryButtons, tested again so that the heading row can never be
    // edited through this command.
    if (grid->Row() < 1 || grid->Row() >= grid->RowCount())
        return;
    // The column is set before the editor opens, so editing starts at the title whichever cell was
    // current.
    grid->SetCol(0);
    grid->SetRowSelect(false);
    grid->SetEditing(true);
    grid->SetEditorMode(true);
    grid->update();
}

void TFOptions::NSelectFromListClick(QObject*)
{
    // Without a picker, or when it is closed by anything but OK, the grid stays as it was.
    if (!FListOfRealWindows || FListOfRealWindows->ShowModal() != mrOk)
        return;
    // The picker's grid has the same member name as this dialog's own but is a different object.
    // Both use column 0 for the title and column 1 for the class, so the cells are copied straight
    // across.
    TStringGrid* picked = FListOfRealWindows->SGUnmovableWindows;
    const int from = picked->Row();
    TStringGrid* grid = SGUnmovableWindows;
    // The new row goes to the end without a comparison with existing ones, so picking the same
    // window twice gives two equal rows. The current row does not move.
    grid->SetRowCount(grid->RowCount() + 1);
    grid->SetCells(0, grid->RowCount() - 1, picked->Cells(0, from));
    grid->SetCells(1, grid->RowCount() - 1, picked->Cells(1, from));
    UpdateEntryButtons();
}

void TFOptions::TBRemoveWindowClick(QObject*)
{
    TStringGrid* grid = SGUnmovableWindows;
    const int r = grid->Row();
    if (r < 1 || r >= grid->RowCount())
        return;
    // Editing ends before the texts move up; otherwise the open editor would stand over a row
    // whose content changes beneath it.
    SGUnmovableWindowsExit(grid);
    // Closes the gap by copying each later row one up. With five rows and r = 2, row 3 goes to 2
    // and row 4 to 3, and then the leftover last row is cut off. For the last entry the loop does
    // not run at all.
    for (int row = r; row + 1 < grid->RowCount(); ++row) {
        grid->SetCells(0, row, grid->Cells(0, row + 1));
        grid->SetCells(1, row, grid->Cells(1, row + 1));
    }
    grid->SetRowCount(grid->RowCount() - 1);
    // The current row keeps its index, or is the new last one; the buttons follow it.
    UpdateEntryButtons();
}

bool TFOptions::StartAtLoginPresent()
{
    return StartupShortcutPresent();
}

// Acts on the startup shortcut directly, not through Options, so this choice takes effect on apply
// and is not among the values copied into Options.
void TFOptions::SetStartAtLogin(bool on)
{
    ApplyStartupShortcut(on);
}
