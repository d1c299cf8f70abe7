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
#include <QHash>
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

// Set when a reading pass begins: the pass reads the file as it is then.
bool forgetList = false;
// A folder a line names, as a pass takes it: its macro expanded and, once accepted, normalised.
struct PassFolder {
    QString expanded;
    QString normal; // empty until the folder was accepted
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
    QString cutLine;    // a line that had to be cut, as read
    // The section's lines in the list as kept at `linesVersion`. Held by the pass, a line it
    // reads stays as it was whatever else the list's text is read for meanwhile.
    QHash<QString, QString> lines;
    bool linesTaken = false;
    std::uint64_t linesVersion = 0;
    QHash<QString, PassFolder> folders; // by a line's folder as written
};
Pass pass;

// The list is read once and kept while the file stays as it is: every key of a long list
// would otherwise read the whole file again. A pass reads the file as it is when the pass
// begins, and its lines as they were then.
win::machine::KeptIniFile kept;

const win::machine::IniSections& readList(const QString& native, bool check) {
    const bool passBegins = forgetList;
    forgetList = false;
    if (!check && !passBegins && kept.holds(native))
        return kept.last();
    return kept.current(native);
}

} // namespace

namespace {

// A section of a list, lower-cased as the list's table holds it; none when it is not there.
const QHash<QString, QString>* listSection(const QString& file, const QString& sectionKey) {
    const bool sameList = pass.running && !forgetList && file == pass.windowsPath;
    const QString native = sameList ? pass.native : win::machine::toLinuxPath(file);
    if (native.isEmpty())
        return nullptr;
    const win::machine::IniSections& ini = readList(native, !sameList);
    if (pass.running && !sameList && file == SetupListPath) {
        pass.windowsPath = file;
        pass.native = native;
    }
    const auto s = ini.constFind(sectionKey);
    return s == ini.constEnd() ? nullptr : &*s;
}

// A key's value in a section as the profile reader gives it; the key comes lower-cased. The
// value is the section's own text when it needs no cut, else `cut`.
const QString& sectionValue(const QHash<QString, QString>& section, const QString& key,
                            QString& cut) {
    cut.clear();
    const auto found = section.constFind(key);
    if (found == section.constEnd())
        return cut;
    QStringView value(*found);
    // The profile reader drops one pair of quotes around a whole value.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.sliced(1, value.size() - 2);
    value = value.left(254);
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value.truncate(nul);
    while (!value.isEmpty() && value.back().isSpace())
        value.chop(1);
    if (value.size() == found->size())
        return *found;
    cut = value.toString();
    return cut;
}

// The section a pass reads, taken once while the list's text stays kept.
const QHash<QString, QString>& passSection() {
    if (!pass.linesTaken || pass.linesVersion != kept.version()) {
        const QHash<QString, QString>* lines = listSection(SetupListPath, pass.sectionKey);
        pass.lines = lines ? *lines : QHash<QString, QString>();
        pass.linesTaken = true;
        pass.linesVersion = kept.version();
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

// A folder's macro is expanded once in a pass, and the folder normalised once: the folders it
// names stay as they were at the pass's first line.
QString passTargetDir(QStringView dir) {
    // Looked for by the line's own text, copied only for a folder not met before.
    auto known = pass.folders.find(QString::fromRawData(dir.data(), dir.size()));
    if (known == pass.folders.end()) {
        const QString field = dir.toString();
        known = pass.folders.insert(field, PassFolder{ExpandDirMacros(field), QString()});
    }
    PassFolder& folder = *known;
    if (folder.expanded == QLatin1String("?"))
        return folder.expanded;
    // Only a folder that was accepted is kept: a refusal is asked again.
    if (folder.normal.isEmpty())
        folder.normal = NormalizeDirPath(folder.expanded, false, false);
    return folder.normal;
}

} // namespace

QString ReadListKey(const QString& file, const QString& section, const QString& key) {
    const QHash<QString, QString>* lines = listSection(file, section.toLower());
    QString cut;
    return lines ? sectionValue(*lines, key.toLower(), cut) : QString();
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
        pass.linesTaken = false;
    }
    const QString& line = sectionValue(passSection(), fileLineKey(n), pass.cutLine);
    if (line.isEmpty()) {
        pass = Pass();
        if (!SplitChain.isEmpty()) {
            SplitChain.clear();
            ReportInvalidListLine(section, QString());
        }
        return false;
    }
    static const ListLineRules rules{passTargetDir};
    if (ParseFileLineText(line, record, SplitChain, rules))
        return true;
    const QString invalid = line; // the pass that holds it ends
    pass = Pass();
    SplitChain.clear();
    ReportInvalidListLine(section, invalid);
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
