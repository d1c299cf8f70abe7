#pragma once
// The Instructor tab: the instructors with their office hours, chosen by last name. The
// hidden ID decides what Apply writes: "-1" (or nothing) a new instructor, else that row.
#include "organizer/session/CourseStore.h"
#include "organizer/session/SessionTab.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

namespace kv {

class InstructorTab : public SessionTab {
public:
    // The hidden instructor ID of the Schedule tab, tbxInstructorID(0), stands in its general
    // frame `scheduleGeneral`.
    InstructorTab(frmCurrent& window, QWidget* page, QWidget* scheduleGeneral);

    bool newEntry() override;
    bool save() override;   // SaveInstructor
    bool remove() override; // DeleteInstructor, refused while a course has the instructor
    void clearFields() override;

    // Shows the first instructor of the last name (or, without one, of the ID); the flags are
    // the callers'.
    void LoadInstructor(const QString& lastName);
    void LoadInstructorById(long id);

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

private:
    bool nameComplete() const;
    void show(const std::optional<InstructorRecord>& found);
    InstructorRecord shownRecord() const;
    // The hidden ID as a number; empty counts as -1, a new instructor.
    long shownId() const;
    void edited(bool when);
    void digitKey(int& keyAscii);
    void cbxInsLast_Click();
};

} // namespace kv
