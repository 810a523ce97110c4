#pragma once
// Basic value types shared by the desktop logic and every window-system backend.

#include <cstdint>
#include <functional>

// An opaque handle of a top-level window, compared by value; 0 is "none".
// On X11 it holds the client window's id.
struct HWND {
    std::uint64_t id = 0;

    constexpr HWND() = default;
    constexpr explicit HWND(std::uint64_t v) : id(v) {}
    constexpr explicit operator bool() const { return id != 0; }
    friend constexpr bool operator==(HWND, HWND) = default;
};

template <>
struct std::hash<HWND> {
    std::size_t operator()(HWND h) const noexcept { return std::hash<std::uint64_t>()(h.id); }
};

using BOOL = int;
using LPARAM = std::intptr_t;
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif

// A rectangle in pixels: Left and Top inclusive, Right and Bottom exclusive.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    constexpr std::int32_t Width() const { return Right - Left; }
    constexpr std::int32_t Height() const { return Bottom - Top; }
    // True when (X, Y) lies inside: Left <= X < Right and Top <= Y < Bottom.
    constexpr bool Contains(int X, int Y) const { return Left <= X && X < Right && Top <= Y && Y < Bottom; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// A 32-bit colour: 0x00BBGGRR, or a negative system colour (0x80000000 | index).
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

// The modifier keys and mouse buttons held during a mouse event, as a set of flags.
using TShiftState = unsigned;
enum TShiftStateElement : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
