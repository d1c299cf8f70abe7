/*
 * Builds the Summary window and ties its four tab objects to one shared row of buttons. Loading
 * fills the education and financial aid tabs first, then the general tab from the totals they
 * show, and at last brings the start page to the front. Edit and Remove go to the tab object in
 * front through tabAt, while Graph runs the statistics. Loading and unloading are a pair: the
 * window registers and counts itself in one and takes both back in the other.
 */
#include "organizer/education/frmSummary.h"

#include "organizer/core/InputHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/WorkspaceWindows.h"

namespace kv {

WindowRef<frmSummary> SummaryForm;

using summary::text;

void SummaryTab::enableEntryButtons(bool on) {
    window.btnEdit.setEnabled(on);
    window.btnRemove.setEnabled(on);
}

// The members are built in the order the class declares them, so tabSummaryMain must stay declared
// before the four tab objects, which take their pages from it. Edit, Remove and Graph start
// disabled.
frmSummary::frmSummary()
    : forms::Form(QStringLiteral("frmSummary"), OrganizerWindowClass),
      tabSummaryMain(this, 120, 120, 6405, 5175,
                     {text("General "), text("Education"), text("Financial Aid"),
                      text("Statisctics")}),
      General(*this, tabSummaryMain.page(0)), Education(*this, tabSummaryMain.page(1)),
      FinancialAid(*this, tabSummaryMain.page(2)), Statistics(*this, tabSummaryMain.page(3)),
      btnEdit(this, 120, 5415, 1215, 375, text("&Edit entry")),
      btnRemove(this, 1455, 5415, 1215, 375, text("&Remove")),
      btnGraph(this, 2790, 5415, 1215, 375, text("&Graph")),
      btnClose(this, 5310, 5415, 1215, 375, text("&Close")) {
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    // An unloaded window goes; the next use makes it anew from the stored data.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    Move(Left(), Top(), 6765, 6645);
    btnEdit.setEnabled(false);
    btnRemove.setEnabled(false);
    btnGraph.setEnabled(false);

    tabSummaryMain.onClick = [this](int previousTab) { tabSummaryMain_Click(previousTab); };
    tabSummaryMain.onMouseMove = [this](int, int, int, int) { Form_MouseMove(); };
    onMouseMove = tabSummaryMain.onMouseMove;
    btnEdit.onClick = [this] { btnEdit_Click(); };
    btnRemove.onClick = [this] { btnRemove_Click(); };
    btnGraph.onClick = [this] { Statistics.Run(); };
    btnClose.onClick = [this] { Unload(); };
    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& cancel) { Form_Unload(cancel); };
    onActivate = [this] { update(); };
}

frmSummary::~frmSummary() = default;

void ProvideSummaryWindow() {
    provideWorkspace(Workspace::Summary, []() -> forms::Form& { return SummaryForm(); });
}

// Only tabs 1 and 2 have entries to edit or remove. The others give nullptr, which both button
// handlers test for.
SummaryTab* frmSummary::tabAt(int index) {
    switch (index) {
    case 1:
        return &Education;
    case 2:
        return &FinancialAid;
    default:
        return nullptr;
    }
}

void frmSummary::Form_Load() {
    setCaption(QStringLiteral("Summary"));
    ++OpenWorkspaceCount;
    registerWorkspaceWindow(this);
    RestoreFormPosition(*this);
    LoadCategoryNames();
    Education.ResetCourseFilter();
    Education.LoadCompletedCourses();
    FinancialAid.LoadAidList(QStringLiteral("All Semesters"));
    // This must come after the education and aid lists are loaded, because it reads the totals
    // from their labels.
    General.LoadGeneralSummary(Education.lblEduSummaryCompletedTotal.Caption(),
                               FinancialAid.lblFASummaryTotal.Caption());
    // StartPage is read here only: a window already open keeps its tab.
    const int page = StartPage >= 0 && StartPage < tabSummaryMain.Tabs() ? StartPage : 0;
    // With the wanted page already in front there is no tab change to wait for, so the handler is
    // called directly to set the buttons.
    if (tabSummaryMain.Tab() == page)
        tabSummaryMain_Click(page);
    else
        tabSummaryMain.setTab(page);
}

// Undoes what Form_Load registered, so that OpenWorkspaceCount stays in balance, and keeps the
// position for the next RestoreFormPosition.
void frmSummary::Form_Unload(int&) {
    SaveFormPosition(*this);
    unregisterWorkspaceWindow(this);
    --OpenWorkspaceCount;
    ShowMainWindow(1);
}

void frmSummary::Form_MouseMove() {
    if (!isActiveWindow())
        activateWindow();
}

void frmSummary::tabSummaryMain_Click(int) {
    const int tab = tabSummaryMain.Tab();
    // Tab 1 leaves the Graph button as it is; of the other tabs only tab 3 enables it.
    if (tab != 1)
        btnGraph.setEnabled(tab == 3);
    // Edit and Remove start disabled on each tab change and come back through enableEntryButtons.
    btnEdit.setEnabled(false);
    btnRemove.setEnabled(false);
}

void frmSummary::btnEdit_Click() {
    if (SummaryTab* tab = tabAt(tabSummaryMain.Tab()))
        tab->edit();
}

void frmSummary::btnRemove_Click() {
    SummaryTab* tab = tabAt(tabSummaryMain.Tab());
    // Refused, cancelled or failed: the button stays for another try.
    if (tab && !tab->remove())
        return;
    btnRemove.setEnabled(false);
}

} // namespace kv
