#include "platform/machine/Machine.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace win::machine {

namespace {

struct State {
    QMutex mutex;
    QString rootOverride;
    QString createdRoot; // the root whose folders were last made, so they are made once
    QString driveC;      // its C: folder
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

void appendName(QString& folder, const QString& name) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += name;
}

QString joinLinux(QString folder, const QString& name) {
    appendName(folder, name);
    return folder;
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

using IniSections = QHash<QString, QHash<QString, QString>>;
// One of the machine's own settings files in its root folder, as it reads now.
IniSections machineFile(const QString& name);

// The drives added by <root>/drives.ini; C: and Z: cannot be redefined.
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

// The machine's root and its C: folder, made on first use.
std::pair<QString, QString> rootFolders() {
    State& s = state();
    QMutexLocker lock(&s.mutex);
    const QString r = s.rootOverride.isEmpty() ? defaultRoot() : s.rootOverride;
    if (s.createdRoot != r) {
        s.driveC = r + QStringLiteral("/drive_c");
        QDir().mkpath(s.driveC);
        s.createdRoot = r;
    }
    return {r, s.driveC};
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

// Hands each name in a folder, without "." and "..", to `take`, read straight from the
// folder: nothing is looked up about each entry. False when the folder cannot be read.
template <typename Take> bool readFolderNames(const QString& folder, Take&& take) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        take(QFile::decodeName(n));
    }
    ::closedir(dir);
    return true;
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

// Only on a local file system does the kernel report every change: not one made on another
// machine.
bool localFileSystem(const QString& folder) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0x794C7630: // overlay
    case 0x4D44:     // fat
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs
    case 0x7366746E: // ntfs3
        return true;
    default:
        return false;
    }
}

// Hands each event queued on a change queue to `take`, in order, until the queue is empty or
// `take` returns false; false when the queue could not be read.
template <typename Take> bool readQueuedEvents(int fd, Take&& take) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            return true;
        if (n <= 0)
            return false;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (!take(*event))
                return true;
        }
    }
}

// The settings files are asked for on nearly every path a program names, and a machine's
// drives and kind seldom change: each file is read once and again only after the kernel
// reports a change in the machine's folder (any file made, written, renamed or removed there).
class SettingsFiles {
public:
    IniSections read(const QString& folder, const QString& name) {
        QMutexLocker lock(&mutex_);
        if (folder != folder_) {
            stop();
            folder_ = folder;
            watchable_ = localFileSystem(folder);
        }
        drainEvents();
        if (fd_ < 0 && watchable_)
            watch();
        if (fd_ < 0)
            return readIniFile(folder + QLatin1Char('/') + name);
        const auto known = files_.constFind(name);
        if (known != files_.constEnd())
            return *known;
        return *files_.insert(name, readIniFile(folder + QLatin1Char('/') + name));
    }

private:
    void stop() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        files_.clear();
    }

    // Watched before anything is read, so no change made after the reading goes unseen.
    void watch() {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(folder_).constData(),
                                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                                IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) >= 0)
            return;
        stop();
        watchable_ = false;
    }

    void drainEvents() {
        // Any change in the folder makes every file be read again; the folder itself gone,
        // moved or no longer watched is watched afresh.
        if (fd_ >= 0 && !readQueuedEvents(fd_, [this](const inotify_event& event) {
                files_.clear();
                if (event.mask &
                    (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
                    stop();
                    return false;
                }
                return true;
            }))
            stop();
    }

    QMutex mutex_;
    QString folder_;
    bool watchable_ = false;
    int fd_ = -1;
    QHash<QString, IniSections> files_;
};

IniSections machineFile(const QString& name) {
    static SettingsFiles files;
    return files.read(root(), name);
}

// What a name finds among a folder's entries: the entries equal to it without regard to case,
// and whether one of them is spelled exactly so.
struct NameMatches {
    QString found; // the last such entry
    int count = 0;
    bool exact = false;
};

