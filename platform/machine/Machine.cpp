// The machine's root folder, its drive map and the program folder.
#include "platform/machine/Machine.h"

#include "platform/machine/MachineInternal.h"

#include <atomic>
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
    // The environment's variables the root comes from as last read, and the root they gave.
    QString machineVariable, dataVariable, homeVariable, environmentRoot;
};

RootState& rootState() {
    static RootState s;
    return s;
}

// The root the environment names. It is read at every path question, and made a clean path
// only when it changed.
const QString& defaultRoot(RootState& s) {
    const QString machine = qEnvironmentVariable("KV_MACHINE");
    const QString data = machine.isEmpty() ? qEnvironmentVariable("XDG_DATA_HOME") : QString();
    const QString home =
        machine.isEmpty() && data.isEmpty() ? qEnvironmentVariable("HOME") : QString();
    if (s.environmentRoot.isEmpty() || machine != s.machineVariable || data != s.dataVariable ||
        home != s.homeVariable) {
        s.machineVariable = machine;
        s.dataVariable = data;
        s.homeVariable = home;
        s.environmentRoot = machine.isEmpty() ? standardRoot() : QDir::cleanPath(machine);
    }
    return s.environmentRoot;
}

// The machine's root, its folders made on first use. Asked by every path question on C:, so
// the root that was made is known by its text being the very one.
const QString& currentRoot(RootState& s) {
    const QString& r = s.rootOverride.isEmpty() ? defaultRoot(s) : s.rootOverride;
    if (s.createdRoot.isSharedWith(r))
        return s.createdRoot;
    if (s.createdRoot != r) {
        s.driveC = r + QStringLiteral("/drive_c");
        QDir().mkpath(s.driveC);
    }
    s.createdRoot = r;
    return s.createdRoot;
}

QString driveCFolder() {
    RootState& s = rootState();
    QMutexLocker lock(&s.mutex);
    currentRoot(s);
    return s.driveC;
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

namespace {

// Most questions are answered by one look and need no number: it is given on first need.
std::atomic<std::uint64_t> questionsNumbered{0};
thread_local int questionDepth = 0;
thread_local std::uint64_t questionOpen = 0;

} // namespace

Question::Question() {
    ++questionDepth;
}

Question::~Question() {
    if (--questionDepth == 0)
        questionOpen = 0;
}

std::uint64_t openQuestion() {
    if (questionDepth == 0)
        return 0;
    if (questionOpen == 0)
        questionOpen = ++questionsNumbered;
    return questionOpen;
}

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
    letter = isDriveLetter(letter) ? QChar(letter.unicode() & ~char16_t(0x20)) : letter.toUpper();
    if (letter == QLatin1Char('C'))
        return {driveCFolder(), DriveType::Fixed};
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
    RootState& s = rootState();
    QMutexLocker lock(&s.mutex);
    return currentRoot(s);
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
