/*
 * Puts the organizer's global state back to its starting values, so that one test leaves nothing
 * to the next. Windows go first, then the deletions still pending in Qt's event queue, then the
 * recordset and the database, and last the plain values and the workspace providers.
 */
#include "tests/support/OrganizerGlobals.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/frmProgress.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"

#include <QCoreApplication>

namespace kvtest {

void resetOrganizerGlobals() {
    // Every window of the organizer goes with its reference; the next use makes it anew.
    delete kv::CurrentForm.loaded();
    delete kv::ProgressForm.loaded();
    delete kv::MainForm.loaded();
    // deleteLater() normally waits for an event loop. Delivering these events now destroys such
    // objects while the database and the records below still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The recordset is released before the database it may have been opened on.
    kv::SharedRecordset.reset();
    kv::MainDb.reset();
    kv::ProgramSettings = {};
    kv::UserData = {};
    kv::SchoolData = {};
    kv::SemesterDates = {};
    kv::CurrentSession.clear();
    kv::AppTitle.clear();
    kv::SqlText.clear();
    kv::WorkVariant = {};
    kv::LoopIndex = 0;
    kv::MsgAnswer = 0;
    kv::StartPage = 0;
    kv::OpenWorkspaceCount = 0;
    kv::PickedDate.clear();
    kv::SkipSessionLimits = 0;
    kv::SemesterBeginCaption = {};
    for (kv::Workspace which : {kv::Workspace::Setup, kv::Workspace::Current,
                                kv::Workspace::Summary, kv::Workspace::NewSession})
        kv::provideWorkspace(which, {});
}

} // namespace kvtest
