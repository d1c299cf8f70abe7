#pragma once
// Start-up of the tray reminder, its platform check and its report of a fatal error.
#include <cstdint>
#include <memory>
#include <QString>

namespace reminder {

class TaskList;

// The title of the reminder's own boxes.
inline const QString ReminderTitle = QStringLiteral("KVRemind");

// Loads the window without showing it; the program lives as long as the window is loaded.
// Returns no window when the program ended during start-up.
std::unique_ptr<TaskList> ReminderMain();

// False (after its box and the end of the program) on every platform but the Windows 95
// family.
bool RequireWindows95();

// The box for a run-time error nobody handled, then the end. The text for the number is
// the pending error's description when it is that error's.
void ReportFatalError(std::int16_t number);

} // namespace reminder
