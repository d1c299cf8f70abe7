#pragma once
// The organizer's start-up, its single-instance test and its shutdown. It stands above the
// main window and the workspace windows, which reach what they share through
// organizer/core/WindowState.h.
#include "organizer/core/WindowSearch.h"
#include "organizer/core/WindowState.h"

#include <QString>

namespace forms {
class Form;
}

namespace kv {

// The whole start-up: settings, required files (unless the command line is exactly
// "NoFinal"), the data file, the single-instance test and the main window. Returns at once
// when it has ended the program.
void Main(const QString& commandLine);

// Ends the program after one box per missing file; false when it did.
bool CheckRequiredFiles();

// The end of the program, which the start-up hands to the main window's unload: closes
// MainDb, backs up the data file when asked, deletes the engine's lock files, stores the
// main window's position and ends the program. A failing step does not stop the next.
void runShutdown(const forms::Form& mainWindow);

} // namespace kv
