#pragma once
// A button of a tool bar: an image (and caption), a separator, or a button with a drop-down menu.

#include "toolkit/Control.h"

class QToolButton;
class TAction;
class TPopupMenu;
class TToolBar;

class TToolButton : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(Forms::TToolButtonStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)

public:
    // Creates a button at the end of bar.
    TToolButton(TToolBar* bar, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetText() const override { return FCaption; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    // The action the button shows and runs, or null.
    TAction* Action() const { return FAction; }
    void SetAction(TAction* action);
    // The menu a press opens below the button, or null.
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* menu) { FDropdownMenu = menu; }

    // Runs the button: pops up its drop-down menu, or runs its action or OnClick.
    void Click();
    // The width the caption needs beside the image.
    int CaptionWidth() const;

private:
    void UpdateButton();
    void TakeFromAction();
    TToolBar* Bar() const;

    QToolButton* FButton;
    QString FCaption;
    int FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
    bool FDown = false;
    TAction* FAction = nullptr;
    TPopupMenu* FDropdownMenu = nullptr;
};
