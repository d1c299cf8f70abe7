#pragma once
// The Current Session window: the workspace of the session in progress. Six tabs share the
// four buttons below them; New, Remove and Apply act on the tab in front through that tab's
// own routines, driven by the per-tab flags TabDirty (Apply) and TabLoaded (Remove).
#include "organizer/core/WindowRef.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/TextBox.h"

#include <array>
#include <functional>
#include <QString>

class QCloseEvent;
class QEvent;
class QMouseEvent;

namespace jet {
class Recordset;
}

namespace kv {

class frmCurrent : public forms::Form {
    Q_OBJECT
public:
    frmCurrent();
    ~frmCurrent() override;

    // Apply from TabDirty and Remove from TabLoaded of the tab in front.
    void SyncTabButtons();
    // Empties the entry fields of one tab (1 Instructor, 2 Project, 3 Exam).
    void ClearTabFields(int tab);
    void InitDayFieldNames();

    void EnableProjectDetail(bool enabled);
    void LoadProject(const QString& identifier);
    // Apply on the Project tab; true when the project was stored.
    bool SaveProject();
    // Deletes the [PROJECT] row of a kind ("PR" or "EX"), identifier and course; false when
    // none was deleted or the statement failed.
    bool DeleteProjectRow(const QString& kind, const QString& identifier, const QString& course);

    void EnableExamDetail(bool enabled);
    void LoadExam(const QString& subject);
    bool SaveExam();

    // The end of a session closes the window whatever becomes of its saves.
    void UnloadUnconditionally();

    // The tab control and its pages, in the order of the tabs.
    forms::TabControl SSTab1;

    // Schedule
    forms::Frame fraShdGeneral;
    forms::Label lblShdDescription;
    forms::ComboBox cbxShdDescription;
    forms::Label lblShdCatalog;
    forms::TextBox tbxShdInternal;
    forms::Label lblShdCode;
    forms::TextBox tbxShdCode;
    forms::Label lblShdCredits;
    forms::TextBox tbxShdCredits;
    forms::Label lblShdInstructor;
    forms::ComboBox cbxShdInstructor;
    forms::ControlArray<forms::OptionButton> crs_Required; // 1..3
    forms::Frame fraShdSchedule;
    forms::Label lblShdFrom;
    forms::Label lblShdTo;
    forms::Label lblShdLocation;
    forms::Label lblShdType;
    forms::ControlArray<forms::CheckBox> chkShdDay; // 1..6: Monday..Saturday
    forms::ControlArray<forms::TextBox> tbxShdFrom;
    forms::ControlArray<forms::TextBox> tbxShdTo;
    forms::ControlArray<forms::TextBox> tbxShdBuilding;
    forms::ControlArray<forms::ComboBox> cbxShdLectureType;
    forms::Frame fraShdSummary;
    forms::Label lblShdSession;
    forms::Label crs_Session;
    forms::Label lblShdClasses;
    forms::Label lblShdSummaryClasses;
    forms::Label lblShdTotalCredits;
    forms::Label lblShdSummaryCredits;
    forms::Frame fraShdEndSession;
    forms::CommandButton cmdEndSession;

    // Instructor
    forms::Frame fraInsGeneral;
    forms::Label lblInsTitle;
    forms::ComboBox cbxInsTitle;
    forms::Label lblInsFirst;
    forms::TextBox tbxInsFirst;
    forms::Label lblInsLast;
    forms::ComboBox cbxInsLast;
    forms::Label lblInsDepartment;
    forms::ComboBox cbxInsDepartment;
    forms::Label lblInsBuilding;
    forms::TextBox tbxInsBuilding;
    forms::Label lblInsRoom;
    forms::TextBox tbxInsRoom;
    forms::Label lblInsPhone;
    forms::TextBox tbxInsPhone;
    forms::Label lblInsExtension;
    forms::TextBox tbxInsExtension;
    forms::ControlArray<forms::TextBox> tbxInstructorID; // 0 Schedule, 1 Instructor
    forms::Frame fraInsOfficeHours;
    forms::ControlArray<forms::Label> lblInsDay; // 1..6
    forms::ControlArray<forms::TextBox> tbxInsFrom;
    forms::ControlArray<forms::TextBox> tbxInsTo;
    forms::Frame fraInsNotes;
    forms::TextBox tbxInsNotes;

