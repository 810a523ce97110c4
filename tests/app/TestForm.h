/*
 * Builds a ready component tree in the form's constructor and exposes the components as public
 * fields, so a test can reach them without a lookup. The first argument of a component's
 * constructor is its owner, so creation must run from the outside in: Panel1 before Panel2, Panel2
 * before Label2.
 */
#pragma once
// A small form with nested containers and the kinds of components caption files address.

#include "app/autofill/FOAutoFill.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Label.h"
#include "toolkit/MenuItem.h"
#include "toolkit/PageControl.h"
#include "toolkit/Panel.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/TabSheet.h"

class TFTest : public TFAutoFill {
    Q_OBJECT

public:
    explicit TFTest(QObject* owner = nullptr) : TFAutoFill(owner, QStringLiteral("FTest"))
    {
        SetCaption(QStringLiteral("Test form"));
        Label1 = new TLabel(this, QStringLiteral("Label1"));
        Label1->SetCaption(QStringLiteral("First"));
        Panel1 = new TPanel(this, QStringLiteral("Panel1"));
        Panel1->SetCaption(QStringLiteral("Outer"));
        // Owned by Panel1 and not by the form, so Label2 lies at the end of the chain FTest,
        // Panel1, Panel2, Label2.
        Panel2 = new TPanel(Panel1, QStringLiteral("Panel2"));
        Panel2->SetCaption(QStringLiteral("Inner"));
        Label2 = new TLabel(Panel2, QStringLiteral("Label2"));
        Label2->SetCaption(QStringLiteral("Deep"));
        Button1 = new TButton(Panel1, QStringLiteral("Button1"));
        Button1->SetCaption(QStringLiteral("Press"));
        Pages = new TPageControl(this, QStringLiteral("Pages"));
        Page1 = new TTabSheet(Pages, QStringLiteral("Page1"));
        Page1->SetCaption(QStringLiteral("One"));
        Edit1 = new TEdit(Page1, QStringLiteral("Edit1"));
        Edit1->SetText(QStringLiteral("typed"));
        // The empty name leaves this label with a caption but no name to find it by.
        Unnamed = new TLabel(this, QString());
        Unnamed->SetCaption(QStringLiteral("no name"));
        Actions = new TActionList(this, QStringLiteral("Actions"));
        Action1 = new TAction(Actions, QStringLiteral("Action1"));
        Action1->SetCaption(QStringLiteral("Act"));
        Popup = new TPopupMenu(this, QStringLiteral("Popup"));
        Item1 = new TMenuItem(this, QStringLiteral("Item1"));
        // Item1 gets no caption of its own here; it is linked to Action1, which must exist by now.
        Item1->SetAction(Action1);
        Popup->Items()->Add(Item1);
    }

    // These have no initialisers, so a pointer is unset until the constructor reaches its line.
    TLabel* Label1;
    TPanel* Panel1;
    TPanel* Panel2;
    TLabel* Label2;
    TButton* Button1;
    TPageControl* Pages;
    TTabSheet* Page1;
    TEdit* Edit1;
    TLabel* Unnamed;
    TActionList* Actions;
    TAction* Action1;
    TPopupMenu* Popup;
    TMenuItem* Item1;
};
