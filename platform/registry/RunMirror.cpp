#include "platform/registry/RunMirror.h"

#include "platform/machine/Machine.h"
#include "platform/registry/DesktopEntry.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace win::runmirror {

namespace {

const QByteArray marker = QByteArrayLiteral("X-Kestrova-Run");

bool isOurs(const QString& path) {
    return desktopentry::valueOf(path, marker).has_value();
}

bool wanted(const regtext::Value& v) {
    return v.type == regtext::typeSz && !QString::fromUtf8(v.data).trimmed().isEmpty();
}

void removeEntry(const QString& name) {
    const QString path = entryPath(name);
    if (QFileInfo::exists(path) && isOurs(path) && !QFile::remove(path))
        qWarning("Registry: cannot remove the log-on entry %s", qPrintable(path));
}

void writeEntry(const regtext::Value& v) {
    const QString path = entryPath(v.name);
    const QString exec = execLine(QString::fromUtf8(v.data));
    if (exec.isEmpty()) {
        qWarning("Registry: the log-on program \"%s\" is on no drive", v.data.constData());
        removeEntry(v.name);
        return;
    }
    if (QFileInfo::exists(path) && !isOurs(path)) {
        qWarning("Registry: %s belongs to another program and is left as it is", qPrintable(path));
        return;
    }
    const QString name = desktopentry::escapeValue(v.name);
    const QByteArray text = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=%1\n"
                                           "Exec=%2\n"
                                           "X-GNOME-Autostart-enabled=true\n")
                                .arg(name, exec)
                                .toUtf8() +
                            marker + '=' + name.toUtf8() + '\n';
    if (!desktopentry::writeFile(path, text))
        qWarning("Registry: cannot write the log-on entry %s", qPrintable(path));
}

// The program part of a command line: a quoted path, else (as Windows does for an
// unquoted path with blanks) the shortest run of words that names an existing file.
void splitCommand(const QString& command, QString* program, QStringList* arguments) {
    const QString text = command.trimmed();
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype end = text.indexOf(QLatin1Char('"'), 1);
        *program = end < 0 ? text.mid(1) : text.mid(1, end - 1);
        *arguments = end < 0 ? QStringList() : desktopentry::splitArguments(text.mid(end + 1));
        return;
    }
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype n = 1; n <= words.size(); ++n) {
        const QString candidate = words.mid(0, n).join(QLatin1Char(' '));
        if (QFileInfo(machine::toLinuxPath(candidate)).isFile()) {
            *program = candidate;
            *arguments = desktopentry::splitArguments(words.mid(n).join(QLatin1Char(' ')));
            return;
        }
    }
    *program = words.value(0);
    *arguments = desktopentry::splitArguments(words.mid(1).join(QLatin1Char(' ')));
}

} // namespace

QString runKeyPath() {
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
}

QString entryPath(const QString& valueName) {
    QString file = valueName;
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    // Every machine folder has a Run key of its own, but the desktop has one autostart folder.
    if (!desktopentry::isStandardMachine())
        file.prepend(desktopentry::machineTag(desktopentry::machineFolder()));
    return machine::autostartFolder() + QLatin1Char('/') + file + QStringLiteral(".desktop");
}

QString execLine(const QString& command) {
    QString program;
    QStringList arguments;
    splitCommand(command, &program, &arguments);
    if (program.isEmpty())
        return QString();
    const QString onLinux = machine::toLinuxPath(program);
    if (onLinux.isEmpty())
        return QString();
    return desktopentry::execLine(QStringList{onLinux} + arguments);
}

void sync(const QList<regtext::Value>& before, const QList<regtext::Value>& after) {
    for (const regtext::Value& old : before) {
        // An old name is kept when a value of that name, in whatever case, still asks for a
        // program.
        const bool kept = std::any_of(after.begin(), after.end(), [&](const regtext::Value& v) {
            return v.name.compare(old.name, Qt::CaseInsensitive) == 0 && wanted(v);
        });
        if (!kept && !old.name.isEmpty())
            removeEntry(old.name);
    }
    for (const regtext::Value& v : after) {
        if (v.name.isEmpty())
            continue; // the key's default value names no program
        if (wanted(v))
            writeEntry(v);
        else
            removeEntry(v.name);
    }
}

} // namespace win::runmirror
