#pragma once
// A status bar: a row of panels, each with a width and a text; the last one takes the rest.

#include "toolkit/WinControl.h"

#include <vector>

// One panel of a status bar.
struct TStatusPanel {
    QString Text;
    int Width = 50;
};

class TStatusBar : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(bool SimplePanel READ SimplePanel WRITE SetSimplePanel)
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)

public:
    TStatusBar(TWinControl* parent, const QString& name);

    // Whether one text fills the whole bar instead of the panels.
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool value);
    // The text shown with SimplePanel.
    QString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& value);

    // Appends a panel of this width and returns its index.
    int AddPanel(int width);
    // Number of panels.
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    // The text of panel index ("" for a panel that does not exist).
    QString PanelText(int index) const;
    // Sets the text of panel index (nothing for a panel that does not exist).
    void SetPanelText(int index, const QString& text);
    // The rectangle panel index covers.
    QRect PanelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FSimplePanel = false;
    QString FSimpleText;
    std::vector<TStatusPanel> FPanels;
};