// A map by name that is asked with a part of a longer text, without copying it.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(QStringView name) const noexcept {
        return std::hash<std::u16string_view>()(
            std::u16string_view(name.utf16(), std::size_t(name.size())));
    }
};
template <typename T> using ByName = std::unordered_map<QString, T, NameHash, std::equal_to<>>;

// What this process has learnt of the folders below the drive roots, kept while the kernel
// reports every change to them: a setup asks after the same file and folder several times for
// each file it copies, and would read a growing folder once per file to rule out a name
// differing only in case. A folder is kept only with every folder above it up to its drive
// root, each watched before the one in it and before anything in it is looked at, so a change
// any process makes afterwards is applied in order: a name made, removed or renamed, an entry
// written or its attributes changed. A folder moved, removed or replaced is forgotten with
// everything below it; the folders above a drive root are watched for that alone, and any of
// them moved or removed forgets everything, as does an overflow of the kernel's queue. Kept are
// only folders on local file systems reached without symbolic links, and nothing of Z: (the
// whole Linux tree, where changes never stop). Never kept is what a symbolic link leads to, nor
// a file with more than one name, which may be written through a folder not watched.
class WatchedFolders {
public:
    // Applies the changes reported since the last call: once for each path a program names.
    void catchUp() {
        QMutexLocker lock(&mutex_);
        drainEvents();
    }

    // Looks at `path`, an entry at or below the drive root `top` (clean, no slash at the end);
    // false when it is not there. What was looked at is kept where the kernel reports changes.
    bool look(const QString& path, const QString& top, struct stat* found) {
        QMutexLocker lock(&mutex_);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (!keepable(top) || path.size() <= top.size() || slash < top.size())
            return statOf(path, found);
        const QStringView folderPath = QStringView(path).left(slash);
        Folder* folder = nullptr;
        if (const auto known = wdOfPath_.find(folderPath); known != wdOfPath_.end())
            folder = &folders_.at(known->second);
        else if (knownAbsent(path.left(slash), top))
            return false;
        else
            folder = folderAt(path.left(slash), top);
        if (!folder)
            return statOf(path, found);
        const QStringView name = QStringView(path).mid(slash + 1);
        if (const auto kept = folder->looks.find(name); kept != folder->looks.end()) {
            if (kept->second.there && found)
                *found = kept->second.st;
            return kept->second.there;
        }
        struct stat st {};
        const QByteArray encoded = path.toUtf8();
        bool keep = true;
        bool there = ::lstat(encoded.constData(), &st) == 0;
        if (!there) {
            keep = errno == ENOENT;
        } else if (S_ISLNK(st.st_mode)) {
            // What a link leads to changes without a word from this folder.
            keep = false;
            there = ::stat(encoded.constData(), &st) == 0;
        } else if (S_ISDIR(st.st_mode) && wdOfPath_.find(QStringView(path)) == wdOfPath_.end()) {
            // A folder's own times change with its names, which only a watch on it reports:
            // it is watched first and looked at again.
            keep = folderAt(path, top) != nullptr;
            there = ::stat(encoded.constData(), &st) == 0;
            const auto again = wdOfPath_.find(folderPath);
            folder = again == wdOfPath_.end() ? nullptr : &folders_.at(again->second);
            keep = keep && there && folder;
        } else if (!S_ISDIR(st.st_mode) && st.st_nlink > 1) {
            keep = false; // may be written through another folder's name for it
        }
        if (keep)
            keepLook(*folder, name.toString(), there, st);
        if (there && found)
            *found = st;
        return there;
    }

