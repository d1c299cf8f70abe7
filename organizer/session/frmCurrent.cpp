/*
 * Builds a window of six tabs around four shared buttons and carries it from load to unload.
 * Loading fills the lists while edits are ignored, clears the per-tab flags and then brings up the
 * start page. After that, New, Apply and Remove are passed to the tab in front, and its flags are
 * read back to enable the buttons. Unloading offers to save changed tabs first and is called off
 * when a save fails.
 */
#include "organizer/session/frmCurrent.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmEndSession.h"
#include "platform/forms/MsgBox.h"

#include <algorithm>

namespace kv {

WindowRef<frmCurrent> CurrentForm;

// The flags are written at this tab's own index, but SyncTabButtons reads those of the tab in
// front, so a change to a tab behind shows on the buttons only once that tab comes forward.
void SessionTab::markChanged(bool removeOff) {
    window.TabDirty[m_index] = true;
    if (removeOff)
        window.TabLoaded[m_index] = false;
    window.SyncTabButtons();
}

// False during Form_Load and while a Loading guard lives, so a handler that asks here can tell
// typing from fields filled by code.
bool SessionTab::isUserChange() const {
    return !window.IsLoading;
}

frmCurrent::frmCurrent()
    : forms::Form(QStringLiteral("frmCurrent"), OrganizerWindowClass),
      SSTab1(this, 120, 120, 9330, 6045,
             {QStringLiteral("Schedule"), QStringLiteral("Instructor"), QStringLiteral("Project"),
              QStringLiteral("Exam"), QStringLiteral("Financial Aid"), QStringLiteral("Calendar")}),
      Schedule(*this, SSTab1.page(0)), Instructor(*this, SSTab1.page(1), &Schedule.fraShdGeneral),
      Project(*this, SSTab1.page(2)), Exam(*this, SSTab1.page(3)),
      FinancialAid(*this, SSTab1.page(4)), TaskCalendar(*this, SSTab1.page(5)),
      cmdNew(this, 4665, 6285, 1125, 375, QStringLiteral("&New")),
      cmdRemove(this, 5895, 6285, 1125, 375, QStringLiteral("&Remove")),
      cmdApply(this, 7125, 6285, 1125, 375, QStringLiteral("&Apply")),
      cmdClose(this, 8355, 6285, 1125, 375, QStringLiteral("&Close")),
      m_tabs{&Schedule, &Instructor, &Project, &Exam, &FinancialAid, &TaskCalendar} {
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    // An unloaded window goes; the next use makes it anew, as designed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt reports pointer moves without a pressed button only when tracking is on; the handler that
    // brings the window to the front depends on it.
    setMouseTracking(true);
    Move(Left(), Top(), 9690, 7290);
    cmdApply.setEnabled(false);

    SSTab1.onClick = [this](int previousTab) { SSTab1_Click(previousTab); };
    // The pointer over the tabs or over the window itself brings the window to the front.
    SSTab1.onMouseMove = [this](int, int, int, int) { SSTab1_MouseMove(); };
    onMouseMove = SSTab1.onMouseMove;
    cmdNew.onClick = [this] { cmdNew_Click(); };
    cmdRemove.onClick = [this] { cmdRemove_Click(); };
    cmdApply.onClick = [this] { cmdApply_Click(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };
    Schedule.cmdEndSession.onClick = [] { EndSessionForm().Show(); };
    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& cancel) { Form_Unload(cancel); };
    onActivate = [this] { Form_Activate(); };
}

frmCurrent::~frmCurrent() = default;

void ProvideCurrentSessionWindow() {
    provideWorkspace(Workspace::Current, []() -> forms::Form& { return CurrentForm(); });
}

// m_tabs is in page order, so an index of SSTab1 picks the matching tab. Index 6, for which the
// flag arrays have room, gives nullptr.
SessionTab* frmCurrent::tabAt(int index) {
    return index >= 0 && index < int(m_tabs.size()) ? m_tabs[size_t(index)] : nullptr;
}

void frmCurrent::Form_Load() {
    setCaption(QStringLiteral("Current Session"));
    ++OpenWorkspaceCount;
    registerWorkspaceWindow(this);
    RestoreFormPosition(*this);
    IsLoading = true;

    // Turns the name round at its first blank: in "Fall 1996" the blank is at 4, so "1996" and
    // "Fall" are joined as "1996 Fall". A name without a blank is kept as it is.
    const QString& session = SemesterDates.CurSession;
    const qsizetype blank = session.indexOf(QLatin1Char(' '));
    SessionPeriod =
        blank < 0 ? session : session.mid(blank + 1) + QLatin1Char(' ') + session.left(blank);
    Schedule.crs_Session.setCaption(session);

    InitDayFieldNames();

    QVariant classes;
    QVariant credits;
    FillList(201, &Schedule.cbxShdDescription, &classes, &credits);
    if (classes.isValid())
        Schedule.lblShdSummaryClasses.setCaption(classes.toString());
    if (credits.isValid())
        Schedule.lblShdSummaryCredits.setCaption(credits.toString());
    FillList(201, &Project.cbxPrjDescription);
    FillList(201, &Exam.cbxExmDescription);
    Schedule.FillInstructors();
    FillList(300, &Instructor.cbxInsLast);
    FillList(301, &Instructor.cbxInsDepartment);
    FillList(100, &FinancialAid.cbxFASource);
    FillList(101, &FinancialAid.cbxFASession);

    TaskCalendar.windowLoaded();
    FinancialAid.RefreshAidList(0);

    TabDirty.fill(false);
    TabLoaded.fill(false);
    Schedule.DayCheckGuard = false;
    IsLoading = false;
    // The picker tests dates against the session again, whatever the information sheet set.
    SkipSessionLimits = 0;
    Schedule.DisableCourseDetail();

    // StartPage is read here only: a window already open keeps its tab.
    const int page = StartPage >= 0 && StartPage < SSTab1.Tabs() ? StartPage : 0;
    // With the wanted page already in front there is no tab change to react to, so the handler is
    // called directly; it prepares the page and the buttons.
    if (SSTab1.Tab() == page)
        SSTab1_Click(page);
    else
        SSTab1.setTab(page);
}

bool frmCurrent::SaveChangedTabs() {
    const auto isDirty = [](bool dirty) { return dirty; };
    if (std::none_of(TabDirty.begin(), TabDirty.end(), isDirty))
        return true;
    const int answer = vb::MsgBox(QStringLiteral("You possibly left unsaved data.") +
                                      QLatin1Char('\r') + QStringLiteral("Save all changes first?"),
                                  vb::vbYesNo | vb::vbQuestion, AppTitle);
    if (answer != vb::vbYes)
        return true;
    // A save that failed has said so; its input stays to be saved again. A tab may stay
    // marked changed after its save succeeded (the aid of the Financial Aid tab).
    bool saved = true;
    // save() stands before saved in the expression, so one failure does not keep later tabs from
    // being saved: if Schedule fails and Exam succeeds, both are tried and the result is false.
    for (int tab = 0; tab <= 6; ++tab) {
        if (SessionTab* t = tabAt(tab); t && TabDirty[size_t(tab)])
            saved = t->save() && saved;
    }
    return saved;
}

// The position is stored even when the unload is then refused. The count and the registration made
// in Form_Load are taken back only after the saves, so a window that stays open remains counted
// and registered.
void frmCurrent::Form_Unload(int& cancel) {
    SaveFormPosition(*this);
    if (!SaveChangedTabs()) {
        cancel = 1;
        return;
    }
    unregisterWorkspaceWindow(this);
    --OpenWorkspaceCount;
    ShowMainWindow(1);
}

// The result of the saves is ignored on purpose here. Clearing the flags before Unload matters:
// Form_Unload calls SaveChangedTabs again, and with no flag set it neither repeats the question
// nor cancels.
void frmCurrent::UnloadUnconditionally() {
    SaveChangedTabs();
    TabDirty.fill(false);
    Unload();
}

void frmCurrent::Form_Activate() {
    update();
}

void frmCurrent::SSTab1_MouseMove() {
    if (!isActiveWindow())
        activateWindow();
}

void frmCurrent::SyncTabButtons() {
    const auto tab = size_t(SSTab1.Tab());
    cmdApply.setEnabled(TabDirty[tab]);
    cmdRemove.setEnabled(TabLoaded[tab]);
}

// Element 0 stays empty because days count from 1. Prefix "MON" at d = 1 gives "MONFrom", "MONTo"
// and so on, ready for use as column names.
void frmCurrent::InitDayFieldNames() {
    for (int d = 1; d <= 6; ++d) {
        const QString prefix = QString::fromLatin1(tabs::DayPrefixes[d]);
        DayFromColumns[size_t(d)] = prefix + QStringLiteral("From");
        DayToColumns[size_t(d)] = prefix + QStringLiteral("To");
        DayBuildingColumns[size_t(d)] = prefix + QStringLiteral("Building");
        DayRoomColumns[size_t(d)] = prefix + QStringLiteral("Room");
        DayKindColumns[size_t(d)] = prefix + QStringLiteral("Kind");
    }
}

void frmCurrent::ClearTabFields(int tab) {
    if (SessionTab* t = tabAt(tab))
        t->clearFields();
}

// The tab's shown() runs before SyncTabButtons, so the buttons reflect any flags it changes.
// Switching tabs also ends a new entry that was under way.
void frmCurrent::SSTab1_Click(int) {
    const int index = SSTab1.Tab();
    SessionTab& tab = *tabAt(index);
    cmdNew.setEnabled(tab.offersNew());
    cmdRemove.setCaption(tab.removeCaption());
    tab.shown();
    SyncTabButtons();
    NewEntryMode = false;
}

void frmCurrent::cmdNew_Click() {
    SessionTab& tab = *tabAt(SSTab1.Tab());
    if (!tab.offersNew())
        cmdNew.setEnabled(false);
    else if (!tab.newEntry())
        return;
    SyncTabButtons();
}

void frmCurrent::cmdApply_Click() {
    // A refused entry stays a new one, so that its key fields can still be put right.
    if (tabAt(SSTab1.Tab())->save())
        NewEntryMode = false;
    SyncTabButtons();
    followOnCalendar();
}

void frmCurrent::followOnCalendar() {
    if (SSTab1.Tab() == Project.index() || SSTab1.Tab() == Exam.index())
        TaskCalendar.Refresh();
}

void frmCurrent::cmdRemove_Click() {
    if (IsRemovalDisabled()) {
        ShowMessage(1012);
        return;
    }
    int answer = 0;
    ShowMessage(9001, &answer);
    if (answer == vb::vbCancel)
        return;
    // The calendar is refreshed before the result is looked at, so it follows the data even when
    // the removal reports failure.
    const bool removed = tabAt(SSTab1.Tab())->remove();
    followOnCalendar();
    if (!removed) {
        ShowMessage(1011);
        return;
    }
    cmdRemove.setEnabled(TabLoaded[size_t(SSTab1.Tab())]);
}

void frmCurrent::cmdClose_Click() {
    Unload();
}

} // namespace kv
