#pragma once
// A set of pages with tabs; its child controls are its pages (TTabSheet).

#include "toolkit/WinControl.h"

class QTabWidget;
class TTabSheet;

class TPageControl : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
    Q_PROPERTY(int PageCount READ PageCount)

public:
    TPageControl(TWinControl* parent, const QString& name);

    // Number of pages.
    int PageCount() const;
    // The page at index.
    TTabSheet* Pages(int index) const;
    // The page shown, or null.
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // Shows a page's caption on its tab again.
    void UpdateTab(TTabSheet* page);

    void InsertControl(QWidget* control, TAlign align = alNone) override;
    void RemoveControl(QWidget* control) override;

    // Runs after the user changed the page.
    TNotifyEvent OnChange;

protected:
    void AdoptWidget(QWidget* control) override;

private:
    QTabWidget* FTabs;
};
