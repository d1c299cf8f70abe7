/*
 * Holds one hive file as parsed data in memory and settles on each read whether that copy still
 * matches the disk. A read goes from a stat to a comparison of bytes to a full parse, and stops at
 * the first step that answers. A change takes the lock, loads the file afresh, edits a copy and
 * replaces the file by rename. Both store their outcome through remember(), so bytes, stamp and
 * hive stay in step. Damaged text found by a read is passed to modify(), because the file may be
 * moved aside only under the lock.
 */
#include "platform/registry/HiveFile.h"

#include "platform/registry/Registry.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QtGlobal>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace win {

namespace {

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The inode shows a replacement by rename; ctime shows a change even when a program has set mtime
// back.
HiveFile::Stamp stampOf(const struct stat& st) {
    HiveFile::Stamp stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.mtimeNs = nanoseconds(st.st_mtim);
    stamp.ctimeNs = nanoseconds(st.st_ctim);
    return stamp;
}

QMutex keptMutex;
// The caller must hold keptMutex: the list is shared by the HiveFile objects of the process.
QStringList& keptAside() {
    static QStringList kept;
    return kept;
}

} // namespace

QStringList detail::takeKeptAside() {
    QMutexLocker lock(&keptMutex);
    return std::exchange(keptAside(), QStringList());
}

HiveFile::HiveFile(const QString& linuxPath, const QString& rootName)
    : m_path(linuxPath), m_root(rootName), m_file(native(linuxPath)),
      m_lockFile(native(linuxPath + QStringLiteral(".lock"))) {}

HiveFile::Load HiveFile::load(QByteArray* bytes, Stamp* stamp) const {
    bytes->clear();
    *stamp = Stamp{};
    const int fd = ::open(m_file.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Load::Missing : Load::Unreadable;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // Taken from the open descriptor and before the reading, so the stamp belongs to the file
    // being read even if a rename replaces the path meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Load::Unreadable;
    *stamp = stampOf(st);
    bytes->reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Load::Unreadable;
        if (n == 0)
            break;
        bytes->append(buffer, qsizetype(n));
    }
    return Load::Ok;
}

// File times are coarse (a clock tick, more on some file systems): two changes close
// together may leave the same times, size and even inode. A stamp taken well after the
// file's last change proves that a later change would look different. Times with a
// fraction of a second come from a file system that steps in ticks (10 ms at most);
// whole seconds may be all a file system keeps, and FAT steps in two.
bool HiveFile::isSettled(const Stamp& stamp) const {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr qint64 second = 1'000'000'000;
    // Both times must be whole, since a fraction in either shows finer steps. Changed at 1000.25
    // s, a file is settled at 1000.36 but not at 1000.30; with both times at 1000 s it is not
    // settled until after 1002 s.
    const bool wholeSeconds = stamp.mtimeNs % second == 0 && stamp.ctimeNs % second == 0;
    const qint64 margin = wholeSeconds ? 2 * second : second / 10;
    // A file time in the future gives a negative difference, so the stamp stays unsettled and
    // reads keep comparing bytes.
    return nanoseconds(now) - std::max(stamp.mtimeNs, stamp.ctimeNs) > margin;
}

void HiveFile::remember(const QByteArray& bytes, const Stamp& stamp, const regtext::Hive& hive) {
    m_bytes = bytes;
    m_stamp = stamp;
    m_hive = hive;
    m_valid = true;
    m_settled = !stamp.exists || isSettled(stamp);
}

// current() has to run first, as it sets m_readable. The pointer is to the cached hive, whose
// content a later current() or modify() may replace.
const regtext::Hive* HiveFile::latest() {
    const regtext::Hive& hive = current();
    return m_readable ? &hive : nullptr;
}

const regtext::Hive& HiveFile::current() {
    const unsigned snapshot = detail::currentSnapshot();
    // Inside one snapshot a valid cache is not checked again, so all its reads agree. m_readable
    // also keeps its value: after a failed check, latest() goes on giving nullptr.
    if (snapshot != 0 && snapshot == m_snapshot && m_valid)
        return m_hive;
    m_snapshot = snapshot;
    m_readable = true;
    struct stat st {};
    // Only ENOENT means an empty hive; other stat errors go on to load(), which tells whether the
    // file can be read.
    if (::stat(m_file.constData(), &st) != 0 && errno == ENOENT) {
        if (!m_valid || m_stamp.exists)
            remember(QByteArray(), Stamp{}, regtext::Hive());
        return m_hive;
    }
    // Without m_settled, a second change of equal size within the same clock tick would go
    // unnoticed.
    if (m_valid && m_settled && stampOf(st) == m_stamp)
        return m_hive;

    QByteArray bytes;
    Stamp stamp;
    switch (load(&bytes, &stamp)) {
    // The file can vanish between the stat and the open.
    case Load::Missing:
        remember(QByteArray(), Stamp{}, regtext::Hive());
        return m_hive;
    case Load::Unreadable:
        qWarning("Registry: cannot read %s: %s", qPrintable(m_path), qPrintable(systemError()));
        m_readable = false;
        if (!m_valid)
            m_hive = regtext::Hive();
        return m_hive;
    case Load::Ok:
        break;
    }
    // The file was touched, or its stamp was too fresh to trust. Equal bytes save the parse, and
    // renewing the stamp here lets a later call stop at the stat.
    if (m_valid && bytes == m_bytes) {
        m_stamp = stamp;
        m_settled = isSettled(stamp);
        return m_hive;
    }
    regtext::Hive hive;
    QString error;
    if (regtext::parseHive(bytes, m_root, &hive, &error)) {
        remember(bytes, stamp, hive);
        return m_hive;
    }
    // Damaged: under the lock it is checked again and kept aside; the hive starts empty.
    if (modify([](regtext::Hive&, bool*) { return ERROR_SUCCESS; }) != ERROR_SUCCESS) {
        // Locking, reading or keeping aside failed. Clearing m_valid makes the next call try
        // again, even within the same snapshot.
        m_readable = false;
        m_valid = false;
        m_hive = regtext::Hive();
    }
    return m_hive;
}