    // The entries of `folder` (at or below the drive root `top`) matching `name` (and, when
    // asked, `stem`) without regard to case; false when the folder cannot be read.
    bool match(const QString& folder, const QString& top, const QString& name,
               NameMatches& byName, const QString* stem, NameMatches* byStem) {
        QMutexLocker lock(&mutex_);
        Folder* kept = keepable(top) ? folderAt(folder, top) : nullptr;
        if (kept && !kept->listed) {
            // Watched already: a change made while the names are read is applied after.
            if (!readNames(folder, kept->byFolded))
                return false;
            kept->listed = true;
        }
        QHash<QString, QStringList> read;
        if (!kept && !readNames(folder, read))
            return false;
        const auto& names = kept ? kept->byFolded : read;
        lookUp(names, name, byName);
        if (stem)
            lookUp(names, *stem, *byStem);
        return true;
    }

private:
    struct Look {
        bool there = false;
        struct stat st {};
    };
    struct Folder {
        QString path;
        int parent = -1; // the kept folder it is in; none for a drive root
        std::vector<int> children;
        bool listed = false;                   // byFolded holds its names
        QHash<QString, QStringList> byFolded;  // case-folded name -> the entries so spelled
        ByName<Look> looks;                    // entry name -> what a look at it found
    };

    static constexpr uint32_t kNames = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    static constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
    static constexpr std::size_t kMostFolders = 512;
    static constexpr std::size_t kMostLooks = 65536;

    static bool statOf(const QString& path, struct stat* found) {
        struct stat st {};
        const bool there = ::stat(QFile::encodeName(path).constData(), &st) == 0;
        if (there && found)
            *found = st;
        return there;
    }

    static bool keepable(const QString& top) {
        return top.size() > 1 && top.startsWith(QLatin1Char('/'));
    }

    static QString lastName(const QString& path) {
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }

    static void insertName(QHash<QString, QStringList>& names, const QString& name) {
        QStringList& spelled = names[name.toCaseFolded()];
        if (!spelled.contains(name))
            spelled.append(name);
    }
    static void removeName(QHash<QString, QStringList>& names, const QString& name) {
        const auto it = names.find(name.toCaseFolded());
        if (it == names.end())
            return;
        it->removeAll(name);
        if (it->isEmpty())
            names.erase(it);
    }
    static void lookUp(const QHash<QString, QStringList>& names, const QString& name,
                       NameMatches& m) {
        const auto it = names.constFind(name.toCaseFolded());
        if (it == names.constEnd())
            return;
        m.count = int(it->size());
        m.found = it->back();
        m.exact = it->contains(name);
    }

    static bool readNames(const QString& folder, QHash<QString, QStringList>& into) {
        return readFolderNames(folder, [&](const QString& name) { insertName(into, name); });
    }

    void keepLook(Folder& folder, const QString& name, bool there, const struct stat& st) {
        if (looks_ >= kMostLooks) {
            for (auto& [wd, f] : folders_)
                f.looks.clear();
            looks_ = 0;
        }
        if (folder.looks.insert_or_assign(name, Look{there, st}).second)
            ++looks_;
    }

    void forgetLook(int wd, const QString& name) {
        const auto it = folders_.find(wd);
        if (it != folders_.end())
            looks_ -= it->second.looks.erase(name);
    }

    // True when a folder above `path` (and below `top`) was looked at and is not there.
    bool knownAbsent(const QString& path, const QString& top) const {
        QString entry = path;
        for (qsizetype slash = entry.lastIndexOf(QLatin1Char('/')); slash >= top.size();
             slash = entry.lastIndexOf(QLatin1Char('/'))) {
            const auto folder = wdOfPath_.find(QStringView(entry).left(slash));
            if (folder != wdOfPath_.end()) {
                const Folder& f = folders_.at(folder->second);
                const auto kept = f.looks.find(QStringView(entry).mid(slash + 1));
                return kept != f.looks.end() && !kept->second.there;
            }
            entry.truncate(slash);
        }
        return false;
    }

