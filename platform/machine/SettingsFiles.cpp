// The machine's own settings files in its root folder, drives.ini and machine.ini, and the INI
// reader they share with the setup list.
#include "platform/machine/MachineInternal.h"

#include <algorithm>
#include <ctime>
#include <QBuffer>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>
#include <sys/stat.h>

namespace win::machine {

namespace {

// The sections of an INI file's bytes.
IniSections parseIni(const QByteArray& bytes) {
    IniSections sections;
    if (bytes.isEmpty())
        return sections;
    // Read as a text file is read: line ends of either system, the encoding told by a
    // byte-order mark.
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream in(&device);
    const QString text = in.readAll();
    QString current;
    QHash<QString, QString>* section = nullptr; // the one `current` names, once made
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).sliced(at, end - at).trimmed();
        at = end + 1;
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = line.sliced(1, line.size() - 2).trimmed().toString().toLower();
            section = &sections[current];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        QString key = line.first(eq).trimmed().toString().toLower();
        if (!section)
            section = &sections[current];
        if (!section->contains(key))
            section->insert(std::move(key), line.sliced(eq + 1).trimmed().toString());
    }
    return sections;
}

// A file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString& linuxPath) {
    QFile file(linuxPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Older than `than` by more than any file system's time steps: a change made after `than`
// would give the file a later time.
bool settledBefore(const timespec& time, const timespec& than) {
    constexpr time_t kTimeStep = 2; // seconds: the coarsest file times kept
    return time.tv_sec + kTimeStep < than.tv_sec;
}

// The machine's settings files as last looked at, each with the question that looked.
struct SettingsFile {
    KeptIniFile kept;
    std::uint64_t lookedIn = 0;
};

struct SettingsFiles {
    QMutex mutex;
    SettingsFile drives;
    SettingsFile machine;
};

SettingsFiles& settingsFiles() {
    static SettingsFiles files;
    return files;
}

} // namespace

namespace detail {

// Each is small and most machines have none, so the common look is one stat that finds nothing;
// within one question it is looked at once.
IniSections machineFile(const QString& name) {
    const QString path = root() + QLatin1Char('/') + name;
    SettingsFiles& files = settingsFiles();
    QMutexLocker lock(&files.mutex);
    SettingsFile& file = name == QLatin1String("drives.ini") ? files.drives : files.machine;
    const std::uint64_t question = openQuestion();
    if (question != 0 && file.lookedIn == question && file.kept.holds(path))
        return file.kept.last();
    file.lookedIn = question;
    return file.kept.current(path);
}

} // namespace detail

IniSections readIniFile(const QString& linuxPath) {
    // A failed open would cost a file object and its error text each time.
    struct stat st {};
    if (::stat(detail::NativePath(linuxPath).c_str(), &st) != 0)
        return IniSections();
    return parseIni(fileBytes(linuxPath));
}

const IniSections& KeptIniFile::current(const QString& linuxPath) {
    struct stat st {};
    Stamp now;
    now.there = ::stat(detail::NativePath(linuxPath).c_str(), &st) == 0;
    if (now.there) {
        now.device = std::uint64_t(st.st_dev);
        now.inode = std::uint64_t(st.st_ino);
        now.size = std::int64_t(st.st_size);
        now.modifiedSecs = std::int64_t(st.st_mtim.tv_sec);
        now.modifiedNsecs = std::int64_t(st.st_mtim.tv_nsec);
        now.changedSecs = std::int64_t(st.st_ctim.tv_sec);
        now.changedNsecs = std::int64_t(st.st_ctim.tv_nsec);
    }
    if (holds(linuxPath) && now == stamp_ && (settled_ || !now.there))
        return sections_;
    // Not proven unchanged: read as it is now. Text that is still the same needs no new reading
    // of its lines.
    timespec reading{};
    ::clock_gettime(CLOCK_REALTIME, &reading);
    QByteArray bytes = now.there ? fileBytes(linuxPath) : QByteArray();
    if (!holds(linuxPath) || bytes != bytes_) {
        sections_ = parseIni(bytes);
        bytes_ = std::move(bytes);
        ++version_;
    }
    path_ = linuxPath;
    read_ = true;
    stamp_ = now;
    settled_ =
        now.there && settledBefore(st.st_mtim, reading) && settledBefore(st.st_ctim, reading);
    return sections_;
}

PlatformKind platformKind() {
    PlatformKind kind;
    const auto ini = detail::machineFile(QStringLiteral("machine.ini"));
    const auto section = ini.value(QStringLiteral("platform"));
    kind.nt =
        section.value(QStringLiteral("family")).compare(QLatin1String("NT"), Qt::CaseInsensitive) ==
        0;
    kind.newShell =
        section.value(QStringLiteral("newshell"), QStringLiteral("1")) != QLatin1String("0");
    return kind;
}

bool protocolSequenceInstalled(const QString& protseq) {
    const auto ini = detail::machineFile(QStringLiteral("machine.ini"));
    const QString listed =
        ini.value(QStringLiteral("network")).value(QStringLiteral("protocolsequences"));
    const QStringList names = listed.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return !protseq.isEmpty() && std::any_of(names.begin(), names.end(), [&](const QString& n) {
        return n.trimmed().compare(protseq, Qt::CaseInsensitive) == 0;
    });
}

} // namespace win::machine
