// The language's file statements (Dir, FileCopy, Kill, Name, ...) on Windows path strings.
#include "platform/kernel/Kernel.h"

#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Wildcards.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

namespace machine = win::machine;

struct PathParts {
    QString folder; // with its drive and trailing backslash; "" is the current directory
    QString name;
};

PathParts split(const QString& windowsPath) {
    QString path = windowsPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0 && path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        cut = 1; // "C:*.txt" is on the current directory of C:
    return {path.left(cut + 1), path.mid(cut + 1)};
}

QString lastComponent(const QString& windowsPath) {
    return split(windowsPath).name;
}

// Wildcards as Windows matches names: * any run, ? any one character, no regard to case;
// "*.*" is every name, with or without a dot.
bool matches(const QString& pattern, const QString& name) {
    return pattern == QLatin1String("*.*") ||
           vb::matchesWildcards(name, pattern, {.ignoreCase = true, .anyOne = true});
}

// The language's number for a failed file operation.
int errorFor(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return errDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return errPermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return errPathNotFound;
    default:
        return errPathFileAccess;
    }
}

[[noreturn]] void raiseDeviceUnavailable() {
    vb::raise(vb::errDeviceUnavailable);
}

// The read-only attribute of a Windows file is the owner's missing write permission.
bool readOnly(const QFileInfo& info) {
    return !(info.permissions() & QFileDevice::WriteOwner);
}