// The lock is on a separate file because write() replaces the hive's inode, and a lock on the old
// one would not hold back a program opening the new one. Closing the returned descriptor releases
// it; O_CLOEXEC keeps it from programs started meanwhile.
int HiveFile::lock() const {
    const int fd = ::open(m_lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        qWarning("Registry: cannot lock %s: %s", qPrintable(m_path), qPrintable(systemError()));
        return -1;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            qWarning("Registry: cannot lock %s: %s", qPrintable(m_path), qPrintable(systemError()));
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

// Call with the lock held, or the file moved could be a good one just written by another program.
bool HiveFile::keepAside(const QString& reason) {
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // If the name ending in -1 is taken, link gives EEXIST and -2 is tried.
    for (int n = 1; n < 100000; ++n) {
        const QString aside = QStringLiteral("%1.damaged-%2-%3").arg(m_path, time).arg(n);
        // A hard link never replaces an existing file, so an earlier copy is never lost.
        bool kept = ::link(native(m_path).constData(), native(aside).constData()) == 0;
        if (!kept && errno == EEXIST)
            continue;
        // Some file systems have no hard links. rename would replace an existing target, hence the
        // check first.
        if (!kept && !QFileInfo::exists(aside))
            kept = ::rename(native(m_path).constData(), native(aside).constData()) == 0;
        else if (kept)
            kept = ::unlink(native(m_path).constData()) == 0;
        if (!kept) {
            qWarning("Registry: %s is damaged (%s) and cannot be kept aside: %s",
                     qPrintable(m_path), qPrintable(reason), qPrintable(systemError()));
            return false;
        }
        qWarning("Registry: %s was damaged (%s); it is kept as %s and the hive starts empty",
                 qPrintable(m_path), qPrintable(reason), qPrintable(aside));
        QMutexLocker lock(&keptMutex);
        keptAside().append(aside);
        return true;
    }
    return false;
}

// Needs the lock, as writers share one temporary name. It lies in the hive's folder, so the rename
// stays within one file system and readers see either the old file or the new one.
bool HiveFile::write(const QByteArray& bytes) {
    const QByteArray target = native(m_path);
    const QByteArray temp = native(m_path + QStringLiteral(".tmp"));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        qWarning("Registry: cannot write %s: %s", qPrintable(m_path), qPrintable(systemError()));
        return false;
    }
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777); // a hive the user restricted stays restricted
    bool ok = true;
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the bytes; zero counts as failure, so the loop cannot
        // spin.
        ok = n > 0;
        if (ok)
            done += n;
    }
    // The data must reach the disk before the rename, or a crash could leave the hive's name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        qWarning("Registry: cannot write %s: %s", qPrintable(m_path), qPrintable(systemError()));
        ::unlink(temp.constData());
        return false;
    }
    const QByteArray folder = native(QFileInfo(m_path).absolutePath());
    // Syncing the folder makes the rename itself durable. A failure here is not reported, since
    // the new file is already in place.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

long HiveFile::modify(const Edit& edit) {
    const int fd = lock();
    if (fd < 0)
        return ERROR_CANTWRITE;
    const auto unlock = qScopeGuard([fd] { ::close(fd); });

    QByteArray bytes;
    Stamp stamp;
    regtext::Hive hive;
    switch (load(&bytes, &stamp)) {
    case Load::Unreadable:
        qWarning("Registry: cannot read %s: %s", qPrintable(m_path), qPrintable(systemError()));
        return ERROR_CANTWRITE; // what cannot be read is not replaced
    case Load::Missing:
        break;
    case Load::Ok: {
        // The same text as last time is the same hive: only a changed file is parsed.
        if (m_valid && bytes == m_bytes) {
            // A copy, so an edit that fails halfway leaves the cached hive untouched.
            hive = m_hive;
            break;
        }
        QString error;
        if (!regtext::parseHive(bytes, m_root, &hive, &error)) {
            if (!keepAside(error))
                return ERROR_CANTWRITE;
            hive = regtext::Hive();
            // The path is now free, so the cache must describe a missing file: no bytes and an
            // empty stamp.
            bytes.clear();
            stamp = Stamp{};
        }
        break;
    }
    }
    // Stored before the edit, so the cache matches the disk if the edit fails, asks for no write
    // or cannot be written.
    remember(bytes, stamp, hive);

    bool doWrite = false;
    const long result = edit(hive, &doWrite);
    if (result != ERROR_SUCCESS || !doWrite)
        return result;
    const QByteArray text = regtext::serialize(hive, m_root);
    if (!write(text))
        return ERROR_CANTWRITE;
    // Still under the lock, so this stamp is the one of the file just written.
    struct stat st {};
    if (::stat(m_file.constData(), &st) == 0)
        remember(text, stampOf(st), hive);
    else
        m_valid = false;
    // The change is on disk even if the stat failed; the cleared m_valid then makes the next
    // current() read it back.
    return ERROR_SUCCESS;
}

} // namespace win
