#include "platform/machine/FolderIndex.h"

#include "platform/machine/MachineInternal.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace win::machine {

namespace detail {

namespace {

// Only on a local file system does the kernel report every change: not one made on another
// machine.
bool localFileSystem(const QString& folder) {
    struct statfs fs {};
    if (::statfs(NativePath(folder).c_str(), &fs) != 0)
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
// `take` returns false; false when the queue could not be read. One read empties it unless
// its events fill the buffer.
template <typename Take> bool readQueuedEvents(int fd, Take&& take) {
    constexpr ssize_t kLongestEvent = ssize_t(sizeof(inotify_event)) + NAME_MAX + 1;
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
        // Room for one more event was left: the queue held no more when it was read.
        if (n + kLongestEvent <= ssize_t(sizeof buffer))
            return true;
    }
}

// What the setup's copy pass has learnt of the names in the folders below the drive roots, kept
// while the kernel reports every change to them: the copy asks after each new name it is about
// to add to a folder, and would otherwise read the growing folder once for each file to rule out
// a name differing only in case. It lives only while a pass does (FolderIndexPass); outside
// one, and for any folder it cannot keep, the folder is read at once. A folder is kept only
// with every folder above it up to its drive root, each watched before the one in it and before
// its names are read, so a name any process makes, removes or renames afterwards is applied in
// order. A folder moved, removed, replaced or given other permissions is forgotten with
// everything below it; the folders above a drive root are watched for that alone, and any of
// them moved or removed forgets everything, as does an overflow of the kernel's queue. Kept are
// only folders on local file systems reached without symbolic links, and nothing of Z: (the
// whole Linux tree, where changes never stop).
class FolderIndex {
public:
    void beginPass() {
        QMutexLocker lock(&mutex_);
        // A queue refused before (too many in use) may be had now.
        if (passes_++ == 0)
            unavailable_ = false;
    }

    // The last pass to end drops everything kept.
    void endPass() {
        QMutexLocker lock(&mutex_);
        if (passes_ > 0 && --passes_ == 0)
            forgetAll();
    }

    // The entries of `folder` (at or below the drive root `top`) matching `name` (and, when
    // asked, `stem`) without regard to case; false when the folder cannot be read.
    bool match(const QString& folder, const QString& top, const QString& name, NameMatches& byName,
               const QString* stem, NameMatches* byStem) {
        QMutexLocker lock(&mutex_);
        Folder* kept = nullptr;
        if (keeping(top)) {
            catchUp();
            kept = folderAt(folder, top);
        }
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
    struct Folder {
        QString path;
        int parent = -1; // the kept folder it is in; none for a drive root
        std::vector<int> children;
        bool listed = false;                  // byFolded holds its names
        QHash<QString, QStringList> byFolded; // case-folded name -> the entries so spelled
    };

    static constexpr uint32_t kNames = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    static constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
    static constexpr std::size_t kMostFolders = 512;

    // Only within a pass, and below a drive root other than the Linux tree's.
    bool keeping(const QString& top) const {
        return passes_ > 0 && top.size() > 1 && top.startsWith(QLatin1Char('/'));
    }

    // The queue is read once per question, and only when kept names are about to answer.
    void catchUp() {
        const std::uint64_t question = openQuestion();
        if (question != 0 && question == caughtUpIn_)
            return;
        caughtUpIn_ = question;
        drainEvents();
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

    // The kept folder at `folder`, at or below `top`, watching first every folder above it;
    // none when it cannot be kept.
    Folder* folderAt(const QString& folder, const QString& top) {
        if (const auto known = wdOfPath_.find(folder); known != wdOfPath_.end())
            return &folders_.at(known->second);
        if (folder != top && !(folder.startsWith(top) && folder.at(top.size()) == QLatin1Char('/')))
            return nullptr;
        if (fd_ < 0 && !openQueue())
            return nullptr;
        if (folders_.size() >= kMostFolders)
            forgetAll();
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
            const int wd = ::inotify_add_watch(fd_, NativePath(path).c_str(),
                                               kNames | kGone | IN_ATTRIB | IN_ONLYDIR |
                                                   IN_DONT_FOLLOW | IN_MASK_ADD | IN_EXCL_UNLINK);
            if (wd < 0)
                return nullptr;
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
        // A change made while the watches were set is queued, and applied at the next
        // question: what this one finds is read after the watches stand.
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
            const int wd = ::inotify_add_watch(fd_, NativePath(path).c_str(),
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

    // Every watch is taken off one by one and the queue kept for the next pass: closing it
    // would wait for the kernel to let go of them all, longer than a measure of many files.
    void forgetAll() {
        if (fd_ >= 0) {
            for (const auto& [wd, folder] : folders_)
                ::inotify_rm_watch(fd_, wd);
            for (const int wd : std::as_const(ancestors_))
                ::inotify_rm_watch(fd_, wd);
        }
        folders_.clear();
        wdOfPath_.clear();
        ancestors_.clear();
        topsWatched_.clear();
    }

    void closeQueue() {
        forgetAll();
        ::close(fd_);
        fd_ = -1;
    }

    // Forgets a kept folder and everything below it.
    void drop(int wd, bool unwatch) {
        const auto it = folders_.find(wd);
        if (it == folders_.end())
            return;
        Folder gone = std::move(it->second);
        folders_.erase(it);
        wdOfPath_.erase(gone.path);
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
            closeQueue(); // the queue broke: keep nothing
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
            // The folder's own permissions: read afresh, with all below it.
            if (event.mask & IN_ATTRIB)
                drop(event.wd, true);
            return true;
        }
        Folder& folder = it->second;
        if ((event.mask & kNames) && folder.listed) {
            const QString name = QString::fromUtf8(event.name);
            if (event.mask & (IN_CREATE | IN_MOVED_TO))
                insertName(folder.byFolded, name);
            else
                removeName(folder.byFolded, name);
        }
        return true;
    }

    QMutex mutex_;
    int passes_ = 0;
    std::uint64_t caughtUpIn_ = 0; // the question for which the queue was read
    int fd_ = -1;
    bool unavailable_ = false;
    std::unordered_map<int, Folder> folders_;
    std::unordered_map<QString, int> wdOfPath_;
    QSet<int> ancestors_;       // watches on folders above a drive root
    QSet<QString> topsWatched_; // drive roots whose folders above are watched
};

FolderIndex& folderIndex() {
    static FolderIndex index;
    return index;
}

} // namespace

bool matchNames(const QString& folder, const QString& top, const QString& name, NameMatches& byName,
                const QString* stem, NameMatches* byStem) {
    return folderIndex().match(folder, top, name, byName, stem, byStem);
}

} // namespace detail

FolderIndexPass::FolderIndexPass() {
    detail::folderIndex().beginPass();
}

FolderIndexPass::~FolderIndexPass() {
    detail::folderIndex().endPass();
}

} // namespace win::machine
