/*
 * Keeps one notification-icon record and passes it to the shell to add, change or delete an icon.
 * Those methods set the ID and, except for a delete, the flags that tell the shell which fields to
 * read; the other fields keep what earlier calls left. The window handle therefore has to be set
 * with sethwnd before an icon is added.
 */
#include "reminder/clsTaskBar.h"

#include "platform/forms/Form.h"
#include "reminder/TrayIcon.h"

namespace reminder {

namespace {
constexpr std::uint32_t FlagsForAdd = win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP;
}

clsTaskBar::clsTaskBar() {
    m_icon.cbSize = win::NOTIFYICONDATA_SIZE;
    m_icon.uFlags = FlagsForAdd;
    m_icon.uCallbackMessage = TrayCallbackMessage;
    m_icon.szTip = QString(win::NotifyTipLength, QLatin1Char(' '));
}

void clsTaskBar::ChangeIcon(std::int32_t hIcon, std::int32_t ID) {
    m_icon.hIcon = static_cast<win::HICON>(hIcon);
    m_icon.uID = static_cast<std::uint32_t>(ID);
    // Only the icon is flagged, so the shell leaves the tip and the callback message as they are.
    m_icon.uFlags = win::NIF_ICON;
    win::Shell_NotifyIconA(win::NIM_MODIFY, &m_icon);
}

void clsTaskBar::sethwnd(const forms::Form& window) {
    m_icon.hWnd = window.hWnd();
}

std::int16_t clsTaskBar::CallbackMessage() const {
    // The callback message is 1793, which fits a signed 16-bit number unchanged.
    return static_cast<std::int16_t>(m_icon.uCallbackMessage);
}

void clsTaskBar::AddIconToTray(std::int32_t hIcon, std::int32_t ID) {
    m_icon.uID = static_cast<std::uint32_t>(ID);
    m_icon.hIcon = static_cast<win::HICON>(hIcon);
    // Set again because ChangeIcon or ChangeTip may have left a single flag, and the icon would
    // then be added without its callback message.
    m_icon.uFlags = FlagsForAdd;
    win::Shell_NotifyIconA(win::NIM_ADD, &m_icon);
}

std::int32_t clsTaskBar::TaskbarExists() {
    m_taskbar.cbSize = win::APPBARDATA_SIZE;
    return static_cast<std::int32_t>(win::SHAppBarMessage(win::ABM_GETTASKBARPOS, &m_taskbar));
}

void clsTaskBar::ChangeTip(const QString& sNewTip, std::int32_t ID) {
    // The text ends at its NUL; a text of 64 characters or more fills the field with none.
    m_icon.szTip = (sNewTip + QChar(0)).leftJustified(win::NotifyTipLength, QLatin1Char(' '), true);
    m_icon.uID = static_cast<std::uint32_t>(ID);
    m_icon.uFlags = win::NIF_TIP;
    win::Shell_NotifyIconA(win::NIM_MODIFY, &m_icon);
}

void clsTaskBar::DeleteIcon(std::int32_t ID) {
    m_icon.uID = static_cast<std::uint32_t>(ID);
    win::Shell_NotifyIconA(win::NIM_DELETE, &m_icon);
}

void clsTaskBar::DeleteAllIcons(std::int16_t nIcons) {
    // IDs run from 1, as TrayIconId does; a count of zero or less deletes nothing.
    for (std::int16_t id = 1; id <= nIcons; ++id) {
        m_icon.uID = static_cast<std::uint32_t>(id);
        win::Shell_NotifyIconA(win::NIM_DELETE, &m_icon);
    }
}

} // namespace reminder
