#pragma once
// The Schedule tab: the session's courses with their weekly meeting times, the session
// summary and the End session button. One course is edited at a time; it is stored with its
// times through CourseStore.
#include "organizer/session/CourseStore.h"
#include "organizer/session/SessionTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TextBox.h"

namespace kv {

namespace tabs {
// A box edited as digits: they alone while it has the focus, `shown` of them once it is left
// (TimeText, PhoneText).
void editAsDigits(frmCurrent& window, forms::TextBox& box, QString (*shown)(const QString&));
} // namespace tabs

class ScheduleTab : public SessionTab {
public:
    ScheduleTab(frmCurrent& window, QWidget* page);

    QString removeCaption() const override { return QStringLiteral("&Drop"); }
    bool newEntry() override;
    bool save() override; // SaveCourse
    bool remove() override; // the drop

    // Catalog number, code, credits, instructor, requirement, their prompts and the day boxes
    // together; the description is always usable.
    void EnableCourseDetail();
    void DisableCourseDetail();
    // A day's From, To, Location and Type; disabling empties them.
    void SetDayRowEnabled(int day, bool enabled);
    void LoadCourseGeneral(const QString& description);
    void LoadCourseAvailability(long internal);

    // Fills the instructor list, each line carrying its instructor's ID as item data, and
    // puts the chosen instructor back when it is still listed.
    void FillInstructors();
    // The ID of the instructor chosen, -1 for none; none when the text names no instructor.
    std::optional<int> chosenInstructor() const;
    // The ID of the listed instructor chosen; none when no line is chosen.
    std::optional<int> listedInstructor() const;
    // Chooses the instructor of the ID when listed (its change handling then runs).
    void chooseInstructor(int id);

    // Set by code just before it changes a day box, so that the box's click handling skips it.
    bool DayCheckGuard = false;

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

private:
    forms::TextBox& tbxInstructorID(); // the hidden ID of the shown course's instructor
    bool generalFilled(bool withInstructor = false) const;
    void setDayChecked(int day, bool checked);
    void showInstructor(); // the chosen instructor on the Instructor tab
    void chooseCourse();
    void cbxShdDescription_KeyPress(int& keyAscii);
    void tbxShdInternal_KeyPress(int& keyAscii);
    void tbxShdInternal_LostFocus();
    void tbxShdCode_KeyPress(int& keyAscii);
    void tbxShdCode_LostFocus();
    void tbxShdCredits_KeyPress(int& keyAscii);
    void tbxShdCredits_Change();
    void cbxShdInstructor_Click();
    void crs_Required_Click();
    void chkShdDay_Click(int day);
    void tbxShdTo_KeyPress(int day, int& keyAscii);
    void timeKey(int& keyAscii);
    void rowEdited();
    WeekMeetings shownWeek();
};

} // namespace kv
