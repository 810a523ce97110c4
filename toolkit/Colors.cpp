#include "toolkit/Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <optional>

namespace {

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Every system-colour index mapped to the palette entry that plays its part in Qt.
// Index 25 is unused; it and every index past the end are unknown.
constexpr std::array<std::optional<PaletteEntry>, 31> kSystemColors = {{
    PaletteEntry{QPalette::Active, QPalette::Mid},              // 0 scroll bar groove
    PaletteEntry{QPalette::Active, QPalette::Dark},             // 1 desktop background
    PaletteEntry{QPalette::Active, QPalette::Highlight},        // 2 active caption
    PaletteEntry{QPalette::Inactive, QPalette::Mid},            // 3 inactive caption
    PaletteEntry{QPalette::Active, QPalette::Window},           // 4 menu background
    PaletteEntry{QPalette::Active, QPalette::Base},             // 5 window (edit) background
    PaletteEntry{QPalette::Active, QPalette::Shadow},           // 6 window frame
    PaletteEntry{QPalette::Active, QPalette::WindowText},       // 7 menu text
    PaletteEntry{QPalette::Active, QPalette::WindowText},       // 8 window text
    PaletteEntry{QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    PaletteEntry{QPalette::Active, QPalette::Window},           // 10 active border
    PaletteEntry{QPalette::Inactive, QPalette::Window},         // 11 inactive border
    PaletteEntry{QPalette::Active, QPalette::Dark},             // 12 application work space
    PaletteEntry{QPalette::Active, QPalette::Highlight},        // 13 selection background
    PaletteEntry{QPalette::Active, QPalette::HighlightedText},  // 14 selection text
    PaletteEntry{QPalette::Active, QPalette::Button},           // 15 button face
    PaletteEntry{QPalette::Active, QPalette::Dark},             // 16 button shadow
    PaletteEntry{QPalette::Disabled, QPalette::WindowText},     // 17 grayed text
    PaletteEntry{QPalette::Active, QPalette::ButtonText},       // 18 button text
    PaletteEntry{QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
    PaletteEntry{QPalette::Active, QPalette::Light},            // 20 button highlight
    PaletteEntry{QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    PaletteEntry{QPalette::Active, QPalette::Midlight},         // 22 3D light
    PaletteEntry{QPalette::Active, QPalette::ToolTipText},      // 23 tooltip text
    PaletteEntry{QPalette::Active, QPalette::ToolTipBase},      // 24 tooltip background
    std::nullopt,                                               // 25 unused
    PaletteEntry{QPalette::Active, QPalette::Link},             // 26 hot-tracked item
    PaletteEntry{QPalette::Active, QPalette::Highlight},        // 27 active caption gradient
    PaletteEntry{QPalette::Inactive, QPalette::Mid},            // 28 inactive caption gradient
    PaletteEntry{QPalette::Active, QPalette::Highlight},        // 29 highlighted menu item
    PaletteEntry{QPalette::Active, QPalette::Window},           // 30 menu bar
}};

}  // namespace

QColor ColorToQColor(TColor color)
{
    if (!IsSystemColor(color)) {
        const auto v = static_cast<std::uint32_t>(color);
        return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
    }
    const std::uint32_t index = static_cast<std::uint32_t>(color) & 0x7FFFFFFFu;
    if (index >= kSystemColors.size() || !kSystemColors[index])
        return QColor(Qt::black);
    const QPalette palette = QGuiApplication::palette();
    QColor c = palette.color(kSystemColors[index]->group, kSystemColors[index]->role);
    c.setAlpha(255);
    return c;
}

TColor QColorToColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
                               (static_cast<std::uint32_t>(rgb.blue()) << 16));
}

TColor ColorToRGB(TColor color)
{
    return IsSystemColor(color) ? QColorToColor(ColorToQColor(color)) : (color & 0x00FFFFFF);
}
