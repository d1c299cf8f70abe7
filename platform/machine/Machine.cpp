// The machine's root folder, its drive map and the program folder.
#include "platform/machine/Machine.h"

#include "platform/machine/MachineInternal.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace win::machine {

namespace {

struct RootState {
    QMutex mutex;
    QString rootOverride;
    QString createdRoot; // the root whose folders were last made, so they are made once
    QString driveC;      // its C: folder
    QString programFolderOverride;
};

RootState& rootState() {
    static RootState s;
    return s;
}

QString defaultRoot() {
    const QString env = qEnvironmentVariable("KV_MACHINE");
    return env.isEmpty() ? standardRoot() : QDir::cleanPath(env);
}

// The machine's root and its C: folder, made on first use.
std::pair<QString, QString> rootFolders() {
    RootState& s = rootState();
    QMutexLocker lock(&s.mutex);
    const QString r = s.rootOverride.isEmpty() ? defaultRoot() : s.rootOverride;
    if (s.createdRoot != r) {
        s.driveC = r + QStringLiteral("/drive_c");
        QDir().mkpath(s.driveC);
        s.createdRoot = r;
    }
    return {r, s.driveC};
}

DriveType driveTypeFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("removable"))
        return DriveType::Removable;
    if (n == QLatin1String("remote") || n == QLatin1String("network"))
        return DriveType::Remote;
    if (n == QLatin1String("cdrom"))
        return DriveType::CdRom;
    if (n == QLatin1String("ramdisk"))
        return DriveType::RamDisk;
    return DriveType::Fixed;
}

} // namespace

namespace detail {

bool isDriveLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

void appendName(QString& folder, const QString& name) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += name;
}

QString joinLinux(QString folder, const QString& name) {
    appendName(folder, name);
    return folder;
}

std::map<QChar, Drive> extraDrives() {
    std::map<QChar, Drive> drives;
    const auto ini = machineFile(QStringLiteral("drives.ini"));
    const auto section = ini.find(QStringLiteral("drives"));
    if (section == ini.end())
        return drives;
    for (auto it = section->begin(); it != section->end(); ++it) {
        if (it.key().size() != 1 || !isDriveLetter(it.key().at(0)))
            continue;
        const QChar letter = it.key().at(0).toUpper();
        if (letter == QLatin1Char('C') || letter == QLatin1Char('Z'))
            continue;
        const qsizetype comma = it.value().indexOf(QLatin1Char(','));
        const QString path = (comma < 0 ? it.value() : it.value().left(comma)).trimmed();
        if (path.isEmpty())
            continue;
        Drive d;
        d.linuxRoot = QDir::cleanPath(path);
        d.type = comma < 0 ? DriveType::Fixed : driveTypeFromName(it.value().mid(comma + 1));
        drives[letter] = d;
    }
    return drives;
}

Drive driveOf(QChar letter) {
    letter = letter.toUpper();
    if (letter == QLatin1Char('C'))
        return {rootFolders().second, DriveType::Fixed};
    if (letter == QLatin1Char('Z'))
        return {QStringLiteral("/"), DriveType::Fixed};
    if (!isDriveLetter(letter))
        return {};
    const auto drives = extraDrives();
    const auto it = drives.find(letter);
    return it == drives.end() ? Drive{} : it->second;
}

} // namespace detail

QString root() {
    return rootFolders().first;
}

void setRoot(const QString& linuxPath) {
    {
        RootState& s = rootState();
        QMutexLocker lock(&s.mutex);
        s.rootOverride = linuxPath.isEmpty() ? QString() : QDir::cleanPath(linuxPath);
        s.createdRoot.clear();
    }
    // A new machine starts as a fresh process would: on C:\.
    detail::forgetCurrentDirectories();
}

DriveType driveType(QChar letter) {
    return detail::driveOf(letter).type;
}

QString driveRoot(QChar letter) {
    return detail::driveOf(letter).linuxRoot;
}

QString programFolder() {
    QString onLinux;
    {
        RootState& s = rootState();
        QMutexLocker lock(&s.mutex);
        onLinux = s.programFolderOverride;
    }
    if (onLinux.isEmpty())
        onLinux = QCoreApplication::applicationDirPath();
    return toWindowsPath(onLinux);
}

void setProgramFolder(const QString& linuxPath) {
    RootState& s = rootState();
    QMutexLocker lock(&s.mutex);
    s.programFolderOverride = linuxPath;
}

QString dataHome() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data);
}

QString standardRoot() {
    return dataHome() + QStringLiteral("/kestrova");
}

QString autostartFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

} // namespace win::machine
