#pragma once
// The one tray icon of the reminder, always with icon ID 1, driven through one clsTaskBar.
#include "reminder/clsTaskBar.h"

#include <cstdint>
#include <QString>

namespace forms {
class Form;
}

namespace reminder {

inline constexpr std::int32_t TrayIconId = 1;
inline constexpr unsigned TrayCallbackMessage = 1793;

// Created on first use and kept for the whole run.
clsTaskBar& TrayBar();

void AddFormIconToTray(const forms::Form& window);
void SetTrayTip(const QString& text);
void RemoveTrayIcon();
bool TaskbarPresent();

} // namespace reminder
