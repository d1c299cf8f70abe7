#include "platform/forms/WindowList.h"

#include "platform/machine/Machine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win {

namespace {

// A handle is the process id (at most 22 bits on Linux) above a 10-bit number of the
// process's own, so handles of live processes never collide. Handles below 1024 belong to
// no process (pid 0); the desktop takes one of them.
constexpr HWND DesktopHandle = 1;
constexpr unsigned SlotBits = 10;
constexpr unsigned SlotCount = 1u << SlotBits;

struct Entry {
    HWND hwnd = 0;
    QString windowClass;
    QString caption;
};

// Start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat), which
// tells a live process from a later one that got the same pid. Empty for a process that is
// gone or a zombie.
std::optional<qulonglong> startTime(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = f.readAll();
    // The command name in parentheses may itself hold blanks and parentheses.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is field 3 (state), so field 22 is fields[19].
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return std::nullopt;
    bool ok = false;
    const qulonglong t = fields[19].toULongLong(&ok);
    return ok ? std::optional<qulonglong>(t) : std::nullopt;
}

bool processAlive(qint64 pid, qulonglong start) {
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    const std::optional<qulonglong> t = startTime(pid);
    return t && *t == start;
}

// The session's runtime folder ($XDG_RUNTIME_DIR: this user's own, kept in memory and
// emptied at log-out) suits lists that describe running processes only, and making a file
// there costs a fraction of what it costs on disk. One machine's windows go together, by the
// machine's root. Without a runtime folder that is plainly this user's, the lists stay in
// the machine's root.
QString runtimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (xdg.isEmpty() || ::stat(xdg.constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return QString();
    return QFile::decodeName(xdg) + QStringLiteral("/kestrova-windows");
}

class OwnWindows {
public:
    OwnWindows() = default;
    OwnWindows(const OwnWindows&) = delete;
    OwnWindows& operator=(const OwnWindows&) = delete;
    // The program ends without closing its windows (it ends at once): the list goes with it.
    ~OwnWindows() {
        if (!m_lastFile.isEmpty()) {
            ::unlink(m_lastFile.constData());
            ::unlink((m_lastFile + ".tmp").constData());
        }
    }

    HWND add(const QString& windowClass, const QString& caption) {
        const HWND base = static_cast<HWND>(::getpid()) << SlotBits;
        for (unsigned tried = 0; tried < SlotCount - 1; ++tried) {
            m_next = m_next % (SlotCount - 1) + 1; // 1..1023
            const HWND h = base | m_next;
            if (!find(h)) {
                m_entries.push_back({h, windowClass, caption});
                publishSoon();
                return h;
            }
        }
        return 0;
    }
    void setCaption(HWND h, const QString& caption) {
        if (Entry* e = find(h); e && e->caption != caption) {
            e->caption = caption;
            publishSoon();
        }
    }
    // Publishes what is still waiting: before this process reads the list, when a window is
    // shown, and when the event loop next turns.
    void flush() {
        if (m_pending)
            publish();
    }
    void remove(HWND h) {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [h](const Entry& e) { return e.hwnd == h; });
        if (it == m_entries.end())
            return;
        m_entries.erase(it);
        // A window that is gone must not be found a moment later.
        publish();
    }

private:
    Entry* find(HWND h) {
        for (Entry& e : m_entries)
            if (e.hwnd == h)
                return &e;
        return nullptr;
    }

    // A window is made and then given its caption, state and place in one stretch of code,
    // which would otherwise replace the file at every step; the changes of one stretch go
    // out together.
    void publishSoon() {
        m_pending = true;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || m_scheduledOn == app)
            return;
        m_scheduledOn = app;
        QMetaObject::invokeMethod(
            app,
            [this] {
                m_scheduledOn = nullptr;
                flush();
            },
            Qt::QueuedConnection);
    }

