#pragma once
// One page of a page control; its caption is the tab's text.

#include "toolkit/WinControl.h"

class TPageControl;

class TTabSheet : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    // Creates a page at the end of pages.
    TTabSheet(TPageControl* pages, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    // The page control the page belongs to.
    TPageControl* PageControl() const;

private:
    QString FCaption;
};
