#include "desktops/model/Clvwindow.h"

#include "winsys/WindowSystem.h"
#include "settings/Cloptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

TRect TVWindow::GetRect() const
{
    TRect r;
    if (!WS().GetWindowRect(FHandle, &r))
        r = TRect{};
    return r;
}

TRect TVWindow::GetScaledRect(double ScaleX, double ScaleY) const
{
    const TRect r = GetRect();
    auto scale = [](std::int32_t v, double s) {
        const double p = std::trunc(static_cast<double>(v) * s);
        // Out-of-range or undefined products (a zero screen size) must not reach the integer cast.
        if (!(p == p))
            return std::int32_t{0};
        return static_cast<std::int32_t>(std::clamp(p, -2147483648.0, 2147483647.0));
    };
    return TRect{scale(r.Left, ScaleX), scale(r.Top, ScaleY), scale(r.Right, ScaleX), scale(r.Bottom, ScaleY)};
}

void TVWindow::Draw(TCanvas& Canvas, int DX, int DY, double ScaleX, double ScaleY) const
{
    const TRect r = GetScaledRect(ScaleX, ScaleY);
    Canvas.SetPenColor(Options->VWindowRectangle);
    Canvas.SetBrushColor(Options->VWindowBackground);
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
    const int length = WS().GetWindowTextLengthA(FHandle);
    if (length <= 0) {
        FTitle.clear();
        return FTitle;
    }
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = WS().GetWindowTextA(FHandle, buffer.data(), length + 1);
    FTitle.assign(buffer.data(), static_cast<std::size_t>(std::max(0, std::min(copied, length))));
    // The text ends at its terminating zero.
    FTitle.resize(std::strlen(FTitle.c_str()));
    return FTitle;
}

std::string TVWindow::GetWindowClassName()
{
    char buffer[1024] = {};
    const int copied = WS().GetClassNameA(FHandle, buffer, sizeof buffer);
    FClassName.assign(buffer, static_cast<std::size_t>(std::max(0, std::min(copied, 1023))));
    FClassName.resize(std::strlen(FClassName.c_str()));
    return FClassName;
}

void TVWindow::Hide()
{
    WS().ShowWindow(FHandle, SW_HIDE);
}

void TVWindow::Show()
{
    WS().ShowWindow(FHandle, SW_SHOWNA);
}
