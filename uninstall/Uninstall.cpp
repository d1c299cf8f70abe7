/*
 * Takes the program off the machine step by step and shows the outcome in one small window.
 * UninstallMain shows the window, checks the argument and asks; on yes, RemoveApplication reads
 * the group name from the uninstall entry, then deletes the entry, the Start Menu group, the
 * settings key and finally the files matching RemovalPatterns. tryStep turns a run-time error into
 * a message box, so a failed step does not stop those after it. A result of true therefore means
 * that the removal ran, not that everything went.
 */
#include "uninstall/Uninstall.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/setupkit/StartMenuMirror.h"

namespace uninstall {

namespace {
const QString BoxTitle = QStringLiteral("Kestrova removal utility");
const QString ProductKey = QStringLiteral("Kestrova");
const QString SettingsKey = QStringLiteral("Software\\Ortolan\\Kestrova");
// These two numbers are handed straight to ReportRemovalError to pick its text; they are not
// raised as errors.
constexpr int errEntryNotRemoved = 1003;
constexpr int errGroupNotRemoved = 1002;

// The error branch of the removal: the box for the error, then the next step runs.
void ReportRemovalError(int number) {
    QString prompt;
    switch (number) {
    // A pattern that matches no file is normal, for example on a second run, so it shows no box.
    case vb::errFileNotFound:
        return;
    case errEntryNotRemoved:
        prompt = QStringLiteral("Unable to remove entry from registry.\r\nContinuing uninstall...");
        break;
    case errGroupNotRemoved:
        prompt = QStringLiteral(
            "Unable to remove Start Menu group.\r\nUnable to uninstall uninstall...");
        break;
    // Also reached with errPathNotFound, when the program folder cannot be listed.
    default:
        prompt = QStringLiteral("Unhandled exception occured.\r\nContinuing uninstall...");
        break;
    }
    vb::MsgBox(prompt, vb::vbCritical | vb::vbOKOnly, BoxTitle);
}

// One step of the removal: a run-time error is reported and the removal goes on.
template <class Step> void tryStep(Step step) {
    try {
        step();
    } catch (const vb::RuntimeError& e) {
        ReportRemovalError(e.number());
    }
}

// A folder the removal may delete in: a drive-qualified folder that is there and can be
// listed. Anything else (an empty or relative name would mean the current folder) is not.
bool listableFolder(const QString& folder) {
    if (folder.size() < 3 || folder.at(1) != QLatin1Char(':') || folder.at(2) != QLatin1Char('\\'))
        return false;
    const win::machine::PathFacts facts = win::machine::inspect(folder);
    return facts.isDir && facts.readable;
}
} // namespace

// Each pattern is appended to the program folder and run as a step of its own. Files ending in
// .qdb or .kvb match none of them, so a wider pattern here could delete the user's data.
const QStringList RemovalPatterns = {
    QStringLiteral("*.hlp"),      QStringLiteral("qrm.exe"), QStringLiteral("kvremind.exe"),
    QStringLiteral("kvwelc.exe"), QStringLiteral("*.dat"),   QStringLiteral("*.dbf"),
    QStringLiteral("*.gid"),      QStringLiteral("*.gdi"),   QStringLiteral("Kestrova.exe"),
    QStringLiteral("*.log"),      QStringLiteral("*.ldb"),   QStringLiteral("*.txt"),
    QStringLiteral("*.0*"),
};

frmUninstall::frmUninstall()
    : forms::Form(QStringLiteral("frmUninstall"), QStringLiteral("kvuninstClass")) {
    setCaption(QStringLiteral("Kestrova Removal"));
    setBorderStyle(vbFixedDouble);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 6645, 3585);
    // A shadowed title: the grey copy beneath, the black one above it.
    Label1_0.setDesignedFont(QStringLiteral("Times New Roman"), 21.75, true, true);
    Label1_0.setForeColor(0x00808080L);
    Label1_0.setBackStyle(forms::Label::vbTransparent);
    Label1_1.setDesignedFont(QStringLiteral("Times New Roman"), 21.75, true, true);
    Label1_1.setForeColor(0x00000000L);
    Label1_1.setBackStyle(forms::Label::vbTransparent);
    Label1_1.raise();
    Label2.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    lblRemoveCompleteTop.setWordWrap(true);
    lblRemoveCompleteDir.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    lblRemoveCompleteDir.setAlignment(forms::Label::vbCenter);
    lblRemoveCompleteBot.setWordWrap(true);
    // The frame and Exit stay hidden until ShowRemovalComplete, so the window offers no Exit while
    // the removal runs.
    fraComplete.setVisible(false);
    cmdExit.setVisible(false);
    cmdExit.onClick = [this] { Unload(); };
    onLoad = [this] {
        // Centres the window: on a screen 16645 wide, (16645 - 6645) / 2 puts its left edge at
        // 5000.
        Move((forms::screenWidth() - Width()) / 2, (forms::screenHeight() - Height()) / 2);
    };
}

QString UninstallKeyPath() {
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
}

QString GetAppFolder() {
    QString folder = common::CutAtNul(win::machine::programFolder());
    common::AddBackslash(folder);
    return folder;
}

// On true the caller has to close the handle; on false there is nothing to close.
bool OpenRegKey(win::HKEY root, const QString& path, win::HKEY& handle) {
    return win::RegOpenKeyA(root, path, &handle) == win::ERROR_SUCCESS;
}

