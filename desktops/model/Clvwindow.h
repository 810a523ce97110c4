#pragma once
// One foreign top-level window as a virtual desktop tracks it.

#include "winsys/Canvas.h"
#include "winsys/WinTypes.h"

#include <cstddef>
#include <string>

// The most of a window's title or class name the rules read: what a 1024-byte buffer holds.
constexpr std::size_t kWindowTextBytes = 1023;

class TVWindow {
public:
    // Tracks the window with this handle; both texts start empty.
    explicit TVWindow(HWND handle) : FHandle(handle) {}

    // The tracked window's handle.
    HWND Handle() const { return FHandle; }
    // The window's outer rectangle now; all zeros for a window that is gone.
    TRect GetRect() const;
    // The outer rectangle scaled, each coordinate truncated toward zero.
    TRect GetScaledRect(double ScaleX, double ScaleY) const;
    // Draws the miniature: the scaled rectangle shifted by (DX, DY), outlined and filled in the settings' colours.
    void Draw(TCanvas& Canvas, int DX, int DY, double ScaleX, double ScaleY) const;
    // True when (X, Y) lies in the shifted scaled rectangle (left/top inclusive, right/bottom exclusive).
    bool PtInMiniature(int DX, int DY, double ScaleX, double ScaleY, int X, int Y) const;
    // Reads the whole title now (up to a zero byte in it), keeps a copy and returns it.
    std::string GetTitle();
    // Reads the class name now (at most kWindowTextBytes bytes), keeps a copy and returns it.
    std::string GetWindowClassName();
    // Takes the window off the screen.
    void Hide();
    // Shows the window again without activating it.
    void Show();

private:
    HWND FHandle;
    std::string FTitle;
    std::string FClassName;
};
