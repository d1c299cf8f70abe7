/*
 * Keeps the install log and does the setup work around it: running programs, resolving paths,
 * making Start Menu folders and shortcuts, registering libraries and measuring the drive. The log
 * calls share one process-wide state without a lock: EnableLogging opens the file, NewAction
 * pushes onto a stack, CommitAction and AbortAction pop it, and log lines are written through
 * appendLine. The other calls keep no state here. Those that take a Windows path translate it
 * first and give their failure result when the translation is empty.
 */
#include "platform/setupkit/SetupKit.h"

#include "platform/machine/Machine.h"
#include "platform/setupkit/StartMenuMirror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QProcess>
#include <QSaveFile>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace kvstkit {

namespace {

// Key and data are held until the action closes, because the COMMIT, ABORT and DURING lines repeat
// them.
struct OpenAction {
    QString key;
    QString data;
};

struct LogState {
    bool enabled = false;
    QString linuxPath;
    // Kept open while logging is on, so a long setup does not open the file for every line.
    // Each line is one write of its own, in the file the moment it returns; a file taken away
    // is opened again by its name, as a fresh open would.
    int fd = -1;
    // The innermost action is last, so the size of the stack is the depth written in the log.
    std::vector<OpenAction> actions;

    // Called before each line. A descriptor is reused only while its file still has a name: after
    // a deletion the link count is 0, and further lines would go into a file nobody can find.
    bool open() {
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return true;
        close();
        // O_APPEND puts each write at the file's current end, and O_CLOEXEC keeps the descriptor
        // out of the programs SyncShell starts.
        fd = ::open(QFile::encodeName(linuxPath).constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        return fd >= 0;
    }
    void close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

LogState& logState() {
    static LogState state;
    return state;
}

bool breaksLine(QChar c) {
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// One event stays one line whatever its texts hold.
QString flat(QString text) {
    for (QChar& c : text)
        if (breaksLine(c))
            c = QLatin1Char(' ');
    return text;
}

// The text itself, not a copy, when nothing in it breaks the line.
QString flattened(const QString& text) {
    return std::any_of(text.begin(), text.end(), breaksLine) ? flat(text) : text;
}

long appendLine(const QStringList& fields) {
    LogState& s = logState();
    if (!s.enabled)
        return kLogNotEnabled;
    if (!s.open())
        return kLogWriteFailed;
    QString text;
    // Starts at the number of fields because that is also the number of separators: four fields
    // take three tabs and one line feed.
    qsizetype size = fields.size();
    for (const QString& f : fields)
        size += f.size();
    text.reserve(size);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\t');
        text += flattened(fields.at(i));
    }
    text += QLatin1Char('\n');
    const QByteArray line = text.toUtf8();
    // write may take fewer bytes than it was given, so the loop goes on from the first byte not
    // yet written; a call interrupted by a signal is simply repeated.
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(s.fd, line.constData() + done, std::size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return kLogWriteFailed;
        done += n;
    }
    return 0;
}

// The line is written before the pop, so it carries the same depth as the action's OPEN line: with
// two actions open the first commit writes 2, the next one 1.
long closeAction(const char* verb) {
    LogState& s = logState();
    if (!s.enabled)
        return kLogNotEnabled;
    if (s.actions.empty())
        return kNoOpenAction;
    const OpenAction a = s.actions.back();
    const long rc =
        appendLine({QLatin1String(verb), QString::number(s.actions.size()), a.key, a.data});
    // The action is closed even when its line could not be written: the caller reports the
    // failure, and a second commit must not close the outer action.
    s.actions.pop_back();
    return rc;
}

long logProblem(const char* kind, const QString& prefix, const QString& duringPrefix,
                const QString& text) {
    long rc = appendLine({QLatin1String(kind), prefix, text});
    const LogState& s = logState();
    // The DURING line follows only when the first line was written, and it names the innermost
    // action alone.
    if (rc == 0 && !s.actions.empty())
        rc = appendLine(
            {QStringLiteral("DURING"), duringPrefix, s.actions.back().key, s.actions.back().data});
    return rc;
}

// A name Windows would refuse as a file or folder name.
bool validName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.trimmed().isEmpty())
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

// Returns an empty string for a refused name. The split keeps empty parts, so "", "\Tools" and
// "Tools\\Help" all fail on an empty part, and "C:\Tools" fails on the colon.
QString startMenuFolder(const QString& folderName) {
    const QStringList parts = folderName.split(QLatin1Char('\\'));
    for (const QString& p : parts)
        if (!validName(p))
            return QString();
    return StartMenuProgramsPath() + folderName;
}

} // namespace

long EnableLogging(const QString& logPath) {
    LogState& s = logState();
    const QString native = win::machine::toLinuxPath(logPath);
    if (native.isEmpty() || QFileInfo(native).isDir())
        return kLogWriteFailed;
    const QString previous = s.linuxPath;
    // Must come before open(), which would otherwise find the old file's descriptor still good and
    // keep it in place of the new path.
    s.close();
    s.linuxPath = native;
    if (!s.open()) {
        // A log that was on stays with its own file.
        s.linuxPath = previous;
        return kLogWriteFailed;
    }
    s.enabled = true;
    s.actions.clear();
    return 0;
}

long DisableLogging() {
    LogState& s = logState();
    if (!s.enabled)
        return kLogNotEnabled;
    s.enabled = false;
    s.close();
    // Forgotten without an ABORT line, so in the file these actions still stand open.
    s.actions.clear();
    return 0;
}

long NewAction(const QString& key, const QString& data) {
    LogState& s = logState();
    if (!s.enabled)
        return kLogNotEnabled;
    // Pushed before the line is written, so the first action gets depth 1. It stays on the stack
    // even if the write fails, and the caller's commit or abort then closes this action and not an
    // outer one.
    s.actions.push_back({key, data});
    return appendLine({QStringLiteral("OPEN"), QString::number(s.actions.size()), key, data});
}

long CommitAction() {
    return closeAction("COMMIT");
}
long AbortAction() {
    return closeAction("ABORT");
}

long AddActionNote(const QString& text) {
    LogState& s = logState();
    if (!s.enabled)
        return kLogNotEnabled;
    if (s.actions.empty())
        return kNoOpenAction;
    return appendLine({QStringLiteral("NOTE"), QString::number(s.actions.size()), text});
}

long LogNote(const QString& text) {
    return appendLine({QStringLiteral("LOGNOTE"), text});
}

long LogError(const QString& prefix, const QString& duringPrefix, const QString& text) {
    return logProblem("ERROR", prefix, duringPrefix, text);
}

long LogWarning(const QString& prefix, const QString& duringPrefix, const QString& text) {
    return logProblem("WARNING", prefix, duringPrefix, text);
}

long fWithinAction() {
    const LogState& s = logState();
    return s.enabled && !s.actions.empty() ? 1 : 0;
}

long GetWinPlatform() {
    return win::machine::platformKind().nt ? 1 : 2;
}

long fNTWithShell() {
    const auto kind = win::machine::platformKind();
    return kind.nt && kind.newShell ? 1 : 0;
}

long SyncShell(const QString& program, const QStringList& arguments, int /*windowStyle*/) {
    const QString native = win::machine::toLinuxPath(program);
    if (native.isEmpty() || !QFileInfo(native).isFile())
        return 0;
    QProcess process;
    process.setProgram(native);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // Here and below, -1 means no time limit. With the default of 30 seconds a longer program
    // would be given up on, and the QProcess destructor would kill it.
    if (!process.waitForStarted(-1))
        return 0;
    process.waitForFinished(-1);
    return -1;
}

long GetLongPathName(const QString& path, QString* buffer, long bufferLength,
                     win::machine::PathFacts* facts) {
    QString longPath = win::machine::existingWindowsPath(path, facts);
    if (longPath.isEmpty())
        return 0;
    // The caller's trailing backslash stays, as the call keeps the path's own form.
    if ((path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))) &&
        !longPath.endsWith(QLatin1Char('\\')))
        longPath += QLatin1Char('\\');
    // Room for a terminating null is counted, as in Win32: "C:\Dir" has 6 characters, so a
    // bufferLength of 6 returns 7 and leaves the buffer alone, while 7 copies the path and returns
    // 6.
    if (longPath.size() >= bufferLength)
        return long(longPath.size()) + 1;
    if (buffer)
        *buffer = longPath;
    return long(longPath.size());
}

