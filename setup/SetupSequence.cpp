// The start-up sequence of the setup program, run inside the backdrop's Load.
#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/CopyEngine.h"
#include "setup/DiskSpace.h"
#include "setup/InstallLog.h"
#include "setup/ProgramGroup.h"
#include "setup/RemovalSupport.h"
#include "setup/SetupExit.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupList.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"
#include "setup/SetupWindows.h"

namespace kvsetup {

namespace {

SequenceSteps& steps() {
    static SequenceSteps s;
    return s;
}

// Set once EndSetup was asked to end the run: the sequence stops there.
bool ended = false;

// A quit with ExitCancel or ExitAbort can be declined by the user, so those codes do not stop the
// sequence; any other code sets ended.
void endSetup(forms::Form* frm, int code) {
    const bool quits = code != ExitCancel && code != ExitAbort;
    EndSetup(frm, code);
    if (quits)
        ended = true;
}

// One statement of the sequence under its error handler: Retry runs it again, Cancel asks
// whether to give up (a declined quit runs it again as well).
void step(const std::function<void()>& statement) {
    // Once ended is set, later steps return without running their statement, so the list below
    // needs no test between them. A retry runs the whole statement from its start, not from the
    // line that failed.
    while (!ended) {
        try {
            statement();
            return;
        } catch (const vb::RuntimeError& e) {
            const int answer = ShowSetupMessage(e.description() + TwoLineFeeds + LoadResText(507),
                                                vb::vbRetryCancel | vb::vbExclamation, SetupTitle);
            if (answer == vb::vbCancel) {
                int code = ExitAbort;
                EndSetup(&SetupMain(), code);
                continue;
            }
            if (answer != vb::vbRetry) {
                ended = true;
                return;
            }
        }
    }
}

void showDialog(const std::function<void()>& dialog) {
    if (dialog)
        dialog();
}

// The failure text is written out in the code because the string resources are what failed.
bool loadMessageTitle() {
    try {
        SetupMessageTitle = LoadResText(1);
        return true;
    } catch (const vb::RuntimeError&) {
        ShowSetupMessage(
            QStringLiteral("An error occurred while initializing string resources used by Setup."),
            vb::vbCritical | vb::vbOKOnly, QString());
        endSetup(&SetupMain(), ExitFailure);
        return false;
    }
}

void showBackdrop() {
    frmSetupMain& main = SetupMain();
    main.setCaption(QStringLiteral("Application setup"));
    main.lblTopTitle0.setCaption(QStringLiteral("Kestrova 2.0"));
    main.lblTopTitle1.setCaption(QStringLiteral("Kestrova 2.0"));
    // Maximised: the whole screen, which a fixed border keeps.
    main.Move(0, 0, forms::screenWidth(), forms::screenHeight());
    main.Show();
    main.Refresh();
}

} // namespace

// The name is cut at its first dot: "KV.EXE" gives "KV.GRP".
QString ProductGroupFile(const QString& appExe, const QString& appName) {
    const QString from = appExe.isEmpty() ? appName : appExe;
    const qsizetype dot = from.indexOf(QLatin1Char('.'));
    return (dot < 0 ? QString() : from.left(dot + 1)) + QStringLiteral("GRP");
}

void setSequenceSteps(SequenceSteps s) {
    steps() = std::move(s);
}

const SequenceSteps& CurrentSequenceSteps() {
    return steps();
}

// Hands the windows to EndSetup and to the disk-space check as callbacks. The first one spares the
// backdrop, which the third unloads; the second looks up the bye dialog when it is called, so
// steps set later still take effect.
void InstallSetupWindows() {
    setEndSetupWindows({[](forms::Form* frm) {
                            if (frm && frm != &SetupMain())
                                frm->Unload();
                        },
                        [] { showDialog(steps().bye); },
                        [] { SetupMain().Unload(); }});
    setDiskSpaceWindow(&ShowDiskSpaceWindow);
}

void RunSetupSequence(const QString& commandLine) {
    ended = false;
    frmSetupMain& main = SetupMain();
    LineFeed = QStringLiteral("\n");
    TwoLineFeeds = LineFeed + LineFeed;
    if (!loadMessageTitle() || ended)
        return;
    step([] {
        WinDir = common::WindowsDirPath();
        WinSysDir = common::SystemDirPath();
    });
    step([] {
        if (!WinSysDir.contains(WinDir, Qt::CaseInsensitive) && !CanWriteTo(WinSysDir))
            WinSysDir = WinDir;
    });
    step([&] {
        if (!ParseCommandLine(commandLine, SourceDir, RemovalLog, RemovalProgram))
            ended = true;
        else
            common::AddBackslash(SourceDir);
    });
    if (ended)
        return;
    step([] { SetupListPath = WinDir + QStringLiteral("SETUP.LST"); });
    step([] {
        AppName = ReadListKey(SetupListPath, QStringLiteral("Setup"), QStringLiteral("Title"));
        if (AppName.isEmpty() || !HasFileLines(QStringLiteral("Files"))) {
            ShowSetupMessage(LoadResText(506), vb::vbCritical | vb::vbOKOnly, SetupMessageTitle);
            SetupTitle = LoadResText(505, {QStringLiteral("|1"), AppName});
            endSetup(&SetupMain(), ExitFailure);
        }
    });
    step([] { SetupTitle = LoadResText(505, {QStringLiteral("|1"), AppName}); });
    step([] {
        showBackdrop();
        showDialog(steps().welcome);
    });
    step([] { AppExe = ReadListKey(SetupListPath, QStringLiteral("Setup"), QStringLiteral("AppExe")); });
    step([] {
        DestDir = ExpandDirMacros(
            ReadListKey(SetupListPath, QStringLiteral("Setup"), QStringLiteral("DefaultDir")));
    });
    step([] {
        while (!ended && (DestDir.isEmpty() || FileIsPresent(DestDir))) {
            if (ShowSetupMessage(LoadResText(500), vb::vbOKCancel | vb::vbQuestion,
                                 SetupMessageTitle) == vb::vbCancel) {
                endSetup(&SetupMain(), ExitFailure);
                return;
            }
            if (!steps().askForPath)
                return; // no destination dialog to ask with
            steps().askForPath(QStringLiteral("D"));
        }
    });
    step([] { common::AddBackslash(DestDir); });
    for (bool spaceChecked = false; !spaceChecked && !ended;) {
        step([] { showDialog(steps().begin); });
        step([] {
            InitDriveTables();
            SetBusyPointer(11);
            ShowStatusMessage(LoadResText(501));
            MeasureSection(QStringLiteral("Files"));
            CloseStatusMessage();
            SetBusyPointer(0);
        });
        step([&] { spaceChecked = VerifyFreeSpace(); });
    }
    step([] {
        SetBusyPointer(11);
        OpenCopyDialog();
        CopyDialog()->picStatus.DrawProgress(0, true);
        CurrentDisk = 1;
        LogEnable(RemovalLog);
        EnsureDirPath(DestDir);
        CopySectionFiles(QStringLiteral("Files"));
        if (CopyDialog())
            CopyDialog()->picStatus.DrawProgress(1, true);
        CloseCopyDialog();
        SetBusyPointer(0);
    });
    step([] {
        ShowStatusMessage(LoadResText(503));
        showDialog(steps().registerInstalledFiles);
    });
    step([] { ShowStatusMessage(LoadResText(502)); });
    step([&] {
        if (AutMgrPath.isEmpty() && RacMgrPath.isEmpty())
            return;
        MakeProgramGroup(&main, LoadResText(510), QStringLiteral("RemAut.GRP"));
        if (!RacMgrPath.isEmpty())
            MakeProgramIcon(&main, RacMgrPath, QString(), LoadResText(512));
        if (!AutMgrPath.isEmpty())
            MakeProgramIcon(&main, AutMgrPath, QString(), LoadResText(511));
    });
    step([] {
        CurrentGroupName.clear();
        ShowStatusMessage(LoadResText(502));
    });
    step([&] {
        MakeProgramGroup(&main, QStringLiteral("Kestrova"), ProductGroupFile(AppExe, AppName));
        ProgramGroupMade = true;
    });
    step([&] {
        MakeProgramIcon(&main, DestDir + QStringLiteral("Kestrova.exe"), QString(),
                        QStringLiteral("Kestrova"));
    });
    step([&] {
        MakeProgramIcon(&main, DestDir + QStringLiteral("Kv.hlp"), QString(),
                        QStringLiteral("Help File"));
    });
    step([&] {
        MakeProgramIcon(&main, DestDir + QStringLiteral("KVRemind.exe"), QString(),
                        QStringLiteral("KV Reminder"));
    });
    step([] {
        if (!AppExe.isEmpty())
            WriteAppPathEntry(
                AppExe, AppExeDir,
                ReadListKey(SetupListPath, QStringLiteral("Setup"), QStringLiteral("AppPath")));
    });
    step([] {
        CloseStatusMessage();
        ActivateProgman();
    });
    step([] {
        if (LogActionOpen()) {
            ShowSetupMessage(LoadResText(509), vb::vbExclamation | vb::vbOKOnly, SetupTitle);
            endSetup(&SetupMain(), ExitFailure);
        }
    });
    step([] { InstallRemovalSupport(); });
    step([] { endSetup(&SetupMain(), ExitSuccess); });
}

} // namespace kvsetup
