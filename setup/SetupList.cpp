#include "setup/SetupList.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"
#include "setup/SetupRegistry.h"

#include <charconv>
#include <ctime>
#include <QFile>
#include <QHash>
#include <sys/stat.h>

namespace kvsetup {

namespace {

const QString kDaoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\DAO");

QString readMachineText(const QString& keyPath, const QString& valueName) {
    win::HKEY key = 0;
    if (!OpenKey(win::HKEY_LOCAL_MACHINE, keyPath, key))
        return QString();
    QString text;
    common::QueryTextValue(key, valueName, text);
    CloseKey(key);
    return common::CutAtNul(text);
}

QString macroExpansion(QStringView macro, bool& known) {
    known = true;
    const auto is = [&](const char* name) {
        return macro.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("$(AppPath)"))
        return DestDir.isEmpty() ? QStringLiteral("?") : DestDir;
    if (is("$(WinPath)"))
        return WinDir;
    if (is("$(WinSysPath)") || is("$(WinSysPathSysFile)"))
        return WinSysDir;
    if (is("$(ProgramFiles)")) {
        const QString dir = UsesNewShell() ? readMachineText(WinCurrentVersionPath(),
                                                             QStringLiteral("ProgramFilesDir"))
                                           : QString();
        return dir.isEmpty() ? FirstFixedDrive() : dir;
    }
    if (is("$(CommonFiles)")) {
        const QString dir = CommonFilesPath();
        return dir.isEmpty() ? WinDir : dir;
    }
    if (is("$(CommonFilesSys)")) {
        const QString dir = CommonFilesPath();
        return dir.isEmpty() ? WinSysDir : dir + QStringLiteral("System\\");
    }
    if (is("$(MSDAOPath)"))
        return DaoLibraryPath();
    known = false;
    return QString();
}

} // namespace

namespace {

using IniSections = QHash<QString, QHash<QString, QString>>;

// Set when a reading pass begins: the pass reads the file as it is then.
bool forgetList = false;
// While a pass over a section runs, the list it reads and the folders its lines name are
// taken as they were at its first line: a long list is not looked up again for every line.
struct Pass {
    bool running = false;
    QString windowsPath;
    QString native;
    QString section;                  // the section as the caller names it
    QString sectionKey;               // and as the list's table holds it
    QString lineKey;                  // "file<n>", rewritten for every line
    QHash<QString, QString> folders;  // a line's folder as written -> as normalised
    QHash<QString, QString> expanded; // and with its macro expanded
};
Pass pass;

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Older than `than` by more than any file system's time steps: a change made after `than`
// would give the file a later time.
bool settledBefore(const timespec& time, const timespec& than) {
    constexpr time_t kTimeStep = 2; // seconds: the coarsest file times kept
    return time.tv_sec + kTimeStep < than.tv_sec;
}

// The list is read once and kept while the file stays as it is: every key of a long list
// would otherwise read the whole file again. A pass reads the file as it is when the pass
// begins: the kept text serves it only when the file is the same one, unchanged, and its times
// are old enough to prove that no change since the reading could have kept them.
const IniSections& readList(const QString& native, bool check) {
    struct Cached {
        QString path;
        bool valid = false;
        bool there = false;
        bool settled = false;
        struct stat st {};
        IniSections sections;
    };
    static Cached cache;
    const bool passBegins = forgetList;
    forgetList = false;
    if (!check && !passBegins && cache.valid && cache.path == native)
        return cache.sections;
    struct stat st {};
    const bool there = ::stat(QFile::encodeName(native).constData(), &st) == 0;
    const bool same =
        cache.valid && cache.path == native && there == cache.there &&
        (!there || (st.st_dev == cache.st.st_dev && st.st_ino == cache.st.st_ino &&
                    st.st_size == cache.st.st_size && sameTime(st.st_mtim, cache.st.st_mtim) &&
                    sameTime(st.st_ctim, cache.st.st_ctim)));
    if (same && (!passBegins || !there || cache.settled))
        return cache.sections;
    timespec reading{};
    ::clock_gettime(CLOCK_REALTIME, &reading);
    cache.sections = win::machine::readIniFile(native);
    cache.path = native;
    cache.valid = true;
    cache.there = there;
    cache.st = st;
    cache.settled =
        there && settledBefore(st.st_mtim, reading) && settledBefore(st.st_ctim, reading);
    return cache.sections;
}

} // namespace

namespace {

// A key's value; the section and the key come lower-cased, as the list's table holds them.
QString readListValue(const QString& file, const QString& sectionKey, const QString& key) {
    const bool sameList = pass.running && !forgetList && file == pass.windowsPath;
    const QString native = sameList ? pass.native : win::machine::toLinuxPath(file);
    if (native.isEmpty())
        return QString();
    const IniSections& ini = readList(native, !sameList);
    if (pass.running && !sameList && file == SetupListPath) {
        pass.windowsPath = file;
        pass.native = native;
    }
    const auto s = ini.find(sectionKey);
    if (s == ini.end())
        return QString();
    QString value = s->value(key);
    // The profile reader drops one pair of quotes around a whole value.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    value = common::CutAtNul(value.left(254));
    while (!value.isEmpty() && value.back().isSpace())
        value.chop(1);
    return value;
}

// The key of file line n, written into the pass's own text: a long list does not build a
// new key for every line.
const QString& fileLineKey(int n) {
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    QString& key = pass.lineKey;
    key.resize(4 + (end - digits));
    QChar* out = key.data();
    for (const char c : {'f', 'i', 'l', 'e'})
        *out++ = QLatin1Char(c);
    for (const char* c = digits; c != end; ++c)
        *out++ = QLatin1Char(*c);
    return key;
}

// A folder's macro is expanded once in a pass: the folders it names stay as they were at the
// pass's first line.
QString expandPassMacros(const QString& dir) {
    const auto known = pass.expanded.constFind(dir);
    if (known != pass.expanded.constEnd())
        return *known;
    return *pass.expanded.insert(dir, ExpandDirMacros(dir));
}

// A folder is normalised once in a pass, however many lines name it.
QString normalizePassFolder(const QString& dir) {
    const auto known = pass.folders.constFind(dir);
    if (known != pass.folders.constEnd())
        return *known;
    const QString normal = NormalizeDirPath(dir, false, false);
    // Only a folder that was accepted: a refusal is asked again.
    if (!normal.isEmpty())
        pass.folders.insert(dir, normal);
    return normal;
}

} // namespace

QString ReadListKey(const QString& file, const QString& section, const QString& key) {
    return readListValue(file, section.toLower(), key.toLower());
}

void ReportInvalidListLine(const QString& section, const QString& line) {
    ShowSetupMessage(SetupListPath + TwoLineFeeds + LoadResText(427) + TwoLineFeeds +
                         LoadResText(426) + section + LineFeed + line,
                     vb::vbCritical | vb::vbOKOnly, SetupTitle);
    int code = ExitFailure;
    EndSetup(nullptr, code);
}

bool HasFileLines(const QString& section) {
    return !ReadListKey(SetupListPath, section, QStringLiteral("File1")).isEmpty();
}

bool ParseFileLine(const QString& section, int n, FileRecord& record) {
    if (n == 1) {
        SplitChain.clear();
        forgetList = true;
        pass = Pass();
        pass.running = true;
    }
    if (pass.section != section || pass.sectionKey.isEmpty()) {
        pass.section = section;
        pass.sectionKey = section.toLower();
    }
    const QString line = readListValue(SetupListPath, pass.sectionKey, fileLineKey(n));
    if (line.isEmpty()) {
        pass = Pass();
        if (!SplitChain.isEmpty()) {
            SplitChain.clear();
            ReportInvalidListLine(section, line);
        }
        return false;
    }
    static const ListLineRules rules{expandPassMacros, normalizePassFolder};
    if (ParseFileLineText(line, record, SplitChain, rules))
        return true;
    pass = Pass();
    SplitChain.clear();
    ReportInvalidListLine(section, line);
    return false;
}

QString ExpandDirMacros(const QString& text) {
    if (text.startsWith(QStringLiteral("$("))) {
        const qsizetype close = text.indexOf(QLatin1Char(')'));
        if (close > 0) {
            bool known = false;
            QString expansion = macroExpansion(QStringView(text).first(close + 1), known);
            if (known) {
                // The unresolved destination stays the bare marker, whatever follows it.
                if (expansion == QLatin1String("?"))
                    return expansion;
                common::AddBackslash(expansion);
                qsizetype rest = close + 1;
                if (rest < text.size() && text.at(rest) == QLatin1Char('\\'))
                    ++rest;
                expansion.append(QStringView(text).sliced(rest));
                return expansion;
            }
        }
    }
    if (text.size() > 1 && text.at(1) == QLatin1Char(':'))
        return text;
    if (text.startsWith(QLatin1Char('\\')))
        return text;
    return DestDir + text;
}

QString DaoLibraryPath() {
    const QString known = readMachineText(kDaoKey, QStringLiteral("Path"));
    if (!known.isEmpty())
        return DirPartOf(known) + QLatin1Char('\\');
    const QString folder = UsesNewShell()
                               ? CommonFilesPath() + LoadResText(463) + QStringLiteral("DAO\\")
                               : WinDir + QStringLiteral("MSAPPS\\DAO\\");
    // Written without an install-log action: the engine's folder outlives this product.
    // Failures are reported by the registry routines; the folder is used all the same.
    win::HKEY key = 0;
    if (CreateKey(win::HKEY_LOCAL_MACHINE, kDaoKey, QString(), key)) {
        SetTextValue(key, QStringLiteral("Path"), folder + QStringLiteral("DAO3032.DLL"), false);
        CloseKey(key);
    }
    return folder;
}

} // namespace kvsetup
