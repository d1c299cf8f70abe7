#pragma once
// The Current Session window: the workspace of the session in progress. Six tabs share the
// four buttons below them; New, Remove and Apply act on the tab in front through that tab's
// own routines (SessionTab), driven by the per-tab flags TabDirty (Apply) and TabLoaded
// (Remove).
#include "organizer/core/WindowRef.h"
#include "organizer/session/CalendarTab.h"
#include "organizer/session/ExamTab.h"
#include "organizer/session/FinancialAidTab.h"
#include "organizer/session/InstructorTab.h"
#include "organizer/session/ProjectTab.h"
#include "organizer/session/ScheduleTab.h"
#include "organizer/session/SessionTab.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/TabControl.h"

#include <array>
#include <QString>

namespace kv {

class frmCurrent : public forms::Form {
    Q_OBJECT
public:
    frmCurrent();
    ~frmCurrent() override;

    // Apply from TabDirty and Remove from TabLoaded of the tab in front.
    void SyncTabButtons();
    // Empties the entry fields of one tab (1 Instructor, 2 Project, 3 Exam); other values do
    // nothing.
    void ClearTabFields(int tab);
    void InitDayFieldNames();

    // The end of a session unloads the window whatever becomes of its saves: the question is
    // asked as at every unload, and what cannot be saved is given up.
    void UnloadUnconditionally();

    // While one lives, the tabs' fields change by code: no edit handler marks a tab changed.
    class Loading {
    public:
        explicit Loading(frmCurrent& window) : m_window(window), m_was(window.IsLoading) {
            window.IsLoading = true;
        }
        ~Loading() { m_window.IsLoading = m_was; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        frmCurrent& m_window;
        bool m_was;
    };

    // The tab control, then its pages in the order of the tabs.
    forms::TabControl SSTab1;
    ScheduleTab Schedule;
    InstructorTab Instructor;
    ProjectTab Project;
    ExamTab Exam;
    FinancialAidTab FinancialAid;
    CalendarTab TaskCalendar;

    // The buttons all tabs share.
    forms::CommandButton cmdNew;
    forms::CommandButton cmdRemove;
    forms::CommandButton cmdApply;
    forms::CommandButton cmdClose;

    // Form-level state; flags 0..5 belong to the tabs, 6 to none.
    std::array<bool, 7> TabDirty{};
    std::array<bool, 7> TabLoaded{};
    bool NewEntryMode = false;
    // True while the window loads and while code fills a tab's fields.
    bool IsLoading = false;
    QString SessionPeriod;                     // the current session year first ("1996 Fall")
    std::array<QString, 7> DayFromColumns;     // 1..6: "MONFrom" .. "SATFrom"
    std::array<QString, 7> DayToColumns;       // "MONTo" ..
    std::array<QString, 7> DayBuildingColumns; // "MONBuilding" ..
    std::array<QString, 7> DayRoomColumns;     // "MONRoom" ..
    std::array<QString, 7> DayKindColumns;     // "MONKind" ..

private:
    void Form_Load();
    // A save that fails keeps the window loaded with its input (cancel), and with it the end
    // of the program.
    void Form_Unload(int& cancel);
    void Form_Activate();
    // With unsaved changes, asks once and saves every changed tab through its own save, in
    // the order of the tabs; false when a change is left unsaved after the user said Yes.
    bool SaveChangedTabs();
    void SSTab1_Click(int previousTab);
    void SSTab1_MouseMove();
    void cmdNew_Click();
    void cmdRemove_Click();
    void cmdApply_Click();
    void cmdClose_Click();
    // The tab of an index of SSTab1; nullptr for an index that names none.
    SessionTab* tabAt(int index);
    // The task calendar follows Apply and Remove on the Project and Exam tabs.
    void followOnCalendar();

    std::array<SessionTab*, 6> m_tabs;
};

// The one Current Session window; it loads when first used and again after it was closed.
extern WindowRef<frmCurrent> CurrentForm;

// Hands the window to the main window's navigator, menus and toolbar; once at start-up,
// before the main window shows.
void ProvideCurrentSessionWindow();

} // namespace kv
