#pragma once
// Starting a program, or opening a document or a link, as the shell's ShellExecute does. A
// program starts with its arguments handed over as a list, never through a command
// interpreter; a program named by its Windows path ("C:\Tools\edit.exe") runs through the
// machine's path translation (a missing "X.exe" is the Linux program "X"); a bare program
// name is looked up on the search path. Documents and links ("mailto:", "http://") go to the
// desktop's own handler.
#include <functional>
#include <QString>
#include <QStringList>

namespace win {

inline constexpr int SW_SHOWNORMAL = 1;
// Results of 32 or less are failures, as the shell's: file not found, path not found.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int ShellExecuteDone = 42;

// verb "Open" or "" (the default action); file a program, a document or a link; parameters
// the program's arguments as typed ("/a.txt" or "-n \"my file\""), split as a command line
// is split but never run by a shell; directory the Windows working directory.
int ShellExecuteA(const QString& verb, const QString& file, const QString& parameters,
                  const QString& directory, int showCmd = SW_SHOWNORMAL);

// Tests: every program start goes to the starter instead of the system; it answers whether
// the program started.
struct ProgramStart {
    QString program;          // Linux path of the executable
    QStringList arguments;    // one entry per argument
    QString workingDirectory; // Linux path
};
using ProgramStarter = std::function<bool(const ProgramStart&)>;
void setProgramStarter(ProgramStarter starter); // empty restores the system

} // namespace win
