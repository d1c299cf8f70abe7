#pragma once
// The reminder's icon in the notification area: the shell's notification-icon record and
// the taskbar record, each set up once and reused for every call.
#include "platform/shell/NotifyIcon.h"

#include <cstdint>
#include <QString>

namespace forms {
class Form;
}

namespace reminder {

class clsTaskBar {
public:
    clsTaskBar();

    void ChangeIcon(std::int32_t hIcon, std::int32_t ID);
    void sethwnd(const forms::Form& window); // write-only: the window that hears the icon
    std::int16_t CallbackMessage() const;
    void AddIconToTray(std::int32_t hIcon, std::int32_t ID);
    std::int32_t TaskbarExists();
    void ChangeTip(const QString& sNewTip, std::int32_t ID);
    void DeleteIcon(std::int32_t ID);
    void DeleteAllIcons(std::int16_t nIcons);

private:
    win::NOTIFYICONDATA m_icon;
    win::APPBARDATA m_taskbar;
};

} // namespace reminder
