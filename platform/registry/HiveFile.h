#pragma once
// One hive file shared by every program of the machine. Reads come from a cache that is
// checked against the file's identity, size and times, so an unchanged hive is not parsed
// again; a change locks the file, re-reads it, applies the edit and replaces the file
// atomically. A damaged file is kept aside under a name of its own, never overwritten.
#include "platform/registry/RegText.h"

#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace win {

namespace detail {
// The RegistrySnapshot this thread reads in; 0 outside any.
unsigned currentSnapshot();
// The Linux paths of the damaged hives this process has kept aside since the last call.
QStringList takeKeptAside();
} // namespace detail

class HiveFile {
public:
    HiveFile(const QString& linuxPath, const QString& rootName);

    const QString& path() const { return m_path; }
    // The hive as the file holds it now.
    const regtext::Hive& current();
    // The same, or nullptr when the file cannot be read (current() then gives what was read
    // last).
    const regtext::Hive* latest();
    // Under the hive's lock: the edit sees the latest file and returns a registry result;
    // the file is written only when the edit succeeds and sets *write. A failed write
    // leaves the file as it was and gives ERROR_CANTWRITE.
    using Edit = std::function<long(regtext::Hive& hive, bool* write)>;
    long modify(const Edit& edit);

    // What tells one version of the file from another without reading it.
    struct Stamp {
        bool exists = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    enum class Load { Ok, Missing, Unreadable };
    Load load(QByteArray* bytes, Stamp* stamp) const;
    bool isSettled(const Stamp& stamp) const;
    void remember(const QByteArray& bytes, const Stamp& stamp, const regtext::Hive& hive);
    bool keepAside(const QString& reason);
    bool write(const QByteArray& bytes);
    int lock() const;

    QString m_path;
    QString m_root;
    QByteArray m_file;     // m_path as the system calls take it
    QByteArray m_lockFile; // the file every writer locks
    bool m_valid = false;
    bool m_settled = false;  // the cached stamp is old enough for a stat to prove no change
    bool m_readable = true;  // the last current() read the file as it is
    unsigned m_snapshot = 0; // the registry snapshot the cached hive was last checked in
    Stamp m_stamp;
    QByteArray m_bytes;
    regtext::Hive m_hive;
};

} // namespace win
