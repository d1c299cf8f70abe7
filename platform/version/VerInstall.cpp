#include "platform/version/VerInstall.h"

#include "platform/machine/Machine.h"
#include "platform/version/FileVersion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace win {

namespace {

QString joined(const QString& dir, const QString& name) {
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('\\')))
        return dir + name;
    return dir + QLatin1Char('\\') + name;
}

// A file's record as the caller read it, else read here.
bool versionOf(const KnownVersion& known, const QString& linuxPath, VS_FIXEDFILEINFO& info) {
    if (!known.read)
        return ReadFileVersion(linuxPath, info);
    info = known.info;
    return known.present;
}

// The folders files were named in since they were last flushed, in the order first named in.
class NamedIn {
public:
    void add(const QString& folder) {
        if (!folders_.contains(folder))
            folders_.append(folder);
    }
    QStringList take() { return std::exchange(folders_, QStringList()); }

private:
    QStringList folders_;
};

NamedIn& namedIn() {
    static NamedIn folders;
    return folders;
}

// Gives a file written without a name its name: straight from its handle where the process
// may, else through the handle's entry in /proc.
bool nameUnnamed(int fd, const QByteArray& path) {
    if (::linkat(fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
}

bool older(const VS_FIXEDFILEINFO& a, const VS_FIXEDFILEINFO& b) {
    if (a.dwFileVersionMS != b.dwFileVersionMS)
        return a.dwFileVersionMS < b.dwFileVersionMS;
    return a.dwFileVersionLS < b.dwFileVersionLS;
}

} // namespace

unsigned long VerInstallFileA(unsigned long flags, const QString& srcName, const QString& destName,
                              const QString& srcDir, const QString& destDir,
                              const QString& /*curDir*/, QString* tmpFile, unsigned tmpFileLength,
                              const KnownFiles& known) {
    const machine::PathFacts from =
        known.source ? *known.source : machine::inspect(joined(srcDir, srcName));
    if (from.onLinux.isEmpty() || !from.isFile || !from.readable)
        return VIF_CANNOTREADSRC;
    const machine::PathFacts to =
        known.dest ? *known.dest : machine::inspect(joined(destDir, destName));
    if (to.onLinux.isEmpty())
        return VIF_CANNOTCREATE;
    if (to.exists) {
        if (!to.isFile)
            return VIF_CANNOTDELETE;
        if (!(to.permissions & S_IWUSR))
            return VIF_WRITEPROT;
        VS_FIXEDFILEINFO have{};
        VS_FIXEDFILEINFO offered{};
        if (!(flags & VIFF_FORCEINSTALL) && versionOf(known.destVersion, to.onLinux, have) &&
            versionOf(known.sourceVersion, from.onLinux, offered) && older(offered, have))
            return VIF_SRCOLD;
    }

    const QString tempName =
        QStringLiteral("VIF%1.TMP")
            .arg(QRandomGenerator::global()->generate() & 0xFFFFF, 5, 16, QLatin1Char('0'));
    const QString folderOnLinux = QFileInfo(to.onLinux).absolutePath();
    const QByteArray tempPath = QFile::encodeName(folderOnLinux + QLatin1Char('/') + tempName);
    const QByteArray destPath = QFile::encodeName(to.onLinux);
    const int in = ::open(QFile::encodeName(from.onLinux).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return VIF_CANNOTREADSRC;
    // The copy is made writable by its owner and otherwise keeps the source's permissions.
    const mode_t mode = mode_t(from.permissions | S_IWUSR);
    // A new file is written without a name and given its name once complete, where the file
    // system allows; else under the temporary name, renamed at the end.
    int out = -1;
    if (!to.exists)
        out = ::open(QFile::encodeName(folderOnLinux).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                     mode);
    const bool unnamed = out >= 0;
    if (!unnamed)
        out = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        ::close(in);
        return VIF_CANNOTCREATE;
    }
    const auto fail = [&](unsigned long code) {
        ::close(out);
        ::close(in);
        if (!unnamed)
            ::unlink(tempPath.constData());
        return code;
    };
    // The kernel copies between the two files itself; a file system that cannot falls back
    // to one buffer for the run (a fresh megabyte for every small file costs more than its
    // copy).
    bool copied = false;
    {
        qint64 left = from.size;
        while (left > 0) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(left), 0);
            if (n <= 0)
                break;
            left -= n;
        }
        copied = left == 0;
        if (!copied) {
            // Start over with plain reads and writes.
            ::lseek(in, 0, SEEK_SET);
            ::lseek(out, 0, SEEK_SET);
            if (::ftruncate(out, 0) != 0)
                return fail(VIF_OUTOFSPACE);
        }
    }
    static QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (!copied) {
        const ssize_t n = ::read(in, buffer.data(), std::size_t(buffer.size()));
        if (n < 0)
            return fail(VIF_CANNOTREADSRC);
        if (n == 0)
            break;
        if (::write(out, buffer.constData(), std::size_t(n)) != n)
            return fail(VIF_OUTOFSPACE);
    }
    // The copy keeps the source's date, and its permissions whatever the creation mask took.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(from.modifiedSecs), from.modifiedNsecs}};
    ::futimens(out, times);
    ::fchmod(out, mode);
    // On the disk before it has its name: after a power cut the name holds the old file or
    // the whole new one, never an empty or torn one. What cannot be flushed was not written.
    if (::fsync(out) != 0)
        return fail(VIF_OUTOFSPACE);
    if (unnamed) {
        if (nameUnnamed(out, destPath)) {
            ::close(out);
            ::close(in);
            namedIn().add(folderOnLinux);
            return 0;
        }
        // The name was taken meanwhile (or the link cannot be made): replace it as below.
        if (!nameUnnamed(out, tempPath))
            return fail(VIF_CANNOTCREATE);
    }
    if (::close(out) != 0) {
        ::close(in);
        ::unlink(tempPath.constData());
        return VIF_OUTOFSPACE;
    }
    ::close(in);
    if (std::rename(tempPath.constData(), destPath.constData()) != 0) {
        if (tmpFile)
            *tmpFile = tempName.left(qsizetype(tmpFileLength) - 1);
        return VIF_CANNOTRENAME | VIF_TEMPFILE;
    }
    namedIn().add(folderOnLinux);
    return 0;
}

bool FlushInstalledFolders() {
    bool flushed = true;
    for (const QString& folder : namedIn().take()) {
        const int fd =
            ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        flushed = fd >= 0 && ::fsync(fd) == 0 && flushed;
        if (fd >= 0)
            ::close(fd);
    }
    return flushed;
}

} // namespace win
