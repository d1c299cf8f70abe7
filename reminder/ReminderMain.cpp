/*
 * Brings the reminder up and reports its fatal errors. Start-up passes three gates in order, the
 * platform, a stored data file path and the program lock, before it builds the window and runs its
 * load. A gate that fails ends the program and gives back no window, so the caller has to test the
 * pointer before it starts the event loop.
 */
#include "reminder/ReminderMain.h"

#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowList.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/version/OsVersion.h"
#include "reminder/TaskList.h"
#include "reminder/TrayIcon.h"
#include "reminder/UserSettings.h"

namespace reminder {

bool RequireWindows95() {
    win::OSVERSIONINFO info;
    // The size has to be set before the call, as Windows reads from it which form of the record it
    // is given.
    info.dwOSVersionInfoSize = win::OSVERSIONINFO_SIZE;
    win::GetVersionExA(&info);
    if (info.dwPlatformId == win::VER_PLATFORM_WIN32_WINDOWS)
        return true;
    vb::MsgBox(QStringLiteral("This program requires Windows95."), vb::vbOKOnly, ReminderTitle);
    vb::End();
    return false;
}

std::unique_ptr<TaskList> ReminderMain() {
    try {
        if (!RequireWindows95())
            return nullptr;
        // The organizer stores an empty setting as one blank.
        if (ReadUserSetting(ProgramKey, QStringLiteral("DataSource")).trimmed().isEmpty()) {
            vb::MsgBox(QStringLiteral("No data file created.") + QLatin1Char('\r') +
                           QStringLiteral("Run Kestrova first.") + DamagedSettingsText(),
                       vb::vbCritical | vb::vbOKOnly, QStringLiteral("Error"));
            vb::End();
            return nullptr;
        }
        // Another reminder started at the same moment may not have listed its window yet.
        if (!win::holdProgramLock(QStringLiteral("KVRemind"))) {
            vb::End();
            return nullptr;
        }
        auto window = std::make_unique<TaskList>();
        window->Load();
        if (!window->Loaded())
            return nullptr;
        return window;
    } catch (const vb::RuntimeError& e) {
        // Made pending first, so that ReportFatalError finds the description that belongs to the
        // number.
        vb::setPendingError(e);
        ReportFatalError(static_cast<std::int16_t>(e.number()));
        return nullptr;
    }
}

void ReportFatalError(std::int16_t number) {
    const QString text = vb::Err().Number == number && !vb::Err().Description.isEmpty()
                             ? vb::Err().Description
                             : vb::errorDescription(number);
    vb::MsgBox(QStringLiteral("An undocumented error #") + QString::number(number) +
                   QStringLiteral(" has occured.") + QLatin1Char('\r') + text + QLatin1Char('\r') +
                   QLatin1Char('\r') + QStringLiteral("KV Reminder will be shut down!"),
               vb::vbExclamation, QStringLiteral("Internal error"));
    // Done before the end, so that the icon's removal does not depend on the window's destructor
    // being run.
    RemoveTrayIcon();
    vb::End();
}

} // namespace reminder
