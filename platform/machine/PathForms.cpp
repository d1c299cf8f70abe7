// Windows path strings and Linux paths: each name found on the disk with or without regard to
// case, the current drive and directory, and the Windows names of Linux entries.
#include "platform/machine/Machine.h"

#include "platform/machine/FolderIndex.h"
#include "platform/machine/MachineInternal.h"

#include <algorithm>
#include <map>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win::machine {

using namespace detail;

namespace {

// The process's current drive and the current directory of each drive, as Windows keeps them.
struct Places {
    QMutex mutex;
    QChar drive = QLatin1Char('C');
    // Current directory of each drive, as its components below the drive root.
    std::map<QChar, QStringList> directories;
};

Places& places() {
    static Places p;
    return p;
}

// The names in a folder, sorted without regard to case, names that differ only in case in
// their own order.
QStringList entryNames(const QString& folder) {
    QStringList names;
    readFolderNames(folder, [&](QString name) { names.append(std::move(name)); });
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// The entry of a folder that a Windows name denotes when the exact name is not there: the
// one entry that matches without regard to case, else (for "X.exe") the executable "X"
// (exactly, else the one entry matching it without regard to case).
QString findEntry(const QString& folder, const QString& top, const QString& name) {
    const bool exe = name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
    const QString stem = exe ? name.left(name.size() - 4) : QString();
    NameMatches byName, byStem;
    if (!matchNames(folder, top, name, byName, exe ? &stem : nullptr, &byStem))
        return QString();
    // An entry the exact look missed (a dangling link) still matches exactly.
    if (byName.exact)
        return name;
    if (byName.count == 1)
        return byName.found;
    if (byName.count == 0 && exe && byStem.count > 0 && (byStem.exact || byStem.count == 1)) {
        const QString program = byStem.exact ? stem : byStem.found;
        if (isLinuxProgram(QFileInfo(joinLinux(folder, program))))
            return program;
    }
    return QString();
}

// The root below which folders' names may be kept: not on a drive whose disk can be changed,
// where a disk put in is mounted over its folder without a word to the folder's watch.
QString keptRoot(const Drive& d) {
    return d.type == DriveType::Fixed || d.type == DriveType::RamDisk ? d.linuxRoot : QString();
}

// One look at an entry as it is now, through a link to what it leads to; false when it is not
// there.
bool existsExactly(const QString& linuxPath, struct stat* found = nullptr) {
    struct stat st;
    return ::stat(NativePath(linuxPath).c_str(), found ? found : &st) == 0;
}

struct Resolved {
    QChar drive;
    QStringList components; // below the drive root, as found on disk where they exist
    QString onLinux;
    bool ok = false;
    bool looked = false;  // the entry was looked at as spelled and found: `found` holds it
    bool missing = false; // a name along the path is not in its folder
    struct stat found;    // read only once `looked`
};

bool isSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// A full path of plain names ("C:\\A\\B.TXT", no "." or ".."), spelled on Linux as it stands;
// false for any other path. Every full path a program names goes through here first, so the
// path is swept without a branch for each character where it can be.
bool plainFullPath(const QString& windowsPath, QChar& drive, Drive& d, QString& onLinux) {
    const QStringView path(windowsPath);
    const qsizetype n = path.size();
    if (n < 3 || path[1] != u':' || !isDriveLetter(path[0]) || !isSeparator(path[2]))
        return false;
    const char16_t* in = path.utf16();
    // A name that begins with a dot is rare: looked for in one sweep, then taken apart.
    unsigned dotName = 0;
    for (qsizetype i = 3; i < n; ++i)
        dotName |=
            unsigned(in[i] == u'.') & (unsigned(in[i - 1] == u'\\') | unsigned(in[i - 1] == u'/'));
    for (qsizetype i = dotName ? 3 : n; i < n; ++i) {
        if (in[i] != u'.' || !isSeparator(path[i - 1]))
            continue;
        const qsizetype end = i + 1 < n && path[i + 1] == u'.' ? i + 2 : i + 1;
        if (end == n || isSeparator(path[end]))
            return false;
    }
    drive = QChar(path[0].unicode() & ~char16_t(0x20)); // a letter, in upper case
    d = driveOf(drive);
    const QString& root = d.linuxRoot;
    if (root.isEmpty()) {
        onLinux.clear();
        return true;
    }
    const qsizetype base = root.size();
    const bool rootSlash = root.endsWith(QLatin1Char('/'));
    // The common spelling: names between single backslashes, none at the end.
    unsigned odd = n == 3 || in[n - 1] == u'\\' || in[3] == u'\\';
    for (qsizetype i = 3; i < n; ++i)
        odd |= unsigned(in[i] == u'/') | (unsigned(in[i] == u'\\') & unsigned(in[i - 1] == u'\\'));
    if (!odd) {
        const qsizetype from = rootSlash ? 3 : 2;
        QString spelled(base + n - from, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(spelled.data());
        std::copy_n(root.utf16(), base, out);
        out += base - from;
        for (qsizetype i = from; i < n; ++i)
            out[i] = in[i] == u'\\' ? u'/' : in[i];
        onLinux = std::move(spelled);
        return true;
    }
    // Else each run of separators becomes one slash; none is left at the end.
    onLinux = root;
    onLinux.resize(base + n - 2);
    QChar* out = onLinux.data() + base;
    qsizetype k = 0;
    bool separator = true; // the one after the drive
    for (qsizetype i = 3; i < n; ++i) {
        const QChar c = path[i];
        if (isSeparator(c)) {
            separator = true;
            continue;
        }
        if (separator && !(k == 0 && rootSlash))
            out[k++] = QLatin1Char('/');
        separator = false;
        out[k++] = c;
    }
    onLinux.truncate(base + k);
    return true;
}

QStringList plainComponents(const QString& windowsPath) {
    QString rest = windowsPath.mid(3);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// `withComponents`: the caller wants the path's components even when the path is there.
Resolved resolve(const QString& windowsPath, bool withComponents = false) {
    const Question question;
    Resolved r;
    // The common case, a full path that is there as spelled: one look, no further work.
    bool lookedWhole = false;
    {
        QChar drive;
        Drive d;
        QString onLinux;
        if (plainFullPath(windowsPath, drive, d, onLinux)) {
            if (onLinux.isEmpty())
                return r;
            if (onLinux == d.linuxRoot || existsExactly(onLinux, &r.found)) {
                r.looked = onLinux != d.linuxRoot;
                r.drive = drive;
                r.onLinux = std::move(onLinux);
                if (withComponents)
                    r.components = plainComponents(windowsPath);
                r.ok = true;
                return r;
            }
            lookedWhole = true;
            // Not there as spelled: when its folder is, only the last name is looked for
            // without regard to case.
            const qsizetype slash = onLinux.lastIndexOf(QLatin1Char('/'));
            const QString folder = slash == 0 ? QStringLiteral("/") : onLinux.left(slash);
            if (folder.size() >= d.linuxRoot.size() &&
                (folder == d.linuxRoot || existsExactly(folder))) {
                const QString found = findEntry(folder, keptRoot(d), onLinux.mid(slash + 1));
                r.drive = drive;
                r.onLinux = found.isEmpty() ? onLinux : joinLinux(folder, found);
                r.missing = found.isEmpty();
                if (withComponents) {
                    r.components = plainComponents(windowsPath);
                    if (!found.isEmpty())
                        r.components.last() = found;
                }
                r.ok = true;
                return r;
            }
        }
    }
    QString path = windowsPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QChar drive;
    QStringList base;
    {
        Places& s = places();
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
    const QString top = keptRoot(d);

    QStringList components = base;
    appendPathNames(components, path);

    // The whole path as spelled is the common case: one look. Else the deepest folder that
    // exists as spelled, and below it one reading of each folder a name must be found in.
    QString onLinux = d.linuxRoot;
    qsizetype length = onLinux.size();
    for (const QString& part : components)
        length += part.size() + 1;
    onLinux.reserve(length);
    std::vector<qsizetype> ends; // where the spelling of each folder along the path ends
    ends.reserve(std::size_t(components.size()));
    for (const QString& part : components) {
        appendName(onLinux, part);
        ends.push_back(onLinux.size());
    }
    if (!components.isEmpty() && !lookedWhole && existsExactly(onLinux, &r.found))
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
    struct stat folderStat {};
    bool folderLooked = false; // folderStat holds the folder names are looked for in
    for (;; --exact) {
        if (exact == 0) {
            folder = d.linuxRoot;
            break;
        }
        folder = onLinux.left(ends[std::size_t(exact - 1)]);
        if (existsExactly(folder, &folderStat)) {
            folderLooked = true;
            break;
        }
    }
    onLinux = folder;
    bool existing = true;
    for (qsizetype i = exact; i < components.size(); ++i) {
        QString& part = components[i];
        if (existing) {
            QString candidate = onLinux;
            appendName(candidate, part);
            struct stat st {};
            if (i > exact && existsExactly(candidate, &st)) {
                onLinux = std::move(candidate);
                folderStat = st;
                folderLooked = true;
                continue;
            }
            const QString found = findEntry(onLinux, top, part);
            folderLooked = false;
            if (found.isEmpty())
                existing = false;
            else
                part = found;
        }
        appendName(onLinux, part);
    }
    if (existing && folderLooked) {
        // The last name was there as spelled below a folder found without regard to case.
        r.found = folderStat;
        r.looked = true;
    }
    r.drive = drive;
    r.components = components;
    r.onLinux = onLinux;
    r.missing = !existing;
    r.ok = true;
    return r;
}

// The entry a resolved path names, looked at once; false when it is not there.
bool lookAt(Resolved& r) {
    if (!r.ok || r.missing)
        return false;
    if (r.looked)
        return true;
    r.looked = existsExactly(r.onLinux, &r.found);
    return r.looked;
}

QString windowsName(QChar drive, const QStringList& components) {
    return QString(drive) + QStringLiteral(":\\") + components.join(QLatin1Char('\\'));
}

// What the entry a resolved path names is, from its one look; the path's Linux spelling moves
// into the facts.
PathFacts factsOf(Resolved& r) {
    PathFacts facts;
    const bool there = lookAt(r);
    facts.onLinux = std::move(r.onLinux);
    if (!there)
        return facts;
    const mode_t mode = r.found.st_mode;
    facts.exists = true;
    facts.isDir = S_ISDIR(mode);
    facts.isFile = S_ISREG(mode);
    facts.size = qint64(r.found.st_size);
    facts.permissions = unsigned(mode & 0777);
    facts.modifiedSecs = qint64(r.found.st_mtim.tv_sec);
    facts.modifiedNsecs = long(r.found.st_mtim.tv_nsec);
    // The programs never change their user: it is asked once.
    static const uid_t uid = ::geteuid();
    static const gid_t gid = ::getegid();
    facts.readable = uid == 0 || (r.found.st_uid == uid   ? (mode & S_IRUSR)
                                  : r.found.st_gid == gid ? (mode & S_IRGRP)
                                                          : (mode & S_IROTH));
    return facts;
}

// The Windows name of a clean absolute Linux path; `known` is the entry's stat when the caller
// has looked at it (else the program rule looks for itself).
QString windowsPathOf(const QString& path, const struct stat* known) {
    // Where what `p` names below `folder` starts; -1 when it is neither the folder nor below.
    auto restAt = [](const QString& p, const QString& folder) -> qsizetype {
        if (!p.startsWith(folder))
            return -1;
        if (p.size() == folder.size() || folder.endsWith(QLatin1Char('/')))
            return folder.size();
        return p.at(folder.size()) == QLatin1Char('/') ? folder.size() + 1 : -1;
    };

    // The drive whose root is the longest prefix of the path names it; Z: takes the rest.
    std::map<QChar, Drive> drives = extraDrives();
    drives[QLatin1Char('C')] = driveOf(QLatin1Char('C'));
    QChar best = QLatin1Char('Z');
    QString bestPath = path;
    qsizetype bestAt = 1;
    qsizetype bestLength = 1;
    auto consider = [&](const QString& p) {
        for (const auto& [letter, d] : drives) {
            if (d.linuxRoot.size() <= bestLength)
                continue;
            const qsizetype at = restAt(p, d.linuxRoot);
            if (at >= 0) {
                best = letter;
                bestPath = p;
                bestAt = at;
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

    // A clean path: its names stand between single slashes.
    QString rest = bestPath.mid(bestAt);
    const qsizetype last = rest.lastIndexOf(QLatin1Char('/')) + 1;
    // Only a file without a dot in its name can be a program: anything else keeps its name
    // without a further look.
    if (last < rest.size() && !QStringView(rest).mid(last).contains(QLatin1Char('.')) &&
        (!known || S_ISREG(known->st_mode))) {
        const QFileInfo info(path);
        if (isLinuxProgram(info) && !QFileInfo::exists(path + QStringLiteral(".exe")))
            rest.replace(last, rest.size() - last, windowsEntryName(info));
    }
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    rest.prepend(QStringLiteral(":\\")).prepend(best);
    return rest;
}

} // namespace

void detail::forgetCurrentDirectories() {
    Places& s = places();
    QMutexLocker lock(&s.mutex);
    s.drive = QLatin1Char('C');
    s.directories.clear();
}

void appendPathNames(QStringList& names, const QString& path) {
    for (const QString& name : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            if (!names.isEmpty())
                names.removeLast();
            continue;
        }
        names.append(name);
    }
}

QString toLinuxPath(const QString& windowsPath) {
    return resolve(windowsPath).onLinux;
}

PathFacts inspect(const QString& windowsPath) {
    Resolved r = resolve(windowsPath);
    return factsOf(r);
}

QString toWindowsPath(const QString& linuxPath) {
    if (linuxPath.isEmpty())
        return QString();
    const Question question;
    return windowsPathOf(QDir::cleanPath(QDir(linuxPath).absolutePath()), nullptr);
}

QString existingWindowsPath(const QString& windowsPath, PathFacts* facts) {
    const Question question;
    Resolved r = resolve(windowsPath);
    const PathFacts found = factsOf(r);
    if (facts)
        *facts = found;
    if (!found.exists)
        return QString();
    // Resolved paths are clean already; only a machine root given as a relative path is not
    // absolute.
    return windowsPathOf(found.onLinux.startsWith(QLatin1Char('/'))
                             ? found.onLinux
                             : QDir::cleanPath(QDir(found.onLinux).absolutePath()),
                         &r.found);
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
    Places& s = places();
    QMutexLocker lock(&s.mutex);
    return s.drive;
}

QString currentDirectory() {
    Places& s = places();
    QMutexLocker lock(&s.mutex);
    const auto it = s.directories.find(s.drive);
    return windowsName(s.drive, it == s.directories.end() ? QStringList() : it->second);
}

bool setCurrentDrive(QChar letter) {
    if (!isDriveLetter(letter) || driveOf(letter).linuxRoot.isEmpty())
        return false;
    Places& s = places();
    QMutexLocker lock(&s.mutex);
    s.drive = letter.toUpper();
    return true;
}

bool setCurrentDirectory(const QString& windowsPath) {
    Resolved r = resolve(windowsPath, true);
    if (!lookAt(r) || !S_ISDIR(r.found.st_mode))
        return false;
    Places& s = places();
    QMutexLocker lock(&s.mutex);
    s.directories[r.drive] = r.components;
    return true;
}

} // namespace win::machine