    // Project
    forms::Frame fraPrjGeneral;
    forms::Label lblPrjIdentifier;
    forms::ComboBox cbxPrjIdentifier;
    forms::Label lblPrjTopic;
    forms::TextBox tbxPrjTopic;
    forms::Label lblPrjDescription;
    forms::ComboBox cbxPrjDescription;
    forms::Label lblPrjImportance;
    forms::ComboBox cbxPrjImportance;
    forms::Frame fraPrjDetail;
    forms::Label lblPrjDueDate;
    forms::CommandButton btnPrjDueDate;
    forms::Label lblPrjRemindDate;
    forms::CommandButton btnPrjRemindDate;
    forms::CheckBox chkPrjTurnedIn;
    forms::TextBox tbxPrjTurnInDate;
    forms::Label lblPrjGrade;
    forms::TextBox tbxPrjGrade;
    forms::Frame fraPrjNotes;
    forms::TextBox tbxPrjNotes;
    forms::Label lblPrjExternalFile;
    forms::TextBox tbxPrjExternalFile;
    forms::CommandButton cmdPrjBrowse;
    forms::Image imgPrjExternalFileExecute;

    // Exam
    forms::Frame fraExmGeneral;
    forms::Label lblExmSubject;
    forms::ComboBox cbxExmSubject;
    forms::CheckBox ex_NoList;
    forms::Label lblExmDescription;
    forms::ComboBox cbxExmDescription;
    forms::Label lblExmImportance;
    forms::ComboBox cbxExmImportance;
    forms::Frame fraExmDetail;
    forms::Label lblExmDueDate;
    forms::CommandButton btnExmDueDate;
    forms::Label lblExmRemindDate;
    forms::CommandButton btnExmRemindDate;
    forms::CheckBox chkExmTaken;
    forms::Label lblExmGrade;
    forms::TextBox tbxExmGrade;
    forms::Frame fraExmNotes;
    forms::TextBox tbxExmNotes;
    forms::Label lblExmExternalFile;
    forms::TextBox tbxExmExternalFile;
    forms::CommandButton cmdExmBrowse;
    forms::Image imgExmExternalFileExecute;

    // Financial Aid
    forms::Frame fraFASource;
    forms::Label lblFASourceList;
    forms::ListBox lbxFAItems;
    forms::Frame fraFADetail;
    forms::TextBox tbxFAItemID;
    forms::ComboBox cbxFASource;
    forms::Label lblFAAddress1;
    forms::TextBox tbxFAAddress1;
    forms::Label lblFAAddress2;
    forms::TextBox tbxFAAddress2;
    forms::TextBox tbxFAPhone;
    forms::Label lblFAExtension;
    forms::TextBox tbxFAExtension;
    forms::Label lblFAContact;
    forms::TextBox tbxFAContact;
    forms::Label lblFAType;
    forms::ComboBox cbxFAType;
    forms::Label lblFASession;
    forms::ComboBox cbxFASession;
    forms::Label lblFAAmount;
    forms::TextBox tbxFAAmount;
    forms::CommandButton cmdFANew;
    forms::CommandButton cmdFAAdd;
    forms::CheckBox chkFAAllAid;
    forms::Frame fraFASummary;
    forms::Label lblFAGrants;
    forms::Label lblFASummaryGrants;
    forms::Label lblFAULoans;
    forms::Label lblFASummaryULoans;
    forms::Label lblFASLoans;
    forms::Label lblFASummarySLoans;
    forms::Label lblFAScholarships;
    forms::Label lblFASummaryScholarships;
    forms::Label lblFATotal;
    forms::Label lblFASummaryTotal;

    // Calendar
    forms::Frame fraCalCalendar;
    forms::Label cld_Month;
    forms::Label cld_Year;
    forms::ControlArray<forms::Label> lblCalCalendarHeadDay; // 6: SUN
    forms::ControlArray<forms::Label> cld_DayNameText;       // 0..5: MON..SAT
    forms::ControlArray<forms::Label> cld_Day;               // 1..37; 0 never shows
    forms::Label lblCalJanuary;
    forms::ScrollBar cld_Scroll;
    forms::Label lblCalDecember;
    forms::Label cld_Minimum;
    forms::ScrollBar cld_YearScroll;
    forms::Label cld_Maximum;
    forms::Label lblCalCalendarFrameMonth;
    forms::Label lblCalCalendarFrameYear;
    forms::Frame fraCalendarLegend;
    forms::Label shpCalLegendNothing;
    forms::Label lblCalLegendNothing;
    forms::Label shpCalLegendToday;
    forms::Label lblCalLegendToday;
    forms::Label shpCalLegendDue;
    forms::Label lblCalLegendDue;
    forms::Label lblCalPromptClick;
    forms::Label lblCalPromptShaded;
    forms::Label lblCalPromptToView;

