#pragma once
// The Options dialog, where the user edits the settings: six pages whose controls are filled
// from the settings at every showing and copied back, in a fixed order, by OK and Apply.

#include "app/autofill/FOAutoFill.h"
#include "winsys/WinTypes.h"

#include <functional>

class TBitBtn;
class TButton;
class TCheckBox;
class TColorDialog;
class TCSpinEdit;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSpeedButton;
class TStringGrid;
class TTabSheet;
class TToolBar;
class TToolButton;
class TVDesktops;

class TFOptions : public TFAutoFill {
    Q_OBJECT

public:
    // Builds the dialog with its designed controls, then applies the caption file.
    explicit TFOptions(QObject* Owner);
    // Clears FOptions when it names this form.
    ~TFOptions() override;

    TLabel* LDimChangeText;
    TLabel* LDimChangeCaption;
    TPageControl* PageControl;
    TTabSheet* TSCommonInterface;
    TGroupBox* GBDimension;
    TLabel* LColumnCount;
    TCSpinEdit* CSECols;
    TLabel* LRowCount;
    TCSpinEdit* CSERows;
    TCheckBox* CBMouseInvert;
    TLabel* LIntervalRefresh;
    TCSpinEdit* CSETimeoutRefresh;
    TLabel* LIntervalRefreshMSec;
    TCheckBox* CBAutoStart;
    TTabSheet* TSUnmovableWindows;
    TLabel* LListOfUnmovableWindows;
    TStringGrid* SGUnmovableWindows;
    TToolBar* ToolBar1;
    TToolButton* TBAddWindow;
    TToolButton* ToolButton3;
    TToolButton* TBRemoveWindow;
    TToolButton* ToolButton4;
    TToolButton* TBEditWindow;
    TLabel* LWindowsTitles;
    TLabel* LWindowsClasses;
    TTabSheet* TSColors;
    TCheckBox* CB3DVDesktop;
    TGroupBox* GBVirtualDesktopBackground;
    TPanel* PVirtualDesktopBackground;
    TButton* BVirtualDesktopBackgroundChange;
    TGroupBox* GBVirtualWindowBackground;
    TPanel* PVirtualWindowBackground;
    TButton* BVirtualWindowBackgroundChange;
    TGroupBox* GBVirtualWindowRectangle;
    TPanel* PVirtualWindowRectangle;
    TButton* BVirtualWindowRectangleChange;
    TGroupBox* GBActiveDesktopRectagle;
    TPanel* PActiveDesktopRectagle;
    TButton* BActiveDesktopRectagleChange;
    TGroupBox* GBNonActiveDesktopRectagle;
    TPanel* PNonActiveDesktopRectagle;
    TButton* BNonActiveDesktopRectagleChange;
    TTabSheet* TSHints;
    TCheckBox* CBHintsEnabled;
    TLabel* LHintsDelay;
    TCSpinEdit* CSEHintsDelay;
    TLabel* LHintsDelayMSec;
    TGroupBox* GBHintsColors;
    TGroupBox* GBColorHintVDesktop;
    TPanel* PColorHintVDesktop;
    TButton* BColorHintVDesktopChange;
    TGroupBox* GBColorHintVWindow;
    TPanel* PColorHintVWindow;
    TButton* BColorHintVWindowChange;
    TTabSheet* TSPosition;
    TRadioButton* RBPositionCustom;
    TRadioButton* RBPositionPredefined;
    TPanel* PDesktop;
    TPanel* PTaskBar;
    TPanel* PStart;
    TSpeedButton* SB_N;
    TSpeedButton* SB_NE;
    TSpeedButton* SB_E;
    TSpeedButton* SB_SE;
    TSpeedButton* SB_S;
    TSpeedButton* SB_SW;
    TSpeedButton* SB_W;
    TSpeedButton* SB_NW;
    TTabSheet* TSAutoHide;
    TCheckBox* CBAutoHideEnabled;
    TGroupBox* GBAutoHideOptions;
    TLabel* LHideDelay;
    TCSpinEdit* CSEHideDelay;
    TLabel* LHideOverSec;
    TLabel* LVisibleOnHide;
    TCSpinEdit* CSEVisibleWhenHide;
    TLabel* LVisibleOnHidePixs;
    TLabel* LKindHide;
    TPanel* PDesktop2;
    TPanel* PTaskBar2;
    TPanel* PStart2;
    TSpeedButton* SB_Left;
    TSpeedButton* SB_Top;
    TSpeedButton* SB_Right;
    TSpeedButton* SB_Buttom;
    TPanel* Panel1;
    TBitBtn* BBOk;
    TBitBtn* BBCancel;
    TButton* BBApply;
    TPopupMenu* PopupMenu1;
    TMenuItem* NSelectFromList;
    TMenuItem* NEnterCustom;
    TColorDialog* ColorDialog;

