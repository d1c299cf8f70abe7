#pragma once
// The Instructor tab: the instructors with their office hours. Its instructor routines are
// still to come; the page holds its controls, and ClearTabFields empties them.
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

    void clearFields() override;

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
};

} // namespace kv
