#include "organizer/core/Startup.h"

#include "common/SharedHelpers.h"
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
#include "platform/runtime/Wildcards.h"

#include <QList>
#include <QPointer>

namespace kv {

QString AppTitle;
WindowRef<frmMain> MainForm;

namespace {

// Captions and class names are read into a buffer of 30 characters.
constexpr int NameBufferSize = 30;

// Set by the first match of one search, so the rest of the walk returns at once.
int found = 0;

QList<QPointer<forms::Form>>& workspaceWindows() {
    static QList<QPointer<forms::Form>> windows;
    return windows;
}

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

WindowMatch FindTopWindow(const QString& captionPattern, const QString& className) {
    found = 0;
    WindowMatch match;
    SearchWindowTree(win::GetDesktopWindow(), captionPattern, className, match);
    return match;
}

unsigned SearchWindowTree(unsigned handle, const QString& captionPattern, const QString& className,
                          WindowMatch& match) {
    if (found == 1)
        return 0;
    const QString caption = WindowCaption(handle);
    // "*" is any run of characters; every other character stands for itself, case included.
    if (vb::matchesWildcards(caption, captionPattern, {}) && WindowClassName(handle) == className) {
        match = WindowMatch{caption, handle, className};
        found = 1;
        return handle;
    }
    unsigned child = win::GetWindow(handle, win::GW_CHILD);
    while (child != 0) {
        const unsigned searched = SearchWindowTree(child, captionPattern, className, match);
        if (searched == 0)
            break;
        child = win::GetWindow(searched, win::GW_HWNDNEXT);
    }
    return handle;
}

QString WindowClassName(unsigned handle) {
    QString buffer;
    win::GetClassNameA(handle, &buffer, NameBufferSize);
    return common::CutAtNul(buffer);
}

QString WindowCaption(unsigned handle) {
    QString buffer;
    win::GetWindowTextA(handle, &buffer, NameBufferSize);
    return common::CutAtNul(buffer);
}

void registerWorkspaceWindow(forms::Form* window) {
    if (window && !workspaceWindows().contains(window))
        workspaceWindows().append(window);
}

void unregisterWorkspaceWindow(forms::Form* window) {
    workspaceWindows().removeAll(window);
}

void closeWorkspaceWindows() {
    // A copy: each window takes itself off the list as it closes.
    const QList<QPointer<forms::Form>> windows = workspaceWindows();
    for (const QPointer<forms::Form>& window : windows) {
        if (window)
            window->close();
    }
    workspaceWindows().removeIf([](const QPointer<forms::Form>& w) { return w.isNull(); });
}

void shutdown(const forms::Form& mainWindow) {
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
