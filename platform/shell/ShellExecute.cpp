#include "platform/shell/ShellExecute.h"

#include "platform/machine/Machine.h"
#include "platform/shell/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>

namespace win {

namespace {

ProgramStarter& starter() {
    static ProgramStarter s;
    return s;
}

bool start(const ProgramStart& what) {
    if (starter())
        return starter()(what);
    return QProcess::startDetached(what.program, what.arguments, what.workingDirectory);
}

// "mailto:x", "http://x": a scheme of two letters or more (one letter is a drive).
bool isLink(const QString& file) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch();
}

bool hasFolder(const QString& file) {
    return file.contains(QLatin1Char('\\')) || file.contains(QLatin1Char('/')) ||
           (file.size() > 1 && file.at(1) == QLatin1Char(':'));
}

// A bare name ("notepad.exe") is found on the search path, without its ".exe" as well.
QString searchPath(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty() && name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        found = QStandardPaths::findExecutable(name.chopped(4));
    return found;
}

} // namespace

int ShellExecuteA(const QString&, const QString& file, const QString& parameters,
                  const QString& directory, int) {
    const QString target = file.trimmed();
    if (target.isEmpty())
        return SE_ERR_FNF;
    if (isLink(target))
        return OpenLink(target) ? ShellExecuteDone : SE_ERR_NOASSOC;
    QString linuxPath;
    if (hasFolder(target)) {
        linuxPath = machine::toLinuxPath(target);
        if (linuxPath.isEmpty())
            return SE_ERR_PNF;
    } else {
        // Relative to the current directory first, as the shell looks.
        linuxPath = machine::toLinuxPath(target);
        if (linuxPath.isEmpty() || !QFileInfo::exists(linuxPath))
            linuxPath = searchPath(target);
    }
    const QFileInfo info(linuxPath);
    if (linuxPath.isEmpty() || !info.exists())
        return SE_ERR_FNF;
    // A folder or a document opens with the desktop's handler for it.
    if (info.isDir() || !info.isExecutable())
        return OpenDocument(target) ? ShellExecuteDone : SE_ERR_NOASSOC;
    QString folder = directory.isEmpty() ? QString() : machine::toLinuxPath(directory);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return SE_ERR_PNF;
    ProgramStart what{info.absoluteFilePath(), QProcess::splitCommand(parameters), folder};
    return start(what) ? ShellExecuteDone : SE_ERR_FNF;
}

void setProgramStarter(ProgramStarter s) {
    starter() = std::move(s);
}

} // namespace win