bool DeleteUninstallEntry(const QString& name) {
    // An empty name would leave the path of the Uninstall key itself, which holds the entries of
    // other programs.
    if (name.isEmpty())
        return false;
    return common::DeleteKey(win::HKEY_LOCAL_MACHINE,
                             UninstallKeyPath() + QLatin1Char('\\') + name);
}

QString SafeGroupName(const QString& group) {
    const QString name = common::CutAtNul(group).trimmed();
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        return QString();
    return name;
}

bool RemoveStartMenuGroup(const QString& group) {
    // The name comes from the registry: only one folder under the programs may be meant.
    const QString name = SafeGroupName(group);
    if (name.isEmpty())
        return false;
    const QString dir = common::WindowsDirPath();
    if (dir.isEmpty())
        return false;
    // Joined without a separator, so dir has to end in a backslash.
    const QString path = dir + QStringLiteral("Start Menu\\Programs\\") + name;
    bool removed = true;
    try {
        // Raising here leads to the same handler as a failed Kill or RmDir, so the caller gets
        // false and sync still runs.
        if (!listableFolder(path))
            vb::raise(vb::errPathNotFound);
        try {
            vb::Kill(path + QStringLiteral("\\*.*"));
        } catch (const vb::RuntimeError& e) {
            // An empty group folder has no files to delete but can still be removed; any other
            // error skips RmDir.
            if (e.number() != vb::errFileNotFound)
                throw;
        }
        // Kill deletes files, not folders, so a subfolder makes RmDir fail: the result is false
        // although the files are already gone.
        vb::RmDir(path);
    } catch (const vb::RuntimeError&) {
        removed = false;
    }
    // The desktop's menu loses the entries of the shortcuts that went, also when the folder
    // itself stayed.
    win::startmenu::sync();
    return removed;
}

bool RemoveApplication(const QString& commandLine) {
    const QString keyPath = UninstallKeyPath() + QLatin1Char('\\') + commandLine;
    // If the key cannot be opened, the 250 blanks stay. SafeGroupName trims them to an empty name,
    // and the group step then reports its failure.
    QString group(250, QLatin1Char(' '));
    win::HKEY key = 0;
    // Has to run before the entry is deleted, because ShellGroup is stored in it.
    tryStep([&] {
        if (OpenRegKey(win::HKEY_LOCAL_MACHINE, keyPath, key)) {
            common::QueryTextValue(key, QStringLiteral("ShellGroup"), group);
            win::RegCloseKey(key);
        }
    });
    const QString entry = commandLine;
    const QString folder = GetAppFolder();
    tryStep([&] {
        // A false result raises nothing, so the box is requested here; a raised error gets its box
        // from tryStep instead.
        if (!DeleteUninstallEntry(entry))
            ReportRemovalError(errEntryNotRemoved);
    });
    tryStep([&] {
        if (!RemoveStartMenuGroup(group))
            ReportRemovalError(errGroupNotRemoved);
    });
    // The result is dropped, so a settings key that is already gone shows no box.
    tryStep([] { common::DeleteKey(win::HKEY_CURRENT_USER, SettingsKey); });
    // The files go by their full path in the program folder, never in whatever folder is
    // current: a folder that cannot be listed is reported once and nothing is deleted.
    if (!listableFolder(folder)) {
        ReportRemovalError(vb::errPathNotFound);
        return true;
    }
    // tryStep sits inside the loop, so an error ends one pattern and the next still runs.
    for (const QString& pattern : RemovalPatterns)
        tryStep([&] { vb::Kill(folder + pattern); });
    return true;
}

void ShowRemovalComplete(frmUninstall& window) {
    frmUninstall* w = &window;
    w->lblRemoveCompleteTop.setCaption(
        QStringLiteral("Application removal has been completed.\r\nPlease manually remove "
                       "following directory with all its contents:"));
    w->lblRemoveCompleteDir.setCaption(GetAppFolder());
    w->lblRemoveCompleteBot.setCaption(
        QStringLiteral("Please manually remove any custom shortcuts or Start Menu group refering "
                       "to any Kestrova component."));
    w->fraComplete.setVisible(true);
    w->cmdExit.setVisible(true);
}

std::unique_ptr<frmUninstall> UninstallMain(const QString& commandLine) {
    auto window = std::make_unique<frmUninstall>();
    window->Show();
    window->Refresh();
    bool removed = false;
    // Compares kestro with the first six letters: KESTROVA and kestrovax pass, Kestr does not.
    // left(6) returns a shorter text whole, so no length check is needed. The full argument then
    // serves as the entry's key name.
    if (commandLine.left(6).toLower() != ProductKey.left(6).toLower()) {
        vb::MsgBox(QStringLiteral("Invalid parameter."), vb::vbInformation | vb::vbOKOnly,
                   BoxTitle);
    } else if (vb::MsgBox(QStringLiteral("Are you sure you want to remove Kestrova?"),
                          vb::vbYesNo | vb::vbExclamation, BoxTitle) == vb::vbYes) {
        removed = RemoveApplication(commandLine);
    }
    if (removed) {
        ShowRemovalComplete(*window);
        return window;
    }
    vb::MsgBox(QStringLiteral("Application removal aborted"), vb::vbInformation | vb::vbOKOnly,
               BoxTitle);
    // Reached after a wrong argument or an answer other than yes. The null result makes main
    // return without starting the event loop.
    window->Unload();
    return nullptr;
}

} // namespace uninstall