    // The kept folder at `folder`, at or below `top`, watching first every folder above it;
    // none when it cannot be kept.
    Folder* folderAt(const QString& folder, const QString& top) {
        if (const auto known = wdOfPath_.find(folder); known != wdOfPath_.end())
            return &folders_.at(known->second);
        if (folder != top &&
            !(folder.startsWith(top) && folder.at(top.size()) == QLatin1Char('/')))
            return nullptr;
        if (fd_ < 0 && !openQueue())
            return nullptr;
        if (folders_.size() >= kMostFolders) {
            forgetAll();
            if (!openQueue())
                return nullptr;
        }
        if (!watchAbove(top))
            return nullptr;
        const QStringList below =
            folder == top ? QStringList() : folder.mid(top.size() + 1).split(QLatin1Char('/'));
        int parent = -1;
        QString path = top;
        for (qsizetype i = -1; i < below.size(); ++i) {
            if (i >= 0)
                path += QLatin1Char('/') + below.at(i);
            if (const auto known = wdOfPath_.find(path); known != wdOfPath_.end()) {
                parent = known->second;
                continue;
            }
            // A link in the path would lead elsewhere without a word to the folders watched.
            // Files with no name in the folder (a copy still being written) go unreported.
            const int wd = ::inotify_add_watch(
                fd_, QFile::encodeName(path).constData(),
                kNames | kGone | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_ONLYDIR |
                    IN_DONT_FOLLOW | IN_MASK_ADD | IN_EXCL_UNLINK);
            if (wd < 0) {
                if (errno == ENOENT && parent >= 0)
                    keepLook(folders_.at(parent), lastName(path), false, {});
                return nullptr;
            }
            // The same folder by another path, or another kind of file system below.
            if (folders_.count(wd))
                return nullptr;
            if (!localFileSystem(path)) {
                if (!ancestors_.contains(wd))
                    ::inotify_rm_watch(fd_, wd);
                return nullptr;
            }
            Folder fresh;
            fresh.path = path;
            fresh.parent = parent;
            folders_.emplace(wd, std::move(fresh));
            wdOfPath_.insert_or_assign(path, wd);
            if (parent >= 0)
                folders_.at(parent).children.push_back(wd);
            parent = wd;
        }
        // Changes made while the watches were set.
        drainEvents();
        const auto kept = wdOfPath_.find(folder);
        return kept == wdOfPath_.end() ? nullptr : &folders_.at(kept->second);
    }

    // Watches each folder above the drive root for its own removal or move.
    bool watchAbove(const QString& top) {
        if (topsWatched_.contains(top))
            return true;
        QString path = QStringLiteral("/");
        const QStringList names = top.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const int wd = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                               kGone | IN_ONLYDIR | IN_DONT_FOLLOW | IN_MASK_ADD);
            if (wd < 0)
                return false;
            ancestors_.insert(wd);
            if (!path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            path += names.at(i);
        }
        if (!localFileSystem(top))
            return false;
        topsWatched_.insert(top);
        return true;
    }

    bool openQueue() {
        if (unavailable_)
            return false;
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        unavailable_ = fd_ < 0;
        return fd_ >= 0;
    }

    void forgetAll() {
        if (fd_ >= 0)
            ::close(fd_); // drops every watch with it
        fd_ = -1;
        folders_.clear();
        wdOfPath_.clear();
        ancestors_.clear();
        topsWatched_.clear();
        looks_ = 0;
    }

    // Forgets a kept folder and everything below it.
    void drop(int wd, bool unwatch) {
        const auto it = folders_.find(wd);
        if (it == folders_.end())
            return;
        Folder gone = std::move(it->second);
        folders_.erase(it);
        wdOfPath_.erase(gone.path);
        looks_ -= std::size_t(gone.looks.size());
        if (unwatch && !ancestors_.contains(wd))
            ::inotify_rm_watch(fd_, wd);
        for (const int child : gone.children)
            drop(child, true);
        const auto parent = folders_.find(gone.parent);
        if (parent != folders_.end())
            std::erase(parent->second.children, wd);
    }

    void drainEvents() {
        if (fd_ >= 0 &&
            !readQueuedEvents(fd_, [this](const inotify_event& event) { return apply(event); }))
            forgetAll(); // the queue broke: keep nothing
    }

    // One reported change applied to what is kept; false when nothing kept is left.
    bool apply(const inotify_event& event) {
        if ((event.mask & IN_Q_OVERFLOW) ||
            ((event.mask & kGone) && ancestors_.contains(event.wd))) {
            // Changes were lost, or a drive root may now be somewhere else.
            forgetAll();
            return false;
        }
        const auto it = folders_.find(event.wd);
        if (it == folders_.end())
            return true;
        if (event.mask & kGone) {
            // Moved, removed, or replaced by a folder renamed over it.
            drop(event.wd, !(event.mask & IN_IGNORED));
            return true;
        }
        if (event.len == 0) {
            // The folder's own permissions or times: looked at afresh, with all below it.
            if (event.mask & IN_ATTRIB)
                drop(event.wd, true);
            return true;
        }
        Folder& folder = it->second;
        const QString name = QString::fromUtf8(event.name);
        looks_ -= folder.looks.erase(name);
        if (event.mask & kNames) {
            // The folder's own size and times changed with its names.
            forgetLook(folder.parent, lastName(folder.path));
            if (folder.listed) {
                if (event.mask & (IN_CREATE | IN_MOVED_TO))
                    insertName(folder.byFolded, name);
                else
                    removeName(folder.byFolded, name);
            }
        }
        return true;
    }

    QMutex mutex_;
    int fd_ = -1;
    bool unavailable_ = false;
    std::unordered_map<int, Folder> folders_;
    ByName<int> wdOfPath_;
    QSet<int> ancestors_;        // watches on folders above a drive root
    QSet<QString> topsWatched_;  // drive roots whose folders above are watched
    std::size_t looks_ = 0;
};

