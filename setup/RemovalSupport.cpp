#include "setup/RemovalSupport.h"

#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/kernel/Kernel.h"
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
    const QString name = FinalLogName();
    bool copied = !name.isEmpty();
    if (copied) {
        try {
            vb::FileCopy(RemovalLog, name);
        } catch (const vb::RuntimeError&) {
            copied = false;
        }
    }
    if (!copied) {
        if (!name.isEmpty()) {
            try {
                vb::Kill(name);
            } catch (const vb::RuntimeError&) {
            }
        }
        ShowSetupMessage(LoadResText(467, {QStringLiteral("|1"), RemovalLog}),
                         vb::vbExclamation | vb::vbOKOnly, SetupTitle);
        endWithFailure();
        return;
    }
    LogEnable(name);
    if (!WriteUninstallEntry(RemovalProgram, name)) {
        ShowSetupMessage(LoadResText(UsesNewShell() ? 455 : 456), vb::vbExclamation | vb::vbOKOnly,
                         SetupTitle);
        endWithFailure();
        return;
    }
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
        ShowSetupMessage(LoadResText(508, {QStringLiteral("|1"), removalProgram}),
                         vb::vbExclamation | vb::vbOKOnly, SetupTitle);
        endWithFailure();
        return false;
    }
    win::HKEY uninstall = 0;
    win::HKEY entry = 0;
    if (!CreateKey(win::HKEY_LOCAL_MACHINE, uninstallKeyPath(), QString(), uninstall))
        return false;
    bool ok = OpenKey(win::HKEY_LOCAL_MACHINE,
                      uninstallKeyPath() + QLatin1Char('\\') + ProductKeyName, entry) ||
              CreateKey(win::HKEY_LOCAL_MACHINE, uninstallKeyPath(), ProductKeyName, entry);
    const bool entryOpen = ok;
    ok = ok && SetTextValue(entry, QStringLiteral("DisplayName"), ProductDisplayName) &&
         SetTextValue(entry, QStringLiteral("UninstallString"), command) &&
         (CurrentGroupName.isEmpty() ||
          SetTextValue(entry, QStringLiteral("ShellGroup"), CurrentGroupName));
    if (entryOpen)
        CloseKey(entry);
    if (!ok)
        common::DeleteKey(uninstall, ProductKeyName);
    CloseKey(uninstall);
    return ok;
}

} // namespace kvsetup
