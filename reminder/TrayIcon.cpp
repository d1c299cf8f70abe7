/*
 * Drives the tray icon through one shared clsTaskBar. AddFormIconToTray hands over the window
 * before it adds the icon, and later calls reach the same icon by that stored handle and the fixed
 * ID.
 */
#include "reminder/TrayIcon.h"

#include "platform/forms/Form.h"

#include <memory>

namespace reminder {

clsTaskBar& TrayBar() {
    static std::unique_ptr<clsTaskBar> bar;
    if (!bar)
        bar = std::make_unique<clsTaskBar>();
    return *bar;
}

void AddFormIconToTray(const forms::Form& window) {
    TrayBar().sethwnd(window);
    TrayBar().AddIconToTray(static_cast<std::int32_t>(win::iconHandle(window.windowIcon())),
                            TrayIconId);
}

void SetTrayTip(const QString& text) {
    TrayBar().ChangeTip(text, TrayIconId);
}

void RemoveTrayIcon() {
    TrayBar().DeleteIcon(TrayIconId);
}

bool TaskbarPresent() {
    return TrayBar().TaskbarExists() == 1;
}

} // namespace reminder
