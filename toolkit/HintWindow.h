#pragma once
// A small tooltip-like window that shows plain text on a coloured background.
//
// It never takes the focus and is transparent to the mouse: it lies right under the pointer,
// and presses, releases and moves go through it to the window below (on X11 its input shape
// is empty). Text is drawn as plain characters, line by line; markup is never interpreted.

#include "toolkit/QtCanvas.h"
#include "winsys/WinTypes.h"

#include <QString>
#include <QWidget>

#include <string>

class THintWindow : public QWidget {
    Q_OBJECT

public:
    // Creates the hidden hint window, owned by owner (destroyed with it), in the hint font.
    explicit THintWindow(QWidget* owner);
    ~THintWindow() override;

    // Sets the background colour (a colour value, system colours included).
    void SetColor(TColor color);
    // The background colour value.
    TColor Color() const { return FColor; }
    // The canvas on which hint texts are measured, in the hint font.
    TCanvas& Canvas() { return FCanvas; }
    // Places the window on the screen rectangle rect (moved back onto the desktop where it would
    // run past an edge) and shows text, whose lines end in "\r\n".
    void ActivateHint(const TRect& rect, const std::string& text);
    // The text shown, as given to ActivateHint.
    const QString& Text() const { return FText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TQtCanvas FCanvas;
    TColor FColor = clInfoBk;
    QString FText;
};