    // Other processes read the file at any moment, so it is replaced whole, never rewritten
    // in place. A process with no windows keeps no file.
    void publish() {
        m_pending = false;
        const QString folder = windowListFolder();
        const QString path = folder + QStringLiteral("/%1-%2.lst").arg(::getpid()).arg(ownStart());
        // Tests move the machine root; the windows then stand in the new one only.
        if (!m_lastPath.isEmpty() && m_lastPath != path)
            QFile::remove(m_lastPath);
        m_lastPath = path;
        m_lastFile = QFile::encodeName(path);
        if (m_entries.empty()) {
            QFile::remove(path);
            return;
        }
        QJsonArray windows;
        for (const Entry& e : m_entries)
            windows.append(QJsonObject{{QStringLiteral("hwnd"), static_cast<qint64>(e.hwnd)},
                                       {QStringLiteral("class"), e.windowClass},
                                       {QStringLiteral("caption"), e.caption}});
        replaceFile(folder, path,
                    QJsonDocument(QJsonObject{{QStringLiteral("windows"), windows}})
                        .toJson(QJsonDocument::Compact));
    }

    // Written beside it and put in its place, never synced: the list describes running
    // processes only, so a crash that loses it loses nothing anyone could still read.
    // Renaming over the old file would make ext4 start writing the new one out at once (its
    // guard for programs that do not sync); exchanging the two names is just as atomic for
    // a reader and costs a tenth, and the old list then goes under the temporary name.
    static void replaceFile(const QString& folder, const QString& path, const QByteArray& text) {
        const QByteArray target = QFile::encodeName(path);
        const QByteArray temp = target + ".tmp";
        auto create = [&] {
            return ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        };
        int fd = create();
        if (fd < 0 && errno == ENOENT && QDir().mkpath(folder))
            fd = create();
        if (fd < 0)
            return;
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        if (::close(fd) != 0 || done < text.size()) {
            ::unlink(temp.constData());
            return;
        }
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(),
                        RENAME_EXCHANGE) == 0) {
            ::unlink(temp.constData());
            return;
        }
        // No list yet, or a file system that cannot exchange names.
        if (::rename(temp.constData(), target.constData()) != 0)
            ::unlink(temp.constData());
    }

    static qulonglong ownStart() {
        static const qulonglong start = startTime(::getpid()).value_or(0);
        return start;
    }

    std::vector<Entry> m_entries;
    unsigned m_next = 0;
    QString m_lastPath;
    QByteArray m_lastFile; // m_lastPath as the system calls take it
    bool m_pending = false;
    QPointer<QCoreApplication> m_scheduledOn;
};

OwnWindows& own() {
    static OwnWindows w;
    return w;
}

// Every top-level window of every live process, one process after another.
std::vector<Entry> allWindows() {
    own().flush();
    std::vector<Entry> all;
    QDir folder(windowListFolder());
    // Matched by hand: a name filter would build a regular expression at every look.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& name : files) {
        if (!name.endsWith(QLatin1String(".lst")))
            continue;
        const QStringList parts = name.chopped(4).split(QLatin1Char('-'));
        bool pidOk = false, startOk = false;
        const qint64 pid = parts.size() == 2 ? parts[0].toLongLong(&pidOk) : 0;
        const qulonglong start = parts.size() == 2 ? parts[1].toULongLong(&startOk) : 0;
        if (!pidOk || !startOk)
            continue;
        if (!processAlive(pid, start)) {
            // Left behind by a process that ended without cleaning up.
            folder.remove(name);
            folder.remove(name + QStringLiteral(".tmp"));
            continue;
        }
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QJsonArray windows = QJsonDocument::fromJson(f.readAll())
                                       .object()
                                       .value(QStringLiteral("windows"))
                                       .toArray();
        for (const QJsonValue& v : windows) {
            const QJsonObject o = v.toObject();
            const HWND h = static_cast<HWND>(o.value(QStringLiteral("hwnd")).toInteger());
            // A handle must carry its own process's id, so no file can pose as another's.
            if ((h >> SlotBits) != static_cast<HWND>(pid) || (h & (SlotCount - 1)) == 0)
                continue;
            all.push_back({h, o.value(QStringLiteral("class")).toString(),
                           o.value(QStringLiteral("caption")).toString()});
        }
    }
    return all;
}

