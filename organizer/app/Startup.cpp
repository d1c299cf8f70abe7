#include "organizer/app/Startup.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/mainwin/frmMain.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowList.h"
#include "platform/kernel/Kernel.h"

namespace kv {

namespace {

bool isAnotherOrganizerRunning() {
    // One started at the same moment may not have listed its window yet.
    if (!win::holdProgramLock(QStringLiteral("Kestrova")))
        return true;
    for (const QString& title : {ProgramSettings.MainTitle, ProgramSettings.ShortTitle}) {
        if (FindTopWindow(title + QLatin1Char('*'), OrganizerWindowClass).Handle != 0)
            return true;
    }
    return false;
}

} // namespace

void Main(const QString& commandLine) {
    provideShutdown(runShutdown);
    ProgramSettings = LoadProgramSettings();
    ShowDamagedSettingsNotice();
    if (commandLine != QLatin1String("NoFinal") && !CheckRequiredFiles())
        return;
    AppTitle = QStringLiteral("Kestrova");
    UserData = LoadUserData();
    SchoolData = LoadSchoolData();
    SemesterDates = LoadSemesterDates();
    // The window references need no setting up: each window is made when first used.
    if (!OpenDataFileAtStartup())
        return;
    // Before this instance has a window of its own: a main window found is another's,
    // shown with either caption (the short one while minimised).
    if (isAnotherOrganizerRunning()) {
        ShowMessage(2002);
        vb::End();
        return;
    }
    frmMain& mainWindow = MainForm();
    mainWindow.show();
    mainWindow.repaint();
}

bool CheckRequiredFiles() {
    struct RequiredFile {
        QString name; // as the directory search finds it, lower-cased
        QString shown;
    };
    const RequiredFile files[] = {
        {QStringLiteral("kvremind.exe"), QStringLiteral("KVRemind.exe")},
        {QStringLiteral("qdb.dbf"), QStringLiteral("Qdb.dbf")},
        {QStringLiteral("qrm.dat"), QStringLiteral("Qrm.dat")},
    };
    bool allFound = true;
    const QString folder = ProgramFolder();
    for (const RequiredFile& file : files) {
        QString found;
        try {
            found = vb::Dir(folder + file.name);
        } catch (const vb::RuntimeError&) {
        }
        if (found.toLower() != file.name) {
            vb::MsgBox(QStringLiteral("Could not find required file \"") + file.shown +
                           QStringLiteral("\"."),
                       vb::vbOKOnly | vb::vbCritical, QStringLiteral("Unable to run"));
            allFound = false;
        }
    }
    if (!allFound)
        vb::End();
    return allFound;
}

void runShutdown(const forms::Form& mainWindow) {
    SharedRecordset.reset();
    if (MainDb) {
        try {
            MainDb->Close();
        } catch (const vb::RuntimeError&) {
        }
        MainDb.reset();
    }
    if (ProgramSettings.BackupOnExit != 0)
        BackupDataFile();
    try {
        vb::Kill(ProgramFolder() + QStringLiteral("*.ldb"));
    } catch (const vb::RuntimeError&) {
        // none there
    }
    SaveFormPosition(mainWindow);
    vb::End();
}

} // namespace kv
