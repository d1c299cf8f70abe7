#pragma once
// The setup program's command line and its one exit.
#include <functional>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace forms {
class Form;
}

namespace kvsetup {

// Removes the next argument from the text: up to a blank, "-", "/" or a double quote, or
// between double quotes. failed when a quote is not closed or the argument is empty.
QString NextCommandArg(QString& text, bool& failed);
// Source directory, install log and removal program; any other argument, a missing log or a
// missing removal program shows its message and ends the setup (code 5). False then.
bool ParseCommandLine(const QString& commandLine, QString& sourceDir, QString& removalLog,
                      QString& removalProgram);

// The removal program's command line: the program (quoted when it holds a blank or a comma),
// "-n" and the log's long path in quotes, then "-e <code> -f" unless the code is 0. Raises 53
// when the log does not exist.
QString RemovalCommandLine(const QString& removalProgram, const QString& removalLog, int code);
// The "-e" value handed to the removal program for an exit code: 5 gives 1, 3 gives 3, 4 gives
// 2, any other code 1.
int RemovalExitValue(int code);

// EndSetup's own body (EndSetup runs it unless a test has put a recorder in its place).
void FinishSetup(forms::Form* frm, int& code);

// The windows EndSetup closes or shows, filled in by the setup's windows.
struct EndSetupWindows {
    std::function<void(forms::Form* frm)> unload; // a dialog that gave up
    std::function<void()> showBye;                // the finish dialog, modally
    std::function<void()> unloadBackdrop;
};
void setEndSetupWindows(EndSetupWindows windows);

// Starts a program without waiting, its arguments handed over whole; false when it cannot be
// started. Tests record the start instead.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void setProgramStarter(ProgramStarter starter);

} // namespace kvsetup
