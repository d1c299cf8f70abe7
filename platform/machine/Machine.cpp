#include "platform/machine/Machine.h"

#include <algorithm>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTextStream>

namespace win::machine {

namespace {

struct State {
    QMutex mutex;
    QString rootOverride;
    QString createdRoot; // the root whose folders were last made, so they are made once
    QString programFolderOverride;
    QChar drive = QLatin1Char('C');
    // Current directory of each drive, as its components below the drive root.
    std::map<QChar, QStringList> directories;
};

State& state() {
    static State s;
    return s;
}

QString defaultRoot() {
    const QString env = qEnvironmentVariable("KV_MACHINE");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/kestrova"));
}

QString joinLinux(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isDriveLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

struct Drive {
    QString linuxRoot;
    DriveType type = DriveType::NoRootDir;
};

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

// The drives added by <root>/drives.ini; C: and Z: cannot be redefined.
std::map<QChar, Drive> extraDrives() {
    std::map<QChar, Drive> drives;
    const auto ini = readIniFile(root() + QStringLiteral("/drives.ini"));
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
        return {root() + QStringLiteral("/drive_c"), DriveType::Fixed};
    if (letter == QLatin1Char('Z'))
        return {QStringLiteral("/"), DriveType::Fixed};
    if (!isDriveLetter(letter))
        return {};
    const auto drives = extraDrives();
    const auto it = drives.find(letter);
    return it == drives.end() ? Drive{} : it->second;
}

// The names in a folder, without "." and "..", read straight from the folder: nothing is
// looked up about each entry. Sorted without regard to case, names that differ only in case
// in their own order.
QStringList entryNames(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        names.append(QFile::decodeName(n));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// The entry of a folder that a Windows name denotes when the exact name is not there: the
// one entry that matches without regard to case, else (for "X.exe") the executable "X"
// (exactly, else the one entry matching it without regard to case). The folder is read once.
QString findEntry(const QString& folder, const QString& name) {
    const bool exe = name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
    const QString stem = exe ? name.left(name.size() - 4) : QString();
    QString found, program;
    int matches = 0, programMatches = 0;
    bool exactName = false, exactStem = false;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return QString();
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        const QString e = QFile::decodeName(n);
        if (e.size() == name.size() && e.compare(name, Qt::CaseInsensitive) == 0) {
            // An entry the exact look missed (a dangling link) still matches exactly.
            if (e == name)
                exactName = true;
            found = e;
            ++matches;
        } else if (exe && !exactStem && e.size() == stem.size() &&
                   e.compare(stem, Qt::CaseInsensitive) == 0) {
            exactStem = e == stem;
            program = e;
            ++programMatches;
        }
    }
    ::closedir(dir);
    if (exactName)
        return name;
    if (matches == 1)
        return found;
    if (matches == 0 && (exactStem || programMatches == 1) &&
        isLinuxProgram(QFileInfo(joinLinux(folder, program))))
        return program;
    return QString();
}

bool existsExactly(const QString& linuxPath, struct stat* found = nullptr) {
    struct stat st {};
    const bool there = ::stat(QFile::encodeName(linuxPath).constData(), &st) == 0;
    if (found && there)
        *found = st;
    return there;
}

struct Resolved {
    QChar drive;
    QStringList components; // below the drive root, as found on disk where they exist
    QString onLinux;
    bool ok = false;
    bool looked = false; // the entry was looked at as spelled and found: `found` holds it
    struct stat found {};
};

Resolved resolve(const QString& windowsPath) {
    Resolved r;
    QString path = windowsPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QChar drive;
    QStringList base;
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        drive = s.drive;
        if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && isDriveLetter(path.at(0))) {
            drive = path.at(0).toUpper();
            path = path.mid(2);
        } else if (path.startsWith(QLatin1String("\\\\"))) {
            return r; // network names are not part of this machine
        }
        if (!path.startsWith(QLatin1Char('\\'))) {
            const auto it = s.directories.find(drive);
            if (it != s.directories.end())
                base = it->second;
        }
    }
    const Drive d = driveOf(drive);
    if (d.linuxRoot.isEmpty())
        return r;

    QStringList components = base;
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components.append(part);
    }