WatchedFolders& watchedFolders() {
    static WatchedFolders folders;
    return folders;
}

// The entry of a folder that a Windows name denotes when the exact name is not there: the
// one entry that matches without regard to case, else (for "X.exe") the executable "X"
// (exactly, else the one entry matching it without regard to case).
QString findEntry(const QString& folder, const QString& top, const QString& name) {
    const bool exe = name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
    const QString stem = exe ? name.left(name.size() - 4) : QString();
    NameMatches byName, byStem;
    if (!watchedFolders().match(folder, top, name, byName, exe ? &stem : nullptr, &byStem))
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

// The root below which looks may be kept: not on a drive whose disk can be changed, where a
// disk put in is mounted over its folder without a word to the folder's watch.
QString keptRoot(const Drive& d) {
    return d.type == DriveType::Fixed || d.type == DriveType::RamDisk ? d.linuxRoot : QString();
}

// Looks at an entry at or below the drive root `top`.
bool existsExactly(const QString& linuxPath, const QString& top, struct stat* found = nullptr) {
    return watchedFolders().look(linuxPath, top, found);
}

struct Resolved {
    QChar drive;
    QStringList components; // below the drive root, as found on disk where they exist
    QString onLinux;
    bool ok = false;
    bool looked = false;  // the entry was looked at as spelled and found: `found` holds it
    bool missing = false; // a name along the path is not in its folder
    QString top;          // the drive's root on Linux where looks below it may be kept
    struct stat found {};
};

bool isSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// A full path of plain names ("C:\\A\\B.TXT", no "." or ".."), spelled on Linux as it stands;
// false for any other path.
bool plainFullPath(const QString& windowsPath, QChar& drive, Drive& d, QString& onLinux) {
    if (windowsPath.size() < 3 || windowsPath.at(1) != QLatin1Char(':') ||
        !isDriveLetter(windowsPath.at(0)) || !isSeparator(windowsPath.at(2)))
        return false;
    for (qsizetype i = 3; i < windowsPath.size(); ++i) {
        if (windowsPath.at(i) != QLatin1Char('.') || !isSeparator(windowsPath.at(i - 1)))
            continue;
        const qsizetype end =
            i + 1 < windowsPath.size() && windowsPath.at(i + 1) == QLatin1Char('.') ? i + 2 : i + 1;
        if (end == windowsPath.size() || isSeparator(windowsPath.at(end)))
            return false;
    }
    drive = windowsPath.at(0).toUpper();
    d = driveOf(drive);
    onLinux = d.linuxRoot;
    if (onLinux.isEmpty())
        return true;
    // Each run of separators becomes one slash; none is left at the end.
    const qsizetype base = onLinux.size();
    const bool rootSlash = onLinux.endsWith(QLatin1Char('/'));
    onLinux.resize(base + windowsPath.size() - 2);
    QChar* out = onLinux.data() + base;
    qsizetype n = 0;
    bool separator = true; // the one after the drive
    for (qsizetype i = 3; i < windowsPath.size(); ++i) {
        const QChar c = windowsPath.at(i);
        if (isSeparator(c)) {
            separator = true;
            continue;
        }
        if (separator && !(n == 0 && rootSlash))
            out[n++] = QLatin1Char('/');
        separator = false;
        out[n++] = c;
    }
    onLinux.truncate(base + n);
    return true;
}

QStringList plainComponents(const QString& windowsPath) {
    QString rest = windowsPath.mid(3);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// `withComponents`: the caller wants the path's components even when the path is there.
Resolved resolve(const QString& windowsPath, bool withComponents = false) {
    Resolved r;
    watchedFolders().catchUp();
    // The common case, a full path that is there as spelled: one look, no further work.
    bool lookedWhole = false;
    {
        QChar drive;
        Drive d;
        QString onLinux;
        if (plainFullPath(windowsPath, drive, d, onLinux)) {
            if (onLinux.isEmpty())
                return r;
            r.top = keptRoot(d);
            if (onLinux == d.linuxRoot || existsExactly(onLinux, r.top, &r.found)) {
                r.looked = onLinux != d.linuxRoot;
                r.drive = drive;
                r.onLinux = onLinux;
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
                (folder == d.linuxRoot || existsExactly(folder, r.top, nullptr))) {
                const QString found = findEntry(folder, r.top, onLinux.mid(slash + 1));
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
    r.top = keptRoot(d);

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
    if (!components.isEmpty() && !lookedWhole && existsExactly(onLinux, r.top, &r.found))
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
        if (existsExactly(folder, r.top, &folderStat)) {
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
            if (i > exact && existsExactly(candidate, r.top, &st)) {
                onLinux = std::move(candidate);
                folderStat = st;
                folderLooked = true;
                continue;
            }
            const QString found = findEntry(onLinux, r.top, part);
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
    r.looked = existsExactly(r.onLinux, r.top, &r.found);
    return r.looked;
}

QString windowsName(QChar drive, const QStringList& components) {
    return QString(drive) + QStringLiteral(":\\") + components.join(QLatin1Char('\\'));
}

} // namespace

QString root() {
    return rootFolders().first;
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
    const auto ini = machineFile(QStringLiteral("machine.ini"));
    const auto section = ini.value(QStringLiteral("platform"));
    kind.nt =
        section.value(QStringLiteral("family")).compare(QLatin1String("NT"), Qt::CaseInsensitive) ==
        0;
    kind.newShell =
        section.value(QStringLiteral("newshell"), QStringLiteral("1")) != QLatin1String("0");
    return kind;
}

bool protocolSequenceInstalled(const QString& protseq) {
    const auto ini = machineFile(QStringLiteral("machine.ini"));
    const QString listed =
        ini.value(QStringLiteral("network")).value(QStringLiteral("protocolsequences"));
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
    if (!lookAt(r))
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

namespace {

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

QString toWindowsPath(const QString& linuxPath) {
    if (linuxPath.isEmpty())
        return QString();
    return windowsPathOf(QDir::cleanPath(QDir(linuxPath).absolutePath()), nullptr);
}

QString existingWindowsPath(const QString& windowsPath) {
    Resolved r = resolve(windowsPath);
    if (!lookAt(r))
        return QString();
    // Resolved paths are clean already; only a machine root given as a relative path is not
    // absolute.
    return windowsPathOf(r.onLinux.startsWith(QLatin1Char('/'))
                             ? r.onLinux
                             : QDir::cleanPath(QDir(r.onLinux).absolutePath()),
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
    Resolved r = resolve(windowsPath, true);
    if (!lookAt(r) || !S_ISDIR(r.found.st_mode))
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