// A count of zero or less copies nothing; a negative one would turn into a huge size_t. The two
// areas must not overlap, as memcpy requires.
void lmemcpy(void* destination, const void* source, long byteCount) {
    if (byteCount > 0)
        std::memcpy(destination, source, std::size_t(byteCount));
}

QString StartMenuProgramsPath() {
    return QStringLiteral("C:\\WINDOWS\\Start Menu\\Programs\\");
}

long fCreateShellFolder(const QString& folderName) {
    if (!win::machine::platformKind().newShell)
        return 0;
    const QString folder = startMenuFolder(folderName);
    if (folder.isEmpty())
        return 0;
    const QString native = win::machine::toLinuxPath(folder);
    // mkpath also creates missing parents and succeeds when the folder is already there. The menu
    // needs no sync here, since it is built from shortcuts and not from folders.
    return !native.isEmpty() && QDir().mkpath(native) ? 1 : 0;
}

long fCreateShellLink(const QString& folderName, const QString& caption, const QString& programPath,
                      const QString& arguments) {
    if (!win::machine::platformKind().newShell || !validName(caption))
        return 0;
    const QString folder = startMenuFolder(folderName);
    if (folder.isEmpty())
        return 0;
    const QString nativeFolder = win::machine::toLinuxPath(folder);
    if (nativeFolder.isEmpty() || !QFileInfo(nativeFolder).isDir())
        return 0;
    const QString native =
        win::machine::toLinuxPath(folder + QLatin1Char('\\') + caption + QStringLiteral(".lnk"));
    if (native.isEmpty())
        return 0;
    // Written whole and then named: a shortcut made again over an old one is the old or the new.
    QSaveFile file(native);
    // Both texts are flattened because a line break inside one would start a new line in the file,
    // which could be read as another key.
    const QByteArray text = (QStringLiteral("[Shortcut]\nTarget=") + flat(programPath) +
                             QStringLiteral("\nArguments=") + flat(arguments) + QLatin1Char('\n'))
                                .toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return 0;
    // Runs after the commit because sync reads the shortcuts back from the disk. It returns
    // nothing, so the result here speaks for the shortcut file alone.
    win::startmenu::sync();
    return 1;
}