    // The whole path as spelled is the common case: one look. Else the deepest folder that
    // exists as spelled, and below it one reading of each folder a name must be found in.
    QString onLinux = d.linuxRoot;
    for (const QString& part : components)
        onLinux = joinLinux(onLinux, part);
    if (!components.isEmpty() && existsExactly(onLinux, &r.found))
        r.looked = true;
    if (components.isEmpty() || r.looked) {
        r.drive = drive;
        r.components = components;
        r.onLinux = onLinux;
        r.ok = true;
        return r;
    }
    qsizetype exact = components.size() - 1; // components [0, exact) exist as spelled
    QString folder;
    for (;; --exact) {
        folder = d.linuxRoot;
        for (qsizetype i = 0; i < exact; ++i)
            folder = joinLinux(folder, components.at(i));
        if (exact == 0 || existsExactly(folder))
            break;
    }
    onLinux = folder;
    bool existing = true;
    for (qsizetype i = exact; i < components.size(); ++i) {
        QString& part = components[i];
        if (existing) {
            const QString candidate = joinLinux(onLinux, part);
            if (i > exact && existsExactly(candidate)) {
                onLinux = candidate;
                continue;
            }
            const QString found = findEntry(onLinux, part);
            if (found.isEmpty())
                existing = false;
            else
                part = found;
        }
        onLinux = joinLinux(onLinux, part);
    }
    r.drive = drive;
    r.components = components;
    r.onLinux = onLinux;
    r.ok = true;
    return r;
}

QString windowsName(QChar drive, const QStringList& components) {
    return QString(drive) + QStringLiteral(":\\") + components.join(QLatin1Char('\\'));
}

} // namespace

QString root() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const QString r = s.rootOverride.isEmpty() ? defaultRoot() : s.rootOverride;
    if (s.createdRoot != r) {
        QDir().mkpath(r + QStringLiteral("/drive_c"));
        s.createdRoot = r;
    }
    return r;
}

void setRoot(const QString& linuxPath) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.rootOverride = linuxPath.isEmpty() ? QString() : QDir::cleanPath(linuxPath);
    s.createdRoot.clear();
    // A new machine starts as a fresh process would: on C:\.
    s.drive = QLatin1Char('C');
    s.directories.clear();
}

QHash<QString, QHash<QString, QString>> readIniFile(const QString& linuxPath) {
    QHash<QString, QHash<QString, QString>> sections;
    // Most machines have no such file, and every path conversion asks; a failed open would
    // cost a file object and its error text each time.
    if (!QFileInfo::exists(linuxPath))
        return sections;
    QFile file(linuxPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    QString current;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed().toLower();
            sections[current];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        auto& section = sections[current];
        if (!section.contains(key))
            section.insert(key, line.mid(eq + 1).trimmed());
    }
    return sections;
}

DriveType driveType(QChar letter) {
    return driveOf(letter).type;
}

QString driveRoot(QChar letter) {
    return driveOf(letter).linuxRoot;
}

PlatformKind platformKind() {
    PlatformKind kind;
    const auto ini = readIniFile(root() + QStringLiteral("/machine.ini"));
    const auto section = ini.value(QStringLiteral("platform"));
    kind.nt =
        section.value(QStringLiteral("family")).compare(QLatin1String("NT"), Qt::CaseInsensitive) ==
        0;
    kind.newShell =
        section.value(QStringLiteral("newshell"), QStringLiteral("1")) != QLatin1String("0");
    return kind;
}

bool protocolSequenceInstalled(const QString& protseq) {
    const auto ini = readIniFile(root() + QStringLiteral("/machine.ini"));
    const QString listed = ini.value(QStringLiteral("network")).value(QStringLiteral("protocolsequences"));
    const QStringList names = listed.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return !protseq.isEmpty() && std::any_of(names.begin(), names.end(), [&](const QString& n) {
        return n.trimmed().compare(protseq, Qt::CaseInsensitive) == 0;
    });
}

QString toLinuxPath(const QString& windowsPath) {
    return resolve(windowsPath).onLinux;
}

PathFacts inspect(const QString& windowsPath) {
    Resolved r = resolve(windowsPath);
    PathFacts facts;
    facts.onLinux = r.onLinux;
    if (!r.ok)
        return facts;
    if (!r.looked && !existsExactly(r.onLinux, &r.found))
        return facts;
    const mode_t mode = r.found.st_mode;
    facts.exists = true;
    facts.isDir = S_ISDIR(mode);
    facts.isFile = S_ISREG(mode);
    facts.size = qint64(r.found.st_size);
    const uid_t uid = ::geteuid();
    facts.readable = uid == 0 || (r.found.st_uid == uid ? (mode & S_IRUSR)
                                  : r.found.st_gid == ::getegid() ? (mode & S_IRGRP)
                                                                  : (mode & S_IROTH));
    return facts;
}

