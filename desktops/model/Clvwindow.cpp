/*
 * Wraps a window handle and asks the window system anew for each rectangle, title and class name,
 * so an entry never goes stale in place or size. Drawing and hit testing both start from
 * GetScaledRect and thus truncate coordinates alike. Hide and Show act on the real window and
 * leave the entry as it is.
 */
#include "desktops/model/Clvwindow.h"

#include "winsys/WindowSystem.h"
#include "settings/Cloptions.h"

#include <algorithm>
#include <cmath>

TRect TVWindow::GetRect() const
{
    return WS().Rect(FHandle).value_or(TRect{});
}

TRect TVWindow::GetScaledRect(double ScaleX, double ScaleY) const
{
    const TRect r = GetRect();
    auto scale = [](std::int32_t v, double s) {
        // With a scale of 0.05, 1919 becomes 95.95 and then 95.
        const double p = std::trunc(static_cast<double>(v) * s);
        // Out-of-range or undefined products (a zero screen size) must not reach the integer cast.
        if (!(p == p))
            return std::int32_t{0};
        // Clamping comes before the cast because converting a double outside the integer's range
        // is undefined behaviour.
        return static_cast<std::int32_t>(std::clamp(p, -2147483648.0, 2147483647.0));
    };
    return TRect{scale(r.Left, ScaleX), scale(r.Top, ScaleY), scale(r.Right, ScaleX), scale(r.Bottom, ScaleY)};
}

void TVWindow::Draw(TCanvas& Canvas, int DX, int DY, double ScaleX, double ScaleY) const
{
    const TRect r = GetScaledRect(ScaleX, ScaleY);
    Canvas.SetPenColor(Options->VWindowRectangle);
    Canvas.SetBrushColor(Options->VWindowBackground);
    // The shift is added after truncation, so at one scale a window's miniature has the same size
    // in every cell.
    Canvas.Rectangle(r.Left + DX, r.Top + DY, r.Right + DX, r.Bottom + DY);
}

bool TVWindow::PtInMiniature(int DX, int DY, double ScaleX, double ScaleY, int X, int Y) const
{
    TRect r = GetScaledRect(ScaleX, ScaleY);
    r.Left += DX;
    r.Right += DX;
    r.Top += DY;
    r.Bottom += DY;
    return r.Contains(X, Y);
}

std::string TVWindow::GetTitle()
{
    const std::string title = WS().Title(FHandle);
    FTitle = BufferedText(title, title.size());
    return FTitle;
}

std::string TVWindow::GetWindowClassName()
{
    const std::string className = WS().ClassName(FHandle);
    // The cut is the same as in IsWindowMovable, so this is the class text the unmovable items are
    // compared with.
    FClassName = BufferedText(className, kWindowTextBytes);
    return FClassName;
}

void TVWindow::Hide()
{
    WS().ShowWindow(FHandle, SW_HIDE);
}

void TVWindow::Show()
{
    // SW_SHOWNA keeps the active window as it is, so showing a whole list does not pass the
    // activation from window to window.
    WS().ShowWindow(FHandle, SW_SHOWNA);
}