    // The buttons all tabs share.
    forms::CommandButton cmdNew;
    forms::CommandButton cmdRemove;
    forms::CommandButton cmdApply;
    forms::CommandButton cmdClose;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A change that code makes to the tab's fields, which marks nothing changed.
    class ByCode;

    void Form_Load();
    // False when the window is to stay open.
    bool Form_Unload();
    void SSTab1_Click(int previousTab);
    void SSTab1_MouseMove();
    void cmdNew_Click();
    void cmdRemove_Click();
    void cmdApply_Click();
    void cmdClose_Click();
    // Apply's work for one tab, also run for each changed tab when the window closes.
    void SaveTab(int tab);
    bool isUserChange() const { return m_byCode == 0; }
    void markTabChanged(int tab, bool removeOff);

    void cbxPrjDescription_Click();
    void cbxPrjDescription_KeyPress(int& keyAscii);
    void cbxPrjIdentifier_KeyDown(int& keyCode, int shift);
    void cbxPrjIdentifier_KeyPress(int& keyAscii);
    void cbxPrjIdentifier_Click();
    void cbxPrjImportance_Click();
    void cbxPrjImportance_KeyPress(int& keyAscii);
    void tbxPrjTopic_KeyDown(int& keyCode, int shift);
    void tbxPrjTopic_KeyPress(int& keyAscii);
    void tbxPrjTopic_Change();
    void btnPrjDueDate_Click();
    void btnPrjRemindDate_Click();
    void btnPrjRemindDate_KeyPress(int& keyAscii);
    void chkPrjTurnedIn_Click();
    void tbxPrjTurnInDate_Click();
    void tbxPrjTurnInDate_KeyPress(int& keyAscii);
    void tbxPrjGrade_Change();
    void tbxPrjNotes_Change();
    void tbxPrjExternalFile_Change();
    void cmdPrjBrowse_Click();
    void imgPrjExternalFileExecute_Click();

    void cbxExmDescription_Click();
    void cbxExmDescription_KeyPress(int& keyAscii);
    void ex_NoList_Click();
    void cbxExmSubject_KeyDown(int& keyCode, int shift);
    void cbxExmSubject_KeyPress(int& keyAscii);
    void cbxExmSubject_Click();
    void cbxExmImportance_Click();
    void cbxExmImportance_KeyPress(int& keyAscii);
    void btnExmDueDate_Click();
    void btnExmRemindDate_Click();
    void chkExmTaken_Click();
    void tbxExmGrade_Change();
    void tbxExmNotes_Change();
    void tbxExmExternalFile_Change();
    void cmdExmBrowse_Click();
    void imgExmExternalFileExecute_Click();

    // The Project and Exam tabs are twins on [PROJECT]; these serve both.
    struct ItemTab;
    ItemTab projectTab();
    ItemTab examTab();
    void chooseItemCourse(const ItemTab& t);
    void typeItemKey(const ItemTab& t, int& keyAscii);
    void pickDueDate(const ItemTab& t);
    void pickRemindDate(const ItemTab& t);
    void pickTurnInDate(int& keyAscii);
    void refuseTyping(int& keyAscii);
    bool replaceItemRow(const QString& kind, const QString& identifier, const QString& course,
                        const std::function<void(jet::Recordset&)>& fill);
    void browseForFile(forms::TextBox& fileBox);
    void openItemFile(forms::TextBox& fileBox);

public:
    // Form-level state; flags 0..5 belong to the tabs, 6 to none.
    std::array<bool, 7> TabDirty{};
    std::array<bool, 7> TabLoaded{};
    bool NewEntryMode = false;
    bool IsLoading = false;
    QString SessionPeriod;                     // the current session year first ("1996 Fall")
    std::array<QString, 7> DayFromColumns;     // 1..6: "MONFrom" .. "SATFrom"
    std::array<QString, 7> DayToColumns;       // "MONTo" ..
    std::array<QString, 7> DayBuildingColumns; // "MONBuilding" ..
    std::array<QString, 7> DayRoomColumns;     // "MONRoom" ..
    std::array<QString, 7> DayKindColumns;     // "MONKind" ..

private:
    int m_byCode = 0;
    bool m_unconditional = false;
};

// The one Current Session window; it loads when first used and again after it was closed.
extern WindowRef<frmCurrent> CurrentForm;

// Hands the window to the main window's navigator, menus and toolbar; once at start-up,
// before the main window shows.
void ProvideCurrentSessionWindow();

} // namespace kv
