#pragma once
// The window picker: the real top-level windows with their titles and classes, from the
// topmost down, filtered by visibility, with a prefix lookup in each column.

#include "app/autofill/FOAutoFill.h"
#include "winsys/WinTypes.h"

class TBitBtn;
class TButton;
class TEdit;
class TLabel;
class TPanel;
class TRadioButton;
class TStringGrid;

class TFListOfRealWindows : public TFAutoFill {
    Q_OBJECT

public:
    // Builds the picker with its designed controls, then applies the caption file.
    explicit TFListOfRealWindows(QObject* Owner);
    // Clears FListOfRealWindows when it names this form.
    ~TFListOfRealWindows() override;

    TPanel* PFilter;
    TRadioButton* RBAllWindows;
    TRadioButton* RBVisibleWindows;
    TRadioButton* RBNonvisibleWindows;
    TStringGrid* SGUnmovableWindows;
    TPanel* PBottom;
    TEdit* ELookupTitle;
    TEdit* ELookupClass;
    TButton* BBRefresh;
    TBitBtn* BBOk;
    TBitBtn* BBCancel;
    TLabel* LWindowsTitles;
    TLabel* LWindowsClasses;

    // Lists the windows afresh.
    void FormShow(QObject* Sender);
    // A filter was chosen: lists the windows afresh.
    void RBAllWindowsClick(QObject* Sender);
    void BBRefreshClick(QObject* Sender);
    // Selects the first row whose title (class) begins with the lookup text.
    void ELookupTitleChange(QObject* Sender);
    void ELookupClassChange(QObject* Sender);

    // Applies the filter and writes one window's row.
    void AddWindowRow(HWND Window);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList();
    void Lookup(int column, const QString& text);
    // Puts each lookup field under its column.
    void PlaceLookupFields();
};

// The window picker of the run.
extern TFListOfRealWindows* FListOfRealWindows;
