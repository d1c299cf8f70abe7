#pragma once
// The notification area of the taskbar: Shell_NotifyIconA over Qt's system tray icon and
// the taskbar query. An icon's mouse events reach its window as the icon's callback message
// through the window's message hook, with the mouse message (WM_LBUTTONUP, ...) as lParam.
#include "platform/forms/WindowList.h"

#include <cstdint>
#include <optional>
#include <QIcon>
#include <QString>

class QSystemTrayIcon;

namespace win {

using HICON = std::uint32_t;

inline constexpr unsigned NIM_ADD = 0;
inline constexpr unsigned NIM_MODIFY = 1;
inline constexpr unsigned NIM_DELETE = 2;

inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;

inline constexpr int NotifyTipLength = 64;

// The notification-icon record in its 8-bit-character form (88 bytes as designed).
struct NOTIFYICONDATA {
    std::uint32_t cbSize = 0;
    HWND hWnd = 0;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    HICON hIcon = 0;
    QString szTip; // 64 characters; the tip is the text before the first NUL
};
inline constexpr std::uint32_t NOTIFYICONDATA_SIZE = 88;

// Adds, changes or deletes the icon of a window and ID. Returns 1 on success, 0 when an
// add finds the icon there already or no notification area, or a change or delete finds
// no icon.
int Shell_NotifyIconA(unsigned message, NOTIFYICONDATA* data);

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

inline constexpr unsigned ABM_GETTASKBARPOS = 5;
inline constexpr std::uint32_t ABE_LEFT = 0;
inline constexpr std::uint32_t ABE_TOP = 1;
inline constexpr std::uint32_t ABE_RIGHT = 2;
inline constexpr std::uint32_t ABE_BOTTOM = 3;

// The taskbar record (36 bytes as designed).
struct APPBARDATA {
    std::uint32_t cbSize = 0;
    HWND hWnd = 0;
    std::uint32_t uCallbackMessage = 0;
    std::uint32_t uEdge = 0;
    RECT rc;
    std::int32_t lParam = 0;
};
inline constexpr std::uint32_t APPBARDATA_SIZE = 36;

// ABM_GETTASKBARPOS: 1 and the edge and rectangle (pixels) of the panel when the desktop
// has a notification area, else 0 and the record unchanged. Other messages return 0.
unsigned SHAppBarMessage(unsigned message, APPBARDATA* data);

// Icon handles: a window's icon gets a handle that the tray calls take.
HICON iconHandle(const QIcon& icon);
QIcon iconFromHandle(HICON handle);

// Tests: pretend the desktop has (true) or lacks (false) a notification area; empty asks
// the desktop again. And the icon the tray shows for a window and ID (nullptr when none).
void setSystemTrayAvailable(std::optional<bool> available);
QSystemTrayIcon* notifyIcon(HWND hwnd, std::uint32_t id);

} // namespace win
