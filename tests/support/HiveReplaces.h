#pragma once
// Counts the files renamed into a folder under each name. In the machine root every replace
// of a hive is one: a settings save that needs two renames of user.reg shows as two.
#include <QFile>
#include <QMap>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

namespace kvtest {

class HiveReplaces {
public:
    explicit HiveReplaces(const QString& folder) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            // The temporary's move away is watched too: the kernel merges an event into the
            // one queued right before it when both are alike, so two replaces in a row would
            // otherwise show as one.
            ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                                IN_MOVED_TO | IN_MOVED_FROM);
    }
    ~HiveReplaces() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HiveReplaces(const HiveReplaces&) = delete;
    HiveReplaces& operator=(const HiveReplaces&) = delete;

    bool watching() const { return m_fd >= 0; }
    // The renames since the last call, by name; the events are queued as the renames happen.
    QMap<QString, int> take() {
        QMap<QString, int> seen;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return seen;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0)
                    ++seen[QString::fromUtf8(event->name)];
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd = -1;
};

} // namespace kvtest