QString existingFolder(const QString& windowsFolder) {
    const QString onLinux = machine::toLinuxPath(windowsFolder);
    return !onLinux.isEmpty() && QFileInfo(onLinux).isDir() ? onLinux : QString();
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

struct DirSearch {
    bool started = false;
    QStringList matches;
    qsizetype next = 0;
};

DirSearch& search() {
    static DirSearch s;
    return s;
}

// A copy is written to ".<name>.copy-XXXXXX" beside its destination and holds a lock on it
// while it runs. One whose lock is free was left by a copy that was killed half-way: the
// next copy to the same destination removes it.
QString copyPrefix(const QFileInfo& target) {
    return QStringLiteral(".") + target.fileName() + QStringLiteral(".copy-");
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void removeKilledCopies(const QFileInfo& target) {
    const QString folder = target.absolutePath();
    const QString prefix = copyPrefix(target);
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QByteArray path = native(folder + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Still the file that was found: a copy that has just finished renamed it away.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

// A new temporary, locked before anyone could take it for a killed copy's.
int createLockedTemporary(const QFileInfo& target, QByteArray* temp) {
    for (;;) {
        *temp = native(target.absolutePath() + QLatin1Char('/') + copyPrefix(target) +
                       QStringLiteral("XXXXXX"));
        const int fd = ::mkostemp(temp->data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (sameFile(fd, *temp))
            return fd;
        // Removed in the moment before the lock, as a killed copy's: made anew.
        ::close(fd);
    }
}

// Copies into a new file beside the destination; only a complete copy replaces it.
void copyFile(const QString& from, const QString& to) {
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        raise(errno == ENOENT ? errFileNotFound : errorFor(errno));
    const auto closeIn = qScopeGuard([in] { ::close(in); });
    struct stat st {};
    if (::fstat(in, &st) != 0)
        raise(errorFor(errno));

    const QFileInfo target(to);
    removeKilledCopies(target);
    QByteArray temp;
    const int out = createLockedTemporary(target, &temp);
    if (out < 0)
        raise(errorFor(errno));
    bool done = false;
    bool closed = false;
    const auto cleanUp = qScopeGuard([&] {
        if (!done)
            ::unlink(temp.constData());
        if (!closed)
            ::close(out);
    });

    int failure = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : 0;
            break;
        }
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(out, buffer + written, size_t(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                failure = w < 0 ? errno : ENOSPC;
                break;
            }
            written += w;
        }
        if (failure)
            break;
    }
    // The copy keeps the source's permissions (a program stays executable) and its time.
    if (!failure && ::fchmod(out, st.st_mode & 07777) != 0)
        failure = errno;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (!failure && ::futimens(out, times) != 0)
        failure = errno;
    if (!failure && ::fsync(out) != 0)
        failure = errno;
    // Renamed while still locked, so no other copy takes it for a killed one's meanwhile.
    if (!failure && ::rename(temp.constData(), native(to).constData()) != 0)
        failure = errno;
    if (!failure)
        done = true;
    closed = true;
    ::close(out); // what it could report, the sync above has reported
    if (failure)
        raise(errorFor(failure));
}

} // namespace

QString Dir(const QString& pattern, int attributes) {
    DirSearch& s = search();
    s = DirSearch{};
    s.started = true;
    const PathParts parts = split(pattern);
    const QString name = parts.name.isEmpty() ? QStringLiteral("*") : parts.name;
    const QString folder = existingFolder(parts.folder);
    if (folder.isEmpty())
        return QString();
    const auto wanted = [&name](const QString& entry) { return matches(name, entry); };
    for (const machine::FolderEntry& e : machine::listFolder(folder, wanted)) {
        const bool wantedKind =
            e.info.isFile() || (e.info.isDir() && (attributes & vbDirectory) != 0);
        if (wantedKind)
            s.matches << e.windowsName;
    }
    return Dir();
}

QString Dir() {
    DirSearch& s = search();
    if (!s.started)
        raise(errInvalidProcedureCall);
    return s.next < s.matches.size() ? s.matches.at(s.next++) : QString();
}

QDateTime FileDateTime(const QString& path) {
    const QString onLinux = machine::toLinuxPath(path);
    const QFileInfo info(onLinux);
    if (onLinux.isEmpty() || !info.exists())
        raise(errFileNotFound);
    return info.lastModified();
}

qint64 FileLen(const QString& path) {
    const QString onLinux = machine::toLinuxPath(path);
    const QFileInfo info(onLinux);
    if (onLinux.isEmpty() || !info.isFile())
        raise(errFileNotFound);
    return info.size();
}

void FileCopy(const QString& source, const QString& destination) {
    const QString from = machine::toLinuxPath(source);
    if (from.isEmpty() || !QFileInfo(from).isFile())
        raise(errFileNotFound);
    const QString to = machine::toLinuxPath(destination);
    if (to.isEmpty() || !QFileInfo(QFileInfo(to).absolutePath()).isDir())
        raise(errPathNotFound);
    const QFileInfo target(to);
    if (target.isDir() || (target.exists() && readOnly(target)))
        raise(errPathFileAccess);
    copyFile(from, to);
}

void Kill(const QString& pattern) {
    const PathParts parts = split(pattern);
    const QString folder = existingFolder(parts.folder);
    if (folder.isEmpty())
        raise(errPathNotFound);
    QList<QFileInfo> victims;
    const auto wanted = [&parts](const QString& entry) {
        return !parts.name.isEmpty() && matches(parts.name, entry);
    };
    for (const machine::FolderEntry& e : machine::listFolder(folder, wanted)) {
        if (e.info.isFile())
            victims << e.info;
    }
    if (victims.isEmpty())
        raise(errFileNotFound);
    for (const QFileInfo& info : victims) {
        if (readOnly(info))
            raise(errPathFileAccess);
        if (::unlink(native(info.filePath()).constData()) != 0)
            raise(errorFor(errno));
    }
}

void Name(const QString& oldPath, const QString& newPath) {
    const QString from = machine::toLinuxPath(oldPath);
    const QFileInfo source(from);
    if (from.isEmpty() || (!source.exists() && !source.isSymLink()))
        raise(errFileNotFound);
    QString to = machine::toLinuxPath(newPath);
    if (to.isEmpty())
        raise(errPathNotFound);
    if (to == from) {
        // Only the case of the name changes, which Windows allows.
        const QString spelled = lastComponent(newPath);
        if (spelled.isEmpty() || spelled == source.fileName())
            return;
        to = source.absolutePath() + QLatin1Char('/') + spelled;
    } else {
        const QFileInfo target(to);
        if (target.exists() || target.isSymLink())
            raise(errFileExists);
        if (!QFileInfo(target.absolutePath()).isDir())
            raise(errPathNotFound);
    }
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        raise(errorFor(errno));
}

void MkDir(const QString& path) {
    const QString onLinux = machine::toLinuxPath(path);
    if (onLinux.isEmpty())
        raise(errPathNotFound);
    const QFileInfo info(onLinux);
    if (info.exists() || info.isSymLink())
        raise(errPathFileAccess);
    if (!QFileInfo(info.absolutePath()).isDir())
        raise(errPathNotFound);
    if (::mkdir(native(onLinux).constData(), 0777) != 0)
        raise(errorFor(errno));
}

void RmDir(const QString& path) {
    const QString onLinux = machine::toLinuxPath(path);
    if (onLinux.isEmpty() || !QFileInfo(onLinux).isDir())
        raise(errPathNotFound);
    if (::rmdir(native(onLinux).constData()) != 0)
        raise(errno == ENOENT ? errPathNotFound : errPathFileAccess);
}

void ChDrive(const QString& drive) {
    if (drive.isEmpty())
        return;
    if (!machine::setCurrentDrive(drive.at(0)))
        raiseDeviceUnavailable();
}

void ChDir(const QString& path) {
    if (!machine::setCurrentDirectory(path))
        raise(errPathNotFound);
}

QString CurDir() {
    return machine::currentDirectory();
}

} // namespace vb
