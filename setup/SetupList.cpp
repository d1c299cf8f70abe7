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
#include <cstdint>
#include <ctime>
#include <QFile>
#include <QHash>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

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
// A folder a line names, as a pass takes it: its macro expanded and, once accepted, normalised.
struct PassFolder {
    QString expanded;
    QString normal; // empty until the folder was accepted
};
// Folders are found by the text of a line's field, without a copy of it.
struct FieldHash {
    using is_transparent = void;
    std::size_t operator()(QStringView text) const {
        return std::hash<std::u16string_view>()(std::u16string_view(text.utf16(), text.size()));
    }
};
struct FieldEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
};
// While a pass over a section runs, the list it reads and the folders its lines name are
// taken as they were at its first line: a long list is not looked up again for every line.
struct Pass {
    bool running = false;
    QString windowsPath;
    QString native;
    QString section;    // the section as the caller names it
    QString sectionKey; // and as the list's table holds it
    QString lineKey;    // "file<n>", rewritten for every line
    // The section's lines in the list as read when `linesReading` was its reading.
    const QHash<QString, QString>* lines = nullptr;
    std::uint64_t linesReading = 0;
    // By a line's folder as written.
    std::unordered_map<QString, PassFolder, FieldHash, FieldEqual> folders;
    PassFolder* folder = nullptr; // the folder of the line being read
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
struct KeptList {
    QString path;
    bool valid = false;
    bool there = false;
    bool settled = false;
    struct stat st {};
    IniSections sections;
    std::uint64_t reading = 0; // counts the readings, so a pass can tell its text is still kept
};
KeptList kept;

const IniSections& readList(const QString& native, bool check) {
    const bool passBegins = forgetList;
    forgetList = false;
    if (!check && !passBegins && kept.valid && kept.path == native)
        return kept.sections;
    struct stat st {};
    const bool there = ::stat(QFile::encodeName(native).constData(), &st) == 0;
    const bool same =
        kept.valid && kept.path == native && there == kept.there &&
        (!there || (st.st_dev == kept.st.st_dev && st.st_ino == kept.st.st_ino &&
                    st.st_size == kept.st.st_size && sameTime(st.st_mtim, kept.st.st_mtim) &&
                    sameTime(st.st_ctim, kept.st.st_ctim)));
    if (same && (!passBegins || !there || kept.settled))
        return kept.sections;
    timespec reading{};
    ::clock_gettime(CLOCK_REALTIME, &reading);
    kept.sections = win::machine::readIniFile(native);
    ++kept.reading;
    kept.path = native;
    kept.valid = true;
    kept.there = there;
    kept.st = st;
    kept.settled =
        there && settledBefore(st.st_mtim, reading) && settledBefore(st.st_ctim, reading);
    return kept.sections;
}

} // namespace

namespace {

// A section of a list, lower-cased as the list's table holds it; none when it is not there.
const QHash<QString, QString>* listSection(const QString& file, const QString& sectionKey) {
    const bool sameList = pass.running && !forgetList && file == pass.windowsPath;
    const QString native = sameList ? pass.native : win::machine::toLinuxPath(file);
    if (native.isEmpty())
        return nullptr;
    const IniSections& ini = readList(native, !sameList);
    if (pass.running && !sameList && file == SetupListPath) {
        pass.windowsPath = file;
        pass.native = native;
    }
    const auto s = ini.constFind(sectionKey);
    return s == ini.constEnd() ? nullptr : &*s;
}

// A key's value in a section as the profile reader gives it; the key comes lower-cased.
QString sectionValue(const QHash<QString, QString>* section, const QString& key) {
    if (!section)
        return QString();
    const auto found = section->constFind(key);
    if (found == section->constEnd())
        return QString();
    // Cut as a view, so a value that needs no cut is handed on without a copy.
    QStringView value(*found);
    // The profile reader drops one pair of quotes around a whole value.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.sliced(1, value.size() - 2);
    value = value.left(254);
    // A NUL in a value is rare: looked for in one sweep before the value is cut at it.
    bool nul = false;
    for (const QChar c : value)
        nul |= c.isNull();
    if (nul)
        value.truncate(value.indexOf(QChar(0)));
    while (!value.isEmpty() && value.back().isSpace())
        value.chop(1);
    return value.size() == found->size() ? *found : value.toString();
}

// The section a pass reads, looked up once while the list's text stays kept.
const QHash<QString, QString>* passSection() {
    if (!pass.lines || pass.linesReading != kept.reading) {
        pass.lines = listSection(SetupListPath, pass.sectionKey);
        pass.linesReading = kept.reading;
    }
    return pass.lines;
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
QString expandPassMacros(QStringView dir) {
    auto known = pass.folders.find(dir);
    if (known == pass.folders.end()) {
        const QString field = dir.toString();
        known = pass.folders.emplace(field, PassFolder{ExpandDirMacros(field), QString()}).first;
    }
    pass.folder = &known->second;
    return known->second.expanded;
}

// A folder is normalised once in a pass, however many lines name it: the line's folder as
// its macro was just expanded is the one the pass keeps.
QString normalizePassFolder(const QString& dir) {
    PassFolder* folder = std::exchange(pass.folder, nullptr);
    if (!folder || folder->expanded != dir)
        return NormalizeDirPath(dir, false, false);
    // Only a folder that was accepted is kept: a refusal is asked again.
    if (folder->normal.isEmpty())
        folder->normal = NormalizeDirPath(dir, false, false);
    return folder->normal;
}

} // namespace

QString ReadListKey(const QString& file, const QString& section, const QString& key) {
    return sectionValue(listSection(file, section.toLower()), key.toLower());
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
        pass.lines = nullptr;
    }
    const QString line = sectionValue(passSection(), fileLineKey(n));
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
