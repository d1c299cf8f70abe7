#include "platform/setupkit/StartMenuMirror.h"

#include "platform/machine/Machine.h"
#include "platform/registry/DesktopEntry.h"
#include "platform/setupkit/SetupKit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>

// Outside any namespace, as the resource system asks.
static void loadProgramIcons() {
    Q_INIT_RESOURCE(programicons);
}

namespace win::startmenu {

namespace {

const QByteArray machineKey = QByteArrayLiteral("X-Kestrova-Machine");
// Where a desktop without our icon finds a plain program's picture in its theme.
const QString genericIcon = QStringLiteral("application-x-executable");

// A shortcut's place under the programs ("Kestrova\Help File") as part of a file name, one
// for one: Windows matches names without regard to case, so the place is folded first;
// letters and digits stay, a folder step becomes "-", a blank "_", any other byte ".xx".
QString encodePlace(const QString& place) {
    QString out;
    for (const char c : place.toCaseFolded().toUtf8()) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out += QLatin1Char(c);
        else if (c == '\\')
            out += QLatin1Char('-');
        else if (c == ' ')
            out += QLatin1Char('_');
        else
            out +=
                QStringLiteral(".%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    return out;
}

QString entryFile(const QString& id) {
    return applicationsFolder() + QLatin1Char('/') + id + QStringLiteral(".desktop");
}

QString iconFile(const QString& id) {
    return iconsFolder() + QLatin1Char('/') + id + QStringLiteral(".svg");
}

bool isOurs(const QString& entry, const QString& folder) {
    return desktopentry::valueOf(entry, machineKey) == desktopentry::escapeValue(folder).toUtf8();
}

// Our programs carry no picture of their own, as a Windows program does in its resources: the
// platform keeps them, by the program's name ("Kestrova" as "Kestrova.exe" alike).
QByteArray programIcon(const QString& linuxProgram) {
    loadProgramIcons();
    QString name = QFileInfo(linuxProgram).fileName().toLower();
    if (name.endsWith(QStringLiteral(".exe")))
        name.chop(4);
    QFile f(QStringLiteral(":/programicons/") + name + QStringLiteral(".svg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Shortcut {
    QString place; // under the programs, without ".lnk"
    QString caption;
    QString program; // its Linux path
    QStringList arguments;
};

// The shortcuts to programs that are there; documents and missing programs have none.
QList<Shortcut> programShortcuts() {
    QList<Shortcut> found;
    const QString programs = machine::toLinuxPath(kvstkit::StartMenuProgramsPath());
    if (programs.isEmpty() || !QFileInfo(programs).isDir())
        return found;
    const QDir top(programs);
    QDirIterator it(programs, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QStringLiteral(".lnk"), Qt::CaseInsensitive))
            continue;
        const auto link = machine::readIniFile(path).value(QStringLiteral("shortcut"));
        const QString target = link.value(QStringLiteral("target"));
        const QString program = target.isEmpty() ? QString() : machine::toLinuxPath(target);
        const QFileInfo info(program);
        if (program.isEmpty() || !info.isFile() || !info.isExecutable())
            continue;
        QString place = top.relativeFilePath(path);
        place.chop(4);
        place.replace(QLatin1Char('/'), QLatin1Char('\\'));
        found.push_back({place, QFileInfo(path).completeBaseName(), program,
                         desktopentry::splitArguments(link.value(QStringLiteral("arguments")))});
    }
    return found;
}

QByteArray entryText(const Shortcut& s, const QString& folder, const QString& icon) {
    return (QStringLiteral("[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=%1\n"
                           "Exec=%2\n"
                           "TryExec=%3\n"
                           "Icon=%4\n"
                           "Categories=Education;Office;\n")
                .arg(desktopentry::escapeValue(s.caption),
                     desktopentry::execLine(QStringList{s.program} + s.arguments),
                     desktopentry::escapeValue(s.program), desktopentry::escapeValue(icon)) +
            QString::fromLatin1(machineKey) + QLatin1Char('=') + desktopentry::escapeValue(folder) +
            QLatin1Char('\n'))
        .toUtf8();
}

void writeEntry(const QString& id, const Shortcut& s, const QString& folder) {
    const QString entry = entryFile(id);
    if (QFileInfo::exists(entry) && !isOurs(entry, folder)) {
        qWarning("Start Menu: %s belongs to another program and is left as it is",
                 qPrintable(entry));
        return;
    }
    // The icon first: an entry never names a picture that is not there.
    QString icon = genericIcon;
    const QByteArray picture = programIcon(s.program);
    if (!picture.isEmpty()) {
        if (desktopentry::writeFile(iconFile(id), picture))
            icon = id;
        else
            qWarning("Start Menu: cannot write the icon %s", qPrintable(iconFile(id)));
    }
    if (!desktopentry::writeFile(entry, entryText(s, folder, icon)))
        qWarning("Start Menu: cannot write the menu entry %s", qPrintable(entry));
}

// The entry goes first, then its icon; nothing of another program's.
void removeById(const QString& id, const QString& folder) {
    const QString entry = entryFile(id);
    if (QFileInfo::exists(entry)) {
        if (!isOurs(entry, folder))
            return;
        if (!QFile::remove(entry)) {
            qWarning("Start Menu: cannot remove the menu entry %s", qPrintable(entry));
            return;
        }
    }
    if (QFileInfo::exists(iconFile(id)) && !QFile::remove(iconFile(id)))
        qWarning("Start Menu: cannot remove the icon %s", qPrintable(iconFile(id)));
}

QString placeOf(const QString& folderName, const QString& caption) {
    return folderName.isEmpty() ? caption : folderName + QLatin1Char('\\') + caption;
}

} // namespace

QString applicationsFolder() {
    return machine::dataHome() + QStringLiteral("/applications");
}

QString iconsFolder() {
    return machine::dataHome() + QStringLiteral("/icons/hicolor/scalable/apps");
}

QString entryPath(const QString& folderName, const QString& caption) {
    return entryFile(desktopentry::machineTag(desktopentry::machineFolder()) +
                     encodePlace(placeOf(folderName, caption)));
}

void removeEntry(const QString& folderName, const QString& caption) {
    const QString folder = desktopentry::machineFolder();
    removeById(desktopentry::machineTag(folder) + encodePlace(placeOf(folderName, caption)),
               folder);
}

void sync() {
    const QString folder = desktopentry::machineFolder();
    const QString prefix = desktopentry::machineTag(folder);
    QSet<QString> wanted;
    for (const Shortcut& s : programShortcuts()) {
        const QString id = prefix + encodePlace(s.place);
        wanted.insert(id);
        writeEntry(id, s, folder);
    }
    // What is left of shortcuts that have gone, also an icon whose entry was never written.
    QSet<QString> gone;
    for (const auto& [dir, suffix] : {std::pair{applicationsFolder(), QStringLiteral(".desktop")},
                                      std::pair{iconsFolder(), QStringLiteral(".svg")}}) {
        const QStringList names = QDir(dir).entryList({prefix + QLatin1Char('*') + suffix},
                                                      QDir::Files | QDir::CaseSensitive);
        for (const QString& name : names) {
            const QString id = name.chopped(suffix.size());
            if (!wanted.contains(id))
                gone.insert(id);
        }
    }
    for (const QString& id : gone)
        removeById(id, folder);
}

} // namespace win::startmenu
