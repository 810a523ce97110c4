/*
 * Keeps the pages as tabs of an inner QTabWidget, which alone holds their order and the current
 * index. AdoptWidget turns a page into a tab, and RemoveControl takes the tab out before the base
 * class handles the control. Changes made by code block the tab widget's signals so that they do
 * not run OnChange.
 */
#include "toolkit/PageControl.h"

#include "toolkit/Application.h"
#include "toolkit/TabSheet.h"

#include <QTabWidget>

TPageControl::TPageControl(TWinControl* parent, const QString& name) : TWinControl(parent, name)
{
    FTabs = new QTabWidget;
    SetInnerWidget(FTabs);
    SetBounds(Left(), Top(), 289, 193);
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int) { TApplication::CallEvent(OnChange, this); });
}

int TPageControl::PageCount() const
{
    return FTabs->count();
}

TTabSheet* TPageControl::Pages(int index) const
{
    // An index outside the tabs gives null, since both widget() and the cast pass null on.
    return qobject_cast<TTabSheet*>(FTabs->widget(index));
}

TTabSheet* TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet*>(FTabs->currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    const QSignalBlocker block(FTabs);
    FTabs->setCurrentWidget(page);
}

int TPageControl::ActivePageIndex() const
{
    return FTabs->currentIndex();
}

void TPageControl::SetActivePageIndex(int index)
{
    const QSignalBlocker block(FTabs);
    FTabs->setCurrentIndex(index);
}

void TPageControl::UpdateTab(TTabSheet* page)
{
    // A page that has no tab gives -1 and is skipped.
    const int i = FTabs->indexOf(page);
    if (i >= 0)
        FTabs->setTabText(i, page->Caption());
}

void TPageControl::AdoptWidget(QWidget* control)
{
    if (auto* page = qobject_cast<TTabSheet*>(control)) {
        // The first tab added becomes current by itself, which would otherwise signal a change.
        const QSignalBlocker block(FTabs);
        FTabs->addTab(page, page->Caption());
        return;
    }
    TWinControl::AdoptWidget(control);
}

void TPageControl::InsertControl(QWidget* control, TAlign align)
{
    // The base insert goes first so that the loop has the last word on visibility.
    TWinControl::InsertControl(control, align);
    // The tab widget shows only the current page.
    for (int i = 0; i < FTabs->count(); ++i)
        FTabs->widget(i)->setVisible(i == FTabs->currentIndex());
}

void TPageControl::RemoveControl(QWidget* control)
{
    const int i = FTabs->indexOf(control);
    if (i >= 0) {
        // Removing the current tab selects another one. The page itself survives removeTab, so the
        // base class still receives a live control.
        const QSignalBlocker block(FTabs);
        FTabs->removeTab(i);
    }
    TWinControl::RemoveControl(control);
}
