#pragma once
// The organizer's start-up, its single-instance test and its shutdown, the window references
// and the list of open workspace windows that closing the main window closes first.
#include "organizer/core/WindowRef.h"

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

// The whole start-up: settings, required files (unless the command line is exactly
// "NoFinal"), the data file, the single-instance test and the main window. Returns at once
// when it has ended the program.
void Main(const QString& commandLine);

// Ends the program after one box per missing file; false when it did.
bool CheckRequiredFiles();

// The result of a window search; Handle 0 means nothing was found.
struct WindowMatch {
    QString Caption;
    unsigned Handle = 0;
    QString ClassName;
};
// The first window below the desktop whose caption (its first 29 characters) matches the
// pattern ("*" any run of characters) and whose class name equals className.
WindowMatch FindTopWindow(const QString& captionPattern, const QString& className);
// One step of the depth-first walk: the window itself, then its children. Returns the handle
// passed in, or 0 when an earlier step had already found the match.
unsigned SearchWindowTree(unsigned handle, const QString& captionPattern, const QString& className,
                          WindowMatch& match);
QString WindowClassName(unsigned handle);
QString WindowCaption(unsigned handle);

// Workspace windows put themselves on this list while they are open, so that closing the
// main window unloads each of them through its own unload (which saves what is unsaved).
void registerWorkspaceWindow(forms::Form* window);
void unregisterWorkspaceWindow(forms::Form* window);
// Unloads the open workspace windows with the unload mode; false at the first that stays.
bool closeWorkspaceWindows(int unloadMode);

// The end of the program, run when the main window unloads: closes MainDb, backs up the data
// file when asked, deletes the engine's lock files, stores the main window's position and
// ends the program. A failing step does not stop the next.
void shutdown(const forms::Form& mainWindow);

} // namespace kv
