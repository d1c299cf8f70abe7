#pragma once
// The setup toolkit library's calls, as far as the programs use them. Paths are Windows path
// strings of the simulated machine. Results follow the library's contract: the log calls give
// 0 or an error number, the tests give nonzero for yes.
#include <cstdint>
#include <QString>
#include <QStringList>

namespace win::machine {
struct PathFacts;
}

namespace kvstkit {

// --- Install log -------------------------------------------------------------------------
// The log is a plain text file, appended line by line and flushed at once, so whatever
// happened before a crash can still be undone. One line per event, fields separated by a tab:
//   OPEN <depth> <key> <data>      an action (one change to the system) begins
//   NOTE <depth> <text>            a note on the innermost open action
//   COMMIT <depth> <key> <data>    the change was made
//   ABORT <depth> <key> <data>     the change was not made
//   LOGNOTE <text>                 a note outside actions
//   ERROR|WARNING <prefix> <text>  then, inside an action, "DURING <during prefix> <key> <data>"
// <depth> counts from 1 for the outermost open action. Tabs and line breaks inside a text
// are written as blanks so every event stays one line.
inline constexpr long kLogNotEnabled = 1;   // a log call before EnableLogging
inline constexpr long kNoOpenAction = 2;    // commit or abort or a note without an action
inline constexpr long kLogWriteFailed = 75; // the file cannot be opened or written

long EnableLogging(const QString& logPath); // the file must exist or be creatable
long DisableLogging();                      // open actions are left as they stand
long NewAction(const QString& key, const QString& data);
long CommitAction();
long AbortAction();
long AddActionNote(const QString& text);
long LogNote(const QString& text);
long LogError(const QString& prefix, const QString& duringPrefix, const QString& text);
long LogWarning(const QString& prefix, const QString& duringPrefix, const QString& text);
long fWithinAction(); // nonzero while an action is open

// --- Platform tests ----------------------------------------------------------------------
// Bit 0 set on the NT family, bit 1 on the 95 family (from the machine's platform kind).
long GetWinPlatform();
// Nonzero on the NT family with the new shell.
long fNTWithShell();

// --- Programs ----------------------------------------------------------------------------
// Starts the program with its arguments, each handed over as one argument (no command
// interpreter sees them), and returns when it has ended: -1 when it could be run, 0 when it
// could not be started. The window style is accepted for the caller's sake; it has no meaning
// here.
long SyncShell(const QString& program, const QStringList& arguments, int windowStyle);

// --- Paths -------------------------------------------------------------------------------
// The long form of an existing path, each component spelled as it is on the disk. As the
// Win32 call: the length copied, or the length needed when the buffer is too small; 0 when the
// path does not exist. `facts`, when given, receives what the call's one look found.
long GetLongPathName(const QString& path, QString* buffer, long bufferLength,
                     win::machine::PathFacts* facts = nullptr);

void lmemcpy(void* destination, const void* source, long byteCount);

// --- Start Menu --------------------------------------------------------------------------
// Only with the new shell. Folders lie under C:\WINDOWS\Start Menu\Programs\; a shortcut is
// a plain text file "<caption>.lnk" in its folder holding the program and its arguments:
//   [Shortcut]
//   Target=<program path>
//   Arguments=<arguments>
// The desktop's application menu follows (StartMenuMirror.h).
QString StartMenuProgramsPath(); // C:\WINDOWS\Start Menu\Programs\ (Windows path)
// Nonzero when the folder exists afterwards. A folder may be nested with backslashes; a
// name that is empty, absolute, or holds ".", ".." or a character Windows refuses gives 0.
long fCreateShellFolder(const QString& folderName);
// Nonzero when the shortcut was written into the existing folder; a caption that is not a
// valid file name gives 0.
long fCreateShellLink(const QString& folderName, const QString& caption, const QString& programPath,
                      const QString& arguments);

// --- Self-registration -------------------------------------------------------------------
// Loads the library and calls its "DllRegisterServer" entry (no arguments, 0 or more is
// success): 0 registered; 3 library not loaded; 4 no such entry; 5 the entry returned failure.
// (2, OLE not initialised, cannot happen on this machine.)
long DLLSelfRegister(const QString& libraryPath);

// --- Drive figures -----------------------------------------------------------------------
// Bytes per allocation unit, respectively free bytes, of the current drive (the one the
// caller has just made current), from the Linux file system under it; -1 on failure.
std::int64_t AllocUnit();
std::int64_t DISKSPACEFREE();

} // namespace kvstkit
