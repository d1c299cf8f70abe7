/*
 * Starts programs, documents and help topics outside the organizer and turns failures into
 * messages. A command line from the options is split into program and arguments and checked
 * against the product's own file names before it is started, while ShellOpen hands its target to
 * the desktop without that check.
 */
#include "organizer/mainwin/Commands.h"

#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ShellExecute.h"

namespace kv {

namespace {

const QString StartFolder = QStringLiteral("C:\\");

// Names of the product's own files, never run as someone else's program.
const char* const OwnFiles[] = {"kvab", "kestrova.exe", "data.qdb", "qdb.dbf", "kvwelc"};

void showError(const vb::RuntimeError& e) {
    vb::setPendingError(e);
    ShowMessage(e.number());
}

} // namespace

// The names are matched anywhere in the text, folders included. Entries of OwnFiles must be in
// lower case, because the text is lowered before the comparison.
bool IsForeignProgram(const QString& program) {
    const QString lower = program.toLower();
    for (const char* own : OwnFiles)
        if (lower.contains(QLatin1String(own)))
            return false;
    return true;
}

std::int16_t RunExternalProgram(const QString& commandLine) {
    try {
        // Looks at the whole line, arguments included, and has its own message.
        if (commandLine.toLower().contains(QStringLiteral("kestrova.exe"))) {
            ShowMessage(2002);
            return -1;
        }
        if (commandLine.trimmed().isEmpty())
            return 0;
        QString program = commandLine;
        QString arguments;
        // "notepad.exe /p a.txt" becomes the program "notepad.exe" and the arguments "/p a.txt".
        if (const qsizetype slash = commandLine.indexOf(QLatin1Char('/')); slash >= 0) {
            arguments = commandLine.mid(slash);
            program = commandLine.left(slash).trimmed();
        }
        if (!IsForeignProgram(program)) {
            ShowMessage(1001);
            return -1;
        }
        // ShellExecute reports success with a value above 32.
        if (win::ShellExecuteA(QStringLiteral("Open"), program, arguments, StartFolder,
                               win::SW_SHOWNORMAL) <= 32)
            ShowMessage(1001);
        return -1;
    } catch (const vb::RuntimeError&) {
        return 0;
    }
}

void RunProgramSetting(const QString& commandLine) {
    // A refused or failed start has already shown its message and gives -1, so no second one
    // follows.
    if (RunExternalProgram(commandLine) != -1)
        ShowMessage(2001);
}

void ShellOpen(const QString& target) {
    try {
        if (win::ShellExecuteA(QString(), target, QString(), StartFolder, win::SW_SHOWNORMAL) <=
            32)
            ShowMessage(1001);
    } catch (const vb::RuntimeError& e) {
        showError(e);
    }
}

QString HelpFile() {
    return ProgramFolder() + QStringLiteral("kv.hlp");
}

// A help file that cannot be shown is a file that could not be opened.
void ShowHelpContents() {
    if (!win::WinHelp(HelpFile(), win::HELP_CONTENTS))
        ShowMessage(1001);
}

void ShowHelpTopic(int topic) {
    if (!win::WinHelp(HelpFile(), win::HELP_CONTEXTPOPUP, topic))
        ShowMessage(1001);
}

} // namespace kv
