#include "setup/SetupPaths.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/setupkit/SetupKit.h"
#include "setup/InstallLog.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupRegistry.h"

#include <QFile>
#include <QFileInfo>

namespace kvsetup {

namespace {

QString toBackslashes(QString path) {
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path;
}

// The Linux folder a drive or share stands for must be there and readable.
void listOrRaise(const QString& path) {
    // A network path leaves the native text empty, which raises the same error as a drive without
    // a readable folder.
    const QString native =
        IsUncPath(path) ? QString() : win::machine::toLinuxPath(path + QStringLiteral("\\"));
    const QFileInfo info(native);
    if (native.isEmpty() || !info.isDir() || !info.isReadable())
        vb::raise(vb::errDeviceUnavailable);
}

// The parse-only file call: resolves a relative path against the current directory and
// removes "." and ".." parts. It has a path field of 128 characters and refuses characters
// Windows never allows in a path.
inline constexpr qsizetype kParseFieldLength = 128;

bool parseFullPath(const QString& typed, QString& full) {
    const QString path = toBackslashes(typed);
    if (path.isEmpty() || path.size() >= kParseFieldLength)
        return false;
    for (const QChar c : path)
        if (c.unicode() < 32 || QStringLiteral("<>|\"*?").contains(c))
            return false;
    QString root;
    QString rest;
    if (path.startsWith(QStringLiteral("\\\\"))) {
        const auto share = UncSharePart(path);
        if (!share)
            return false;
        root = *share;
        rest = path.mid(share->size());
    } else if (path.size() > 1 && path.at(1) == QLatin1Char(':')) {
        const QChar letter = path.at(0).toUpper();
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z') ||
            path.indexOf(QLatin1Char(':'), 2) >= 0)
            return false;
        root = QString(letter) + QLatin1Char(':');
        rest = path.mid(2);
        if (!rest.startsWith(QLatin1Char('\\'))) {
            const QString cur = win::machine::currentDirectory();
            const QString base = cur.startsWith(root, Qt::CaseInsensitive) ? cur.mid(2) : QString();
            rest = base + QLatin1Char('\\') + rest;
        }
    } else {
        if (path.contains(QLatin1Char(':')))
            return false;
        const QString cur = win::machine::currentDirectory();
        root = cur.left(2);
        rest = path.startsWith(QLatin1Char('\\')) ? path : cur.mid(2) + QLatin1Char('\\') + path;
    }
    QStringList parts;
    win::machine::appendPathNames(parts, rest);
    full = root + QLatin1Char('\\') + parts.join(QLatin1Char('\\'));
    return true;
}

// Puts the drive and directory back at the end of the scope, whichever return or exception leaves
// it.
struct SavedDirectory {
    QChar drive = win::machine::currentDrive();
    QString directory = win::machine::currentDirectory();
    ~SavedDirectory() {
        win::machine::setCurrentDrive(drive);
        win::machine::setCurrentDirectory(directory);
    }
};

// A form LongPathOf or ShortPathOf gives; error 53 when the path was not there.
QString formOrRaise(const QString& form) {
    if (form.isEmpty())
        vb::raise(vb::errFileNotFound);
    return form;
}

// Tests a folder by making it the current directory, and leaves it current on success. Callers
// that must not move need a SavedDirectory around it.
bool changesInto(const QString& directory) {
    try {
        vb::ChDir(directory);
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

} // namespace

bool UsesNewShell() {
    return common::IsWin95() || kvstkit::fNTWithShell() != 0;
}

bool IsWin32Platform() {
    return common::IsWin95() || common::IsWinNT();
}

// Number 2 asks about "C:\". Outside 0 to 25 there is no letter, so the answer is 1, the Windows
// code for a root that does not exist.
int DriveTypeOf(int driveNumber) {
    if (driveNumber < 0 || driveNumber > 25)
        return 1;
    return int(win::GetDriveTypeA(QString(QChar('A' + driveNumber)) + QStringLiteral(":\\")));
}

QString FirstFixedDrive() {
    for (int n = 0; n < 25; ++n) // Z: is not examined
        if (DriveTypeOf(n) == 3)
            return QString(QChar('A' + n)) + QStringLiteral(":\\");
    return QStringLiteral("C:\\");
}

QString CommonFilesPath() {
    if (!UsesNewShell())
        return QString();
    win::HKEY key = 0;
    if (!OpenKey(win::HKEY_LOCAL_MACHINE, WinCurrentVersionPath(), key))
        return QString();
    QString text;
    common::QueryTextValue(key, QStringLiteral("CommonFilesDir"), text);
    CloseKey(key);
    text = common::CutAtNul(text);
    if (!text.isEmpty())
        common::AddBackslash(text);
    return text;
}

QString WithBackslash(QString path) {
    common::AddBackslash(path);
    return path;
}

// "C:\a\b" gives "C:\a", and "C:\x" gives "C:" without its backslash, so a caller that needs the
// root has to add one.
QString DirPartOf(const QString& path) {
    const QString p = toBackslashes(path);
    const qsizetype last = p.lastIndexOf(QLatin1Char('\\'));
    QString dir = last < 0 ? vb::CurDir() : p.left(last);
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    return dir;
}

PathLook LookAtPath(const QString& path) {
    constexpr long kBuffer = 300;
    PathLook look;
    look.asked = path;
    QString buffer;
    const long n = kvstkit::GetLongPathName(path, &buffer, kBuffer, &look.facts);
    if (n > 0 && n < kBuffer)
        look.longForm = common::CutAtNul(buffer);
    return look;
}

QString PathLook::longPath() const {
    return formOrRaise(longForm);
}

QString PathLook::shortPath() const {
    // No short names exist on this machine: the short form is the form on the disk.
    return formOrRaise(longForm);
}

QString ShortPathOf(const QString& path) {
    return LookAtPath(path).shortPath();
}

QString LongPathOf(const QString& path) {
    return LookAtPath(path).longPath();
}

bool PresentAsFile(const win::machine::PathFacts& facts) {
    // A file that is there and may be read opens.
    return facts.exists && !facts.isDir && facts.readable;
}

bool FileIsPresent(const QString& path) {
    QString p = path;
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return PresentAsFile(win::machine::inspect(p));
}

std::int64_t PresentFileLength(const QString& path) {
    const win::machine::PathFacts facts = win::machine::inspect(path);
    return PresentAsFile(facts) ? facts.size : 0;
}

bool DirectoryExists(const QString& path) {
    // An empty folder counts: its listing succeeds even without entries.
    return win::machine::inspect(WithBackslash(path)).isDir;
}

bool CanWriteTo(const QString& directory) {
    const QString native = win::machine::toLinuxPath(WithBackslash(directory) + WriteTestFileName);
    if (native.isEmpty())
        return false;
    QFile file(native);
    if (QFileInfo(native).exists() && !QFileInfo(native).isFile())
        return false;
    const bool ok = file.open(QIODevice::WriteOnly);
    file.close();
    if (ok)
        file.remove();
    return ok;
}

std::int64_t FileLength(const QString& path) {
    try {
        return vb::FileLen(path);
    } catch (const vb::RuntimeError&) {
        return -1;
    }
}

bool CheckDriveReady(const QString& path, const QString& title) {
    SetBusyPointer(11);
    bool ready = false;
    for (;;) {
        try {
            // The drive or share alone is tested, so the folders below it may be missing. The path
            // has to be a full one, since its first two characters are taken as the drive.
            listOrRaise(IsUncPath(path) ? UncSharePart(path).value_or(QString()) : path.left(2));
            ready = true;
            break;
        } catch (const vb::RuntimeError& e) {
            QString text = e.description() + TwoLineFeeds;
            if (IsUncPath(path))
                text += LoadResText(449, {QStringLiteral("|1"), path}) + TwoLineFeeds +
                        LoadResText(450);
            else
                text += LoadResText(401) + path + TwoLineFeeds + LoadResText(402);
            if (ShowSetupMessage(text, vb::vbRetryCancel | vb::vbExclamation, title) != vb::vbRetry)
                break;
        }
    }
    SetBusyPointer(0);
    return ready;
}

QString NormalizeDirPath(const QString& typed, bool mustExist, bool showMessages) {
    QString prefix;
    QString result;
    QString path = typed;
    [&] {
        if (FileIsPresent(path) || path.indexOf(QLatin1Char('\\'), 2) < 0)
            return;
        // A drive root keeps its backslash: without it "C:" would name C's current directory.
        if (path.endsWith(QLatin1Char('\\')) && DriveRootOf(path) != path)
            path.chop(1);
        QString full;
        if (!parseFullPath(path, full)) {
            if (changesInto(path))
                result = WithBackslash(path);
            return;
        }
        if (!CheckDriveReady(full, SetupTitle))
            return;
        full = WithBackslash(full);
        if (mustExist && !DirectoryExists(full)) {
            prefix = LoadResText(430) + TwoLineFeeds;
            return;
        }
        result = full;
    }();
    if (result.isEmpty() && showMessages)
        ShowSetupMessage(prefix + LoadResText(428) + TwoLineFeeds + typed + TwoLineFeeds +
                             LoadResText(429),
                         vb::vbExclamation | vb::vbOKOnly, LoadResText(431));
    return result;
}

bool CreateDirChain(const QString& path, PathLook* folder) {
    // A folder that is there has every folder above it: one look serves the common case.
    PathLook look = LookAtPath(path);
    if (look.facts.isDir) {
        if (folder)
            *folder = std::move(look);
        return true;
    }
    const SavedDirectory saved;
    const QString chain = WithBackslash(path);
    const qsizetype first = chain.indexOf(QLatin1Char('\\'));
    for (qsizetype p = chain.indexOf(QLatin1Char('\\'), first + 1); p > 0;
         p = chain.indexOf(QLatin1Char('\\'), p + 1)) {
        const QString dir = chain.left(p);
        if (changesInto(dir))
            continue;
        LogNewAction(QStringLiteral("CreateDir"), ActionData(dir));
        try {
            vb::MkDir(dir);
            LogCommit();
        } catch (const vb::RuntimeError&) {
            LogErrorText(LoadResText(407) + QLatin1Char(' ') + dir);
            LogAbort();
            return false;
        }
    }
    if (folder)
        *folder = LookAtPath(path);
    return true;
}

bool EnsureDirPath(const QString& path, bool allowIgnore, PathLook* folder) {
    while (!CreateDirChain(path, folder)) {
        const int buttons = (allowIgnore ? vb::vbAbortRetryIgnore : vb::vbRetryCancel) |
                            vb::vbExclamation | vb::vbDefaultButton2;
        const int answer =
            ShowSetupMessage(LoadResText(407) + LineFeed + path, buttons, SetupMessageTitle);
        if (answer == vb::vbAbort || answer == vb::vbCancel) {
            int code = ExitAbort;
            EndSetup(nullptr, code);
        } else if (answer == vb::vbIgnore) {
            return false;
        }
    }
    return true;
}

// Drive 2, prefix "setup" and number 255 give "C:\setFF.TMP". Of a given number the low 16 bits
// count. fileName stays as it was when the drive is missing or no number is free.
int MakeTempFileName(int driveNumber, const QString& prefix, int unique, QString& fileName) {
    if (driveNumber < 0 || driveNumber > 25)
        return 0;
    const QString root = QString(QChar('A' + driveNumber)) + QStringLiteral(":\\");
    const QString folder = win::machine::toLinuxPath(root);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    const auto nameOf = [&](int n) {
        return root + prefix.left(3) + QString::number(n & 0xFFFF, 16).toUpper() +
               QStringLiteral(".TMP");
    };
    if (unique != 0) {
        fileName = nameOf(unique);
        return unique & 0xFFFF;
    }
    for (int n = 1; n <= 0xFFFF; ++n) {
        const QString native = win::machine::toLinuxPath(nameOf(n));
        QFile file(native);
        // NewOnly makes open fail if another program creates the file after the check, and the
        // number is then passed over. The empty file left behind keeps the name taken.
        if (!QFileInfo::exists(native) && file.open(QIODevice::NewOnly)) {
            fileName = nameOf(n);
            return n;
        }
    }
    return 0;
}

} // namespace kvsetup
