#include "organizer/session/InstructorTab.h"

#include "organizer/session/frmCurrent.h"

namespace kv {

namespace {

using forms::ComboBox;
using forms::Label;
using forms::TextBox;
using tabs::controls;
using tabs::DayNames;
using tabs::text;

// The office hours: Monday to Wednesday on the left, Thursday to Saturday on the right.
int officeHoursLeft(int day) {
    return day <= 3 ? 120 : 1815;
}
int officeHoursTop(int day) {
    return 270 + (day - 1) % 3 * 645;
}

} // namespace

InstructorTab::InstructorTab(frmCurrent& window, QWidget* page, QWidget* scheduleGeneral)
    : SessionTab(window, 1), fraInsGeneral(page, 120, 480, 5415, 2235, text("General")),
      lblInsTitle(&fraInsGeneral, 120, 270, 1095, 225, text("Title")),
      cbxInsTitle(&fraInsGeneral, 120, 480, 1095, 315, ComboBox::vbComboDropdownList),
      lblInsFirst(&fraInsGeneral, 1335, 270, 1455, 225, text("First")),
      tbxInsFirst(&fraInsGeneral, 1335, 480, 1455, 315),
      lblInsLast(&fraInsGeneral, 2910, 270, 2385, 225, text("Last")),
      cbxInsLast(&fraInsGeneral, 2910, 480, 2385, 315),
      lblInsDepartment(&fraInsGeneral, 120, 900, 2295, 225, text("Department")),
      cbxInsDepartment(&fraInsGeneral, 120, 1110, 2295, 315),
      lblInsBuilding(&fraInsGeneral, 120, 1530, 2655, 225, text("Building")),
      tbxInsBuilding(&fraInsGeneral, 120, 1740, 2655, 315),
      lblInsRoom(&fraInsGeneral, 2895, 1530, 855, 225, text("Room #")),
      tbxInsRoom(&fraInsGeneral, 2895, 1740, 855, 315),
      lblInsPhone(&fraInsGeneral, 2535, 900, 1695, 225, text("Phone")),
      tbxInsPhone(&fraInsGeneral, 2535, 1110, 1695, 315),
      lblInsExtension(&fraInsGeneral, 4350, 900, 945, 225, text("Ext.")),
      tbxInsExtension(&fraInsGeneral, 4350, 1110, 945, 315),
      tbxInstructorID(controls<TextBox>(0, 1,
                                        [this, scheduleGeneral](auto& a, int i) {
                                            if (i == 0)
                                                a.add(0, scheduleGeneral, 4455, 1110, 375, 315);
                                            else
                                                a.add(1, &fraInsGeneral, 3870, 1740, 375, 315);
                                        })),
      fraInsOfficeHours(page, 5655, 480, 3555, 2235, text("Office Hours")),
      lblInsDay(controls<Label>(1, 6,
                                [this](auto& a, int d) {
                                    a.add(d, &fraInsOfficeHours, officeHoursLeft(d),
                                          officeHoursTop(d), 1575, 225, text(DayNames[d]));
                                })),
      tbxInsFrom(controls<TextBox>(1, 6,
                                   [this](auto& a, int d) {
                                       a.add(d, &fraInsOfficeHours, officeHoursLeft(d),
                                             officeHoursTop(d) + 225, 735, 315);
                                   })),
      tbxInsTo(controls<TextBox>(1, 6,
                                 [this](auto& a, int d) {
                                     a.add(d, &fraInsOfficeHours, officeHoursLeft(d) + 840,
                                           officeHoursTop(d) + 225, 735, 315);
                                 })),
      fraInsNotes(page, 120, 2835, 9090, 3075, text("Comments/Notes")),
      tbxInsNotes(&fraInsNotes, 120, 270, 8850, 2655,
                  TextBox::MultiLine | TextBox::VerticalScrollBar) {
    for (const char* title : {"Mr.", "Ms.", "Mrs.", "Dr.", "Prof."})
        cbxInsTitle.AddItem(text(title));
    tbxInsFirst.setMaxLength(10);
    tbxInsBuilding.setMaxLength(25);
    tbxInsRoom.setMaxLength(5);
    tbxInsExtension.setMaxLength(5);
    tbxInstructorID.forEach([](int, TextBox& id) { id.setVisible(false); });
    tbxInstructorID[1].setText(QStringLiteral("-1"));
}

void InstructorTab::clearFields() {
    const frmCurrent::Loading byCode(window);
    for (TextBox* box :
         {&tbxInsFirst, &tbxInsPhone, &tbxInsExtension, &tbxInsBuilding, &tbxInsRoom, &tbxInsNotes})
        box->setText(QString());
    cbxInsLast.setText(QString());
    cbxInsDepartment.setText(QString());
    tbxInstructorID[1].setText(QString());
    for (int d = 1; d <= 6; ++d) {
        tbxInsFrom[d].setText(QString());
        tbxInsTo[d].setText(QString());
    }
}

} // namespace kv
