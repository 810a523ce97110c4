/*
 * Keeps a page's caption in step with its tab, by asking the page control to refresh the tab
 * whenever the caption changes.
 */
#include "toolkit/TabSheet.h"

#include "toolkit/PageControl.h"

TTabSheet::TTabSheet(TPageControl* pages, const QString& name) : TWinControl(nullptr, name)
{
    // Set before SetParent, so the page already has its text when it joins the page control.
    FCaption = name;
    SetParent(pages);
}

TPageControl* TTabSheet::PageControl() const
{
    return qobject_cast<TPageControl*>(Parent());
}

void TTabSheet::SetCaption(const QString& value)
{
    FCaption = value;
    if (TPageControl* pages = PageControl())
        pages->UpdateTab(this);
}
