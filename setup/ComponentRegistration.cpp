/*
 * Works through the registrations that the copy engine queued in RegistrationList and picks the
 * way to register by the entry's marker. Libraries are retried with the user's help, while
 * programs and remote servers run inside silentAction, which turns a run-time error into an
 * aborted log action. Registry files are merged without a log action here. The queue is emptied at
 * the end, so it has to be filled by the copy before RegisterInstalledFiles is called.
 */
#include "setup/ComponentRegistration.h"

#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/setupkit/SetupKit.h"
#include "setup/InstallLog.h"
#include "setup/RemoteServerDetails.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupList.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"

#include <vector>

namespace kvsetup {

namespace {

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Can come back when the user declines to leave, so what follows the call matters: registerLibrary
// asks again, the other callers give up their own step.
void endWith(int exitCode) {
    int code = exitCode;
    EndSetup(nullptr, code);
}

// The reason a library did not register, as the log names it; 0 when it registered.
int libraryFailureText(long rc, bool raised) {
    // Tested before the code, because rc is still 0 when the call raised and would read as
    // success.
    if (raised)
        return 2201;
    switch (rc) {
    case 0:
        return 0;
    case 2:
        return 2202;
    case 3:
        return 2203;
    case 4:
        return 2204;
    case 5:
        return 2205;
    // A code without a text of its own, such as 1, shares the text of a raised error.
    default:
        return 2201;
    }
}

void registerLibrary(const RegistrationEntry& entry) {
    LogNewAction(QStringLiteral("DllSelfRegister"), quoted(entry.FileName));
    const QStringList file{QStringLiteral("|1"), entry.FileName};
    // The outer loop repeats the registration and the inner one repeats the question. One log
    // action spans all attempts, with an error text added for each failed one.
    for (;;) {
        vb::clearPendingError();
        long rc = 0;
        bool raised = false;
        try {
            rc = kvstkit::DLLSelfRegister(entry.FileName);
        } catch (const vb::RuntimeError&) {
            raised = true;
        }
        const int text = libraryFailureText(rc, raised);
        if (text == 0) {
            LogCommit();
            return;
        }
        LogErrorText(LoadResText(text, file));
        for (;;) {
            const int answer = ShowSetupMessage(LoadResText(2200, file),
                                                vb::vbAbortRetryIgnore | vb::vbExclamation,
                                                SetupTitle);
            if (answer == vb::vbAbort) {
                endWith(ExitAbort);
                continue; // declined: asked again
            }
            if (answer == vb::vbRetry)
                break;
            // Ignore: the action is aborted and setup goes on with the next entry.
            LogAbort();
            return;
        }
    }
}

// One action around a registration whose run-time error aborts it silently.
void silentAction(const char* key, const QString& file, const std::function<void()>& work) {
    LogNewAction(QLatin1String(key), quoted(file));
    vb::clearPendingError();
    // The commit stands inside the try, so a run-time error raised by it also ends in the abort.
    try {
        work();
        LogCommit();
    } catch (const vb::RuntimeError&) {
        LogAbort();
    }
}

// A missing address or protocol is asked for in the server details window. False when the
// setup was ended.
bool completeServerDetails(const QString& vbr, RegistrationEntry& entry) {
    frmRemoteServerDetails details;
    const bool done = details.GetServerDetails(vbr, entry.NetworkAddress, entry.NetworkProtocol);
    // There may be no status window; if there is one, it is redrawn after the details window was
    // in front of it.
    if (auto* status = StatusMessage())
        status->Refresh();
    return done;
}

} // namespace

void SelfRegisterExe(const QString& path) {
    kvstkit::SyncShell(path, {QStringLiteral("/REGSERVER")}, 7);
}

void MergeRegFile(const QString& path) {
    // Checked before the import: a missing file is reported and ends setup, and nothing is merged
    // even if the user chooses to stay.
    if (!FileIsPresent(path)) {
        ShowSetupMessage(LoadResText(468, {QStringLiteral("|1"), path}),
                         vb::vbExclamation | vb::vbOKOnly, SetupTitle);
        endWith(ExitFailure);
        return;
    }
    // REGEDIT /S: the file merged into the hives; its path is one argument.
    win::importRegFile(win::machine::toLinuxPath(path));
}

QStringList RemoteRegistrationArguments(const QString& vbr, const QString& address,
                                        const QString& protocol, int level) {
    // The dot stays in place when the ending is cut: "C:\APP\SRV.VBR" gives "C:\APP\SRV.TLB". The
    // ending is matched in either case.
    QString tlb = vbr;
    if (tlb.endsWith(QLatin1String("VBR"), Qt::CaseInsensitive))
        tlb.chop(3);
    tlb += QStringLiteral("TLB");
    return {QStringLiteral("/s"), address, QStringLiteral("/p"), protocol,
            QStringLiteral("/a"), QString::number(level), QStringLiteral("/nologo"),
            QStringLiteral("/t"), tlb, vbr};
}

void RegisterRemoteServer(const QString& vbr, const RegistrationEntry& given) {
    // Works on a copy because the details window fills in the missing address and protocol.
    RegistrationEntry entry = given;
    if (!completeServerDetails(vbr, entry))
        return;
    const QStringList arguments = RemoteRegistrationArguments(
        vbr, entry.NetworkAddress, entry.NetworkProtocol, entry.Authentication);
    // Here -1 is the good result; any other value leads to the message and the end of setup.
    if (kvstkit::SyncShell(QStringLiteral("CLIREG32.EXE"), arguments, 0) == -1)
        return;
    ShowSetupMessage(LoadResText(469, {QStringLiteral("|1"), QStringLiteral("CLIREG32.EXE")}),
                     vb::vbExclamation | vb::vbOKOnly, SetupTitle);
    endWith(ExitFailure);
}

void RegisterInstalledFiles() {
    // Walks a copy, so a change to the global list during a registration cannot upset the loop.
    const std::vector<RegistrationEntry> entries = RegistrationList;
    for (const RegistrationEntry& entry : entries) {
        // An error that gets this far is dropped for its entry alone, and the remaining entries
        // are still tried.
        try {
            if (same(entry.Marker, QStringLiteral("$(DLLSELFREGISTER)"))) {
                registerLibrary(entry);
            } else if (same(entry.Marker, QStringLiteral("$(EXESELFREGISTER)"))) {
                // A file with this marker but another extension is passed over without a log
                // action.
                if (same(ExtensionOf(entry.FileName), QStringLiteral("EXE")))
                    silentAction("ExeSelfRegister", entry.FileName,
                                 [&] { SelfRegisterExe(entry.FileName); });
            } else if (same(entry.Marker, QStringLiteral("$(REMOTE)"))) {
                silentAction("RemoteRegister", entry.FileName,
                             [&] { RegisterRemoteServer(entry.FileName, entry); });
            } else {
                // Any other marker is taken as the path of a registry file; addRegistration has
                // already put the folder before a bare name.
                MergeRegFile(entry.Marker);
            }
        } catch (const vb::RuntimeError&) {
        }
    }
    RegistrationList.clear();
}

} // namespace kvsetup
