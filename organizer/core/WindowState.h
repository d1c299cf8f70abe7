#pragma once
// What the organizer's windows share while the program runs: the application title, the
// main window's reference, the tab the next workspace window opens on, the session in
// progress, the open workspace windows, and the end of the program that closing the main
// window runs.
#include "organizer/core/WindowRef.h"

#include <cstdint>
#include <functional>
#include <QString>

namespace forms {
class Form;
}

namespace kv {

class frmMain;

// Title of the organizer windows' own message boxes.
extern QString AppTitle;

// The main window; it is created the first time it is used.
extern WindowRef<frmMain> MainForm;

// The class name every top-level window of the organizer carries.
inline const QString OrganizerWindowClass = QStringLiteral("KVWindowClass");

// The tab the next opened workspace window shows; only their load handlers read it.
extern std::int16_t StartPage;
// The session in progress, season first; "" when none.
extern QString CurrentSession;
// Open workspace windows: each adds 1 when it loads and subtracts 1 when it unloads.
extern std::uint8_t OpenWorkspaceCount;

// Workspace windows put themselves on this list while they are open, so that closing the
// main window unloads each of them through its own unload (which saves what is unsaved).
void registerWorkspaceWindow(forms::Form* window);
void unregisterWorkspaceWindow(forms::Form* window);
// Unloads the open workspace windows with the unload mode; false at the first that stays.
bool closeWorkspaceWindows(int unloadMode);

// The end of the program, run when the main window unloads. Its steps belong to the
// start-up, which stands above the main window and hands them here before it shows it.
using ShutdownSteps = std::function<void(const forms::Form& mainWindow)>;
void provideShutdown(ShutdownSteps steps);
// Runs the steps provided; nothing while none are.
void shutdown(const forms::Form& mainWindow);

} // namespace kv