long DLLSelfRegister(const QString& libraryPath) {
    const QString native = win::machine::toLinuxPath(libraryPath);
    if (native.isEmpty() || !QFileInfo(native).isFile())
        return 3;
    QLibrary library(native);
    if (!library.load())
        return 3;
    using Entry = long (*)();
    // The library stays loaded after this call, as QLibrary's destructor does not unload it.
    const auto entry = reinterpret_cast<Entry>(library.resolve("DllRegisterServer"));
    if (!entry)
        return 4;
    return entry() < 0 ? 5 : 0;
}

namespace {
bool currentDriveFigures(struct statvfs* figures) {
    const QString root = win::machine::driveRoot(win::machine::currentDrive());
    return !root.isEmpty() && ::statvfs(QFile::encodeName(root).constData(), figures) == 0;
}
} // namespace

std::int64_t AllocUnit() {
    struct statvfs figures {};
    if (!currentDriveFigures(&figures))
        return -1;
    // f_frsize is the unit the block counts are given in; f_bsize stands in when the file system
    // reports 0.
    return std::int64_t(figures.f_frsize ? figures.f_frsize : figures.f_bsize);
}

std::int64_t DISKSPACEFREE() {
    struct statvfs figures {};
    if (!currentDriveFigures(&figures))
        return -1;
    const std::uint64_t unit = figures.f_frsize ? figures.f_frsize : figures.f_bsize;
    // f_bavail leaves out blocks reserved for the superuser. With 1000 blocks of 4096 bytes the
    // result is 4096000.
    return std::int64_t(std::uint64_t(figures.f_bavail) * unit);
}

} // namespace kvstkit