QString toWindowsPath(const QString& linuxPath) {
    if (linuxPath.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(QDir(linuxPath).absolutePath());
    auto under = [](const QString& p, const QString& folder, QString* rest) {
        if (p == folder) {
            rest->clear();
            return true;
        }
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + '/';
        if (!p.startsWith(prefix))
            return false;
        *rest = p.mid(prefix.size());
        return true;
    };

    // The drive whose root is the longest prefix of the path names it; Z: takes the rest.
    std::map<QChar, Drive> drives = extraDrives();
    drives[QLatin1Char('C')] = driveOf(QLatin1Char('C'));
    QChar best = QLatin1Char('Z');
    QString bestRest = path.mid(1);
    qsizetype bestLength = 1;
    auto consider = [&](const QString& p) {
        for (const auto& [letter, d] : drives) {
            QString rest;
            if (d.linuxRoot.size() > bestLength && under(p, d.linuxRoot, &rest)) {
                best = letter;
                bestRest = rest;
                bestLength = d.linuxRoot.size();
            }
        }
    };
    consider(path);
    if (best == QLatin1Char('Z')) {
        // The root may be reached through a symbolic link.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty() && canonical != path) {
            for (auto& [letter, d] : drives) {
                const QString c = QFileInfo(d.linuxRoot).canonicalFilePath();
                if (!c.isEmpty())
                    d.linuxRoot = c;
            }
            consider(canonical);
        }
    }

    QStringList components = bestRest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!components.isEmpty()) {
        const QFileInfo info(path);
        if (isLinuxProgram(info) && !QFileInfo::exists(path + QStringLiteral(".exe")))
            components.last() = windowsEntryName(info);
    }
    return windowsName(best, components);
}

bool isLinuxProgram(const QFileInfo& info) {
    return info.isFile() && info.isExecutable() && !info.fileName().contains(QLatin1Char('.'));
}

QString windowsEntryName(const QFileInfo& info) {
    return isLinuxProgram(info) ? info.fileName() + QStringLiteral(".exe") : info.fileName();
}

QList<FolderEntry> listFolder(const QString& linuxFolder,
                              const std::function<bool(const QString&)>& wanted) {
    // Names alone come from the folder itself; each entry's kind and permissions cost a
    // look of their own, taken only for entries the caller may want.
    const QStringList names = entryNames(linuxFolder);
    QList<FolderEntry> entries;
    for (const QString& fileName : names) {
        const QString asProgram = fileName + QStringLiteral(".exe");
        if (wanted && !wanted(fileName) && !wanted(asProgram))
            continue;
        const QFileInfo info(joinLinux(linuxFolder, fileName));
        QString name = windowsEntryName(info);
        // A real "X.exe" beside the program "X" keeps both names apart.
        if (name != fileName && names.contains(asProgram))
            name = fileName;
        if (!wanted || wanted(name))
            entries.append({name, info});
    }
    return entries;
}

QChar currentDrive() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return s.drive;
}

QString currentDirectory() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const auto it = s.directories.find(s.drive);
    return windowsName(s.drive, it == s.directories.end() ? QStringList() : it->second);
}

bool setCurrentDrive(QChar letter) {
    if (!isDriveLetter(letter) || driveOf(letter).linuxRoot.isEmpty())
        return false;
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.drive = letter.toUpper();
    return true;
}

bool setCurrentDirectory(const QString& windowsPath) {
    const Resolved r = resolve(windowsPath);
    if (!r.ok || !QFileInfo(r.onLinux).isDir())
        return false;
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.directories[r.drive] = r.components;
    return true;
}

QString programFolder() {
    QString onLinux;
    {
        State& s = state();
        QMutexLocker lock(&s.mutex);
        onLinux = s.programFolderOverride;
    }
    if (onLinux.isEmpty())
        onLinux = QCoreApplication::applicationDirPath();
    return toWindowsPath(onLinux);
}

void setProgramFolder(const QString& linuxPath) {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.programFolderOverride = linuxPath;
}

QString autostartFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/autostart"));
}

} // namespace win::machine
