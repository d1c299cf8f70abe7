#include "setup/RemovalSupport.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/InstallLog.h"
#include "setup/ProgramGroup.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"
#include "setup/SetupRegistry.h"

namespace kvsetup {

namespace {
QString uninstallKeyPath() {
    return WinCurrentVersionPath() + QStringLiteral("\\Uninstall");
}

// The log copy this run made beside the application (empty when none): the only copy that
// may be deleted, never an earlier installation's log.
QString copyThisRun;
// Set when the Program Manager path already ended the setup with its own message.
bool entryEnded = false;

// Before a failure ends the setup: logging goes back to the log the removal will read, and
// the copy goes.
void backToOriginalLog() {
    if (copyThisRun.isEmpty())
        return;
    LogEnable(RemovalLog);
    try {
        vb::Kill(copyThisRun);
    } catch (const vb::RuntimeError&) {
    }
    copyThisRun.clear();
}

void endWithFailure() {
    int code = ExitFailure;
    EndSetup(nullptr, code);
}
} // namespace

QString FinalLogName() {
    QString name = DestDir + ProductKeyName + QStringLiteral(".LOG");
    for (int n = 0; FileIsPresent(name); ++n) {
        if (n > 999)
            return QString();
        name = DestDir + ProductKeyName + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    return name;
}

QString UninstallCommand() {
    return QuoteIfNeeded(DestDir + QStringLiteral("kvuninst.exe")) + QLatin1Char(' ') +
           ProductKeyName;
}

void InstallRemovalSupport() {
    copyThisRun.clear();
    const QString name = FinalLogName();
    bool copied = !name.isEmpty();
    // A name that was free before is this run's copy, also when the copy failed half-way.
    if (copied && !win::machine::inspect(name).exists)
        copyThisRun = name;
    if (copied) {
        try {
            vb::FileCopy(RemovalLog, name);
        } catch (const vb::RuntimeError&) {
            copied = false;
        }
    }
    if (!copied) {
        const QString log = RemovalLog;
        backToOriginalLog();
        ShowSetupMessage(LoadResText(467, {QStringLiteral("|1"), log}),
                         vb::vbExclamation | vb::vbOKOnly, SetupTitle);
        endWithFailure();
        return;
    }
    LogEnable(name);
    entryEnded = false;
    if (!WriteUninstallEntry(RemovalProgram, name)) {
        backToOriginalLog();
        if (entryEnded)
            return;
        ShowSetupMessage(LoadResText(UsesNewShell() ? 455 : 456), vb::vbExclamation | vb::vbOKOnly,
                         SetupTitle);
        endWithFailure();
        return;
    }
    copyThisRun.clear();
    try {
        vb::Kill(RemovalLog);
    } catch (const vb::RuntimeError&) {
    }
    RemovalLog = name;
}

bool WriteUninstallEntry(const QString& removalProgram, const QString& /*logFile*/) {
    common::AddBackslash(DestDir);
    const QString command = UninstallCommand();
    if (!UsesNewShell()) {
        if (ProgramGroupMade) {
            AddProgmanItem(nullptr, command, LoadResText(454, {QStringLiteral("|1"), AppName}));
            return true;
        }
        backToOriginalLog();
        ShowSetupMessage(LoadResText(508, {QStringLiteral("|1"), removalProgram}),
                         vb::vbExclamation | vb::vbOKOnly, SetupTitle);
        entryEnded = true;
        endWithFailure();
        return false;
    }
    win::HKEY uninstall = 0;
    win::HKEY entry = 0;
    if (!CreateKey(win::HKEY_LOCAL_MACHINE, uninstallKeyPath(), QString(), uninstall))
        return false;
    // An entry an earlier installation left is rewritten, and kept if that fails.
    const bool existed = OpenKey(win::HKEY_LOCAL_MACHINE,
                                 uninstallKeyPath() + QLatin1Char('\\') + ProductKeyName, entry);
    bool ok =
        existed || CreateKey(win::HKEY_LOCAL_MACHINE, uninstallKeyPath(), ProductKeyName, entry);
    const bool entryOpen = ok;
    ok = ok && SetTextValue(entry, QStringLiteral("DisplayName"), ProductDisplayName) &&
         SetTextValue(entry, QStringLiteral("UninstallString"), command) &&
         (CurrentGroupName.isEmpty() ||
          SetTextValue(entry, QStringLiteral("ShellGroup"), CurrentGroupName));
    if (entryOpen)
        CloseKey(entry);
    if (!ok && !existed)
        common::DeleteKey(uninstall, ProductKeyName);
    CloseKey(uninstall);
    return ok;
}

} // namespace kvsetup