    // The main window's desktop grid, rebuilt when the dimension changes (set by the main window).
    TVDesktops* VDesktops = nullptr;
    // Applies the saved settings to the main window and repaints it (set by the main window).
    std::function<void()> ApplyToMainWindow;

    // Headings of the unmovable-windows grid, then every control from the settings.
    void FormShow(QObject* Sender);
    // Ends grid editing; OK closes only when the controls could be applied.
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void FormClose(QObject* Sender, TCloseAction& Action);
    // Applies the controls; the dialog stays open.
    void BBApplyClick(QObject* Sender);
    // Takes line breaks out of a spin edit's text.
    void CSERowsChange(QObject* Sender);
    // The hint delay is edited only while hints are on.
    void CBHintsEnabledClick(QObject* Sender);
    // The non-active frame colour is edited only for the flat drawing.
    void CB3DVDesktopClick(QObject* Sender);
    void BVirtualDesktopBackgroundChangeClick(QObject* Sender);
    void BVirtualWindowBackgroundChangeClick(QObject* Sender);
    void BVirtualWindowRectangleChangeClick(QObject* Sender);
    void BActiveDesktopRectagleChangeClick(QObject* Sender);
    void BNonActiveDesktopRectagleChangeClick(QObject* Sender);
    void BColorHintVDesktopChangeClick(QObject* Sender);
    void BColorHintVWindowChangeClick(QObject* Sender);

    // The unmovable-windows page: the grid's cell change, its focus entry and exit.
    void SGUnmovableWindowsSelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    void SGUnmovableWindowsExit(QObject* Sender);
    // Appends a row and opens the editor on its title.
    void NEnterCustomClick(QObject* Sender);
    // Opens the editor on the current row's title.
    void TBEditWindowClick(QObject* Sender);
    // Appends the window picked in the window picker.
    void NSelectFromListClick(QObject* Sender);
    // Removes the current row.
    void TBRemoveWindowClick(QObject* Sender);

private:
    void CreateComponents();
    void CreateCommonInterfacePage();
    void CreateUnmovableWindowsPage();
    void CreateColorsPage();
    void CreateHintsPage();
    void CreatePositionPage();
    void CreateAutoHidePage();
    TCSpinEdit* NewSpinEdit(TWinControl* parent, const char* name, int left, int top, int min, int max, int step);
    // A group with a colour swatch and its "Change" button.
    void NewSwatch(TWinControl* parent, const char* group, const char* caption, const char* swatch, const char* button, int left,
                   int top, TGroupBox*& box, TPanel*& panel, TButton*& change, void (TFOptions::*handler)(QObject*));
    // A miniature screen with its task-bar strip and start panel.
    TPanel* NewScreen(TWinControl* parent, const char* name, const char* bar, const char* start, QRect bounds, TPanel*& taskBar,
                      TPanel*& startPanel);

    // Settings to controls, every showing.
    void OptionsToControls();
    // Controls to settings and their application; false when the user kept the dialog open at
    // the dimension question (then nothing changed).
    bool ControlsToOptions();
    // Runs the colour chooser from Color; the chosen colour, or Color when cancelled.
    TColor SelectColor(TColor Color);
    // The swatch gets the colour chosen from its own.
    void ChangeSwatch(TPanel* swatch);

    // The unmovable-windows list into the grid, and back.
    void UnmovableWindowsToGrid();
    void GridToUnmovableWindows();
    // "Remove window" and "Edit window" work on the current row when it is an entry.
    void UpdateEntryButtons();

    // Whether the program starts at login, and making it so or not; errors are swallowed.
    bool StartAtLoginPresent();
    void SetStartAtLogin(bool on);
};

// The Options dialog of the run.
extern TFOptions* FOptions;