std::optional<Entry> lookup(HWND hwnd) {
    if (hwnd < SlotCount)
        return std::nullopt;
    for (Entry& e : allWindows())
        if (e.hwnd == hwnd)
            return e;
    return std::nullopt;
}

// Copies at most size - 1 characters (not UTF-16 units: a character outside the basic plane
// is never cut in two) as the Win32 call does into a fixed buffer: the text, a NUL, then what
// the buffer held behind them.
int copyText(const QString& text, QString* buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    qsizetype units = 0;
    int chars = 0;
    while (units < text.size() && chars < size - 1) {
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
        ++chars;
    }
    QString out = text.left(units);
    if (buffer->size() > units)
        out += QChar(0) + buffer->mid(units + 1);
    *buffer = out;
    return chars;
}

} // namespace

QString windowListFolder() {
    static QString forRoot;
    static QString folder;
    const QString root = machine::root();
    if (root != forRoot || folder.isEmpty()) {
        forRoot = root;
        const QString runtime = runtimeFolder();
        const QByteArray id = QCryptographicHash::hash(QFile::encodeName(QDir(root).absolutePath()),
                                                       QCryptographicHash::Sha1)
                                  .toHex()
                                  .left(20);
        folder = runtime.isEmpty() ? root + QStringLiteral("/windows")
                                   : runtime + QLatin1Char('/') + QLatin1String(id);
    }
    return folder;
}

bool holdProgramLock(const QString& programKind) {
    struct Held {
        QString path;
        int fd = -1;
    };
    static QHash<QString, Held> held; // by kind
    const QString folder = windowListFolder();
    const QString path = folder + QLatin1Char('/') + programKind + QStringLiteral(".lock");
    Held& mine = held[programKind];
    if (mine.fd >= 0 && mine.path == path)
        return true;
    // Tests move the machine root: a lock of the machine left behind is let go.
    if (mine.fd >= 0)
        ::close(mine.fd);
    mine = Held{};
    QDir().mkpath(folder);
    // Never inherited by programs this one starts, which would hold it after it ends.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning("Cannot lock %s: %s", qPrintable(path), std::strerror(errno));
        return true;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            mine = Held{path, fd};
            return true;
        }
        if (errno != EINTR)
            break;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
        return false;
    qWarning("Cannot lock %s: %s", qPrintable(path), std::strerror(error));
    return true;
}

HWND GetDesktopWindow() {
    return DesktopHandle;
}

HWND GetWindow(HWND hwnd, unsigned command) {
    if (command == GW_CHILD) {
        if (hwnd != DesktopHandle)
            return 0;
        const std::vector<Entry> all = allWindows();
        return all.empty() ? 0 : all.front().hwnd;
    }
    if (command == GW_HWNDNEXT && hwnd >= SlotCount) {
        const std::vector<Entry> all = allWindows();
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].hwnd == hwnd)
                return all[i + 1].hwnd;
    }
    return 0;
}

int GetWindowTextA(HWND hwnd, QString* buffer, int size) {
    const std::optional<Entry> e = lookup(hwnd);
    return copyText(e ? e->caption : QString(), buffer, size);
}

int GetClassNameA(HWND hwnd, QString* buffer, int size) {
    const std::optional<Entry> e = lookup(hwnd);
    return copyText(e ? e->windowClass : QString(), buffer, size);
}

HWND registerWindow(const QString& windowClass, const QString& caption) {
    return own().add(windowClass, caption);
}

void updateWindowCaption(HWND hwnd, const QString& caption) {
    own().setCaption(hwnd, caption);
}

void unregisterWindow(HWND hwnd) {
    own().remove(hwnd);
}

void publishWindowList() {
    own().flush();
}

} // namespace win
