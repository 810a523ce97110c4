#pragma once
// Value types of the form layer: alignment, frame and style kinds, modal results, messages.

#include "toolkit/Messages.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace Forms {
Q_NAMESPACE

// Where a control sits in its parent's client area.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

// The frame of a form's window.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TFormBorderStyle)

// Whether a form's window stays above the others.
enum TFormStyle { fsNormal, fsStayOnTop };
Q_ENUM_NS(TFormStyle)

// Where a form's window is placed when first shown.
enum TPosition { poDesigned, poScreenCenter };
Q_ENUM_NS(TPosition)

// What closing a form does with it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
Q_ENUM_NS(TCloseAction)

// Alignment of a label's text.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

// The kind of a button with a glyph.
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose };
Q_ENUM_NS(TBitBtnKind)

// The kind of a tool button.
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
Q_ENUM_NS(TToolButtonStyle)

// The edge of a panel.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

// When the tray icon pops up its menu or restores the application.
enum TTrayIconMessage { imNone, imClick, imDoubleClick, imMouseDown, imMouseUp, imLeftClickUp, imLeftDoubleClick, imRightClickUp, imRightDoubleClick };
Q_ENUM_NS(TTrayIconMessage)

}  // namespace Forms

using namespace Forms;

// The modal result of a form or a button: 0 keeps a modal form open.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

// An event handler that gets the component the event happened to.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Messages a form's window procedure gets besides the pointer's entry and leave (platform/Messages.h).
constexpr unsigned WM_SYSCOMMAND = 0x0112;
constexpr unsigned CM_RECREATEWND = 0xB033;

// Window style bits a form's CreateParams may set.
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;

// The parameters a form's window is made with.
struct TCreateParams {
    std::uint32_t Style = 0;
};
