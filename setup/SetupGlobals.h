#pragma once
// The setup program's program-wide variables (one instance each, living for the whole run)
// and its single exit, EndSetup.
#include <functional>
#include <QString>

namespace forms {
class Form;
}

namespace kvsetup {

inline QString SetupMessageTitle; // "Setup Message"
inline QString LineFeed = QStringLiteral("\n");
inline QString TwoLineFeeds = QStringLiteral("\n\n");
inline QString WinDir;         // with a trailing backslash
inline QString WinSysDir;      // with a trailing backslash
inline QString SourceDir;      // with a trailing backslash
inline QString RemovalLog;     // the install log
inline QString RemovalProgram; // the removal program
inline QString SetupListPath;  // WinDir & "SETUP.LST"
inline QString AppName;        // [Setup] Title
inline QString SetupTitle;     // "<AppName> Setup", the title of most boxes
inline QString AppExe;
inline QString DestDir; // with a trailing backslash
inline int CurrentDisk = 0;
inline QString AppExeDir;
inline QString AutMgrPath;
inline QString RacMgrPath;
inline QString CurrentGroupName;
inline bool ProgramGroupMade = false;
inline int JoinFileNumber = 0;
inline QString TempDir;
inline QString PendingFile; // full path of the temporary file of the installation routine
// The destination name of the split file whose parts are being read (empty when none).
inline QString SplitChain;

// Exit codes of EndSetup.
inline constexpr int ExitCancel = 3;
inline constexpr int ExitAbort = 4;
inline constexpr int ExitFailure = 5;
inline constexpr int ExitSuccess = 6;

// Ends the setup with the code. Returns only when the user declines to quit (codes 3 and 4),
// and in tests, where the program's end is recorded instead of done; every caller returns
// right after it. The window is the one that gave up (nullptr for the backdrop).
void EndSetup(forms::Form* frm, int& code);
// Tests put a recorder in place of the exit's body (FinishSetup); empty restores it.
using EndSetupHandler = std::function<void(forms::Form* frm, int& code)>;
void setEndSetupHandler(EndSetupHandler handler);

} // namespace kvsetup
