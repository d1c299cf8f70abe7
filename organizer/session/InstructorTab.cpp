/*
 * Shows one instructor with contact data, office hours and notes, and stores, replaces or deletes
 * that record through the course store. Records come in through show() and go out through
 * shownRecord(), with the hidden tbxInstructorID[1] carrying the ID between them. A save or delete
 * also refills the instructor list of the Schedule tab, whose choice is read beforehand and put
 * back afterwards. Boxes filled by code are filled under a Loading object, and the window's flags
 * at index 1 tell whether the tab is loaded or changed.
 */
#include "organizer/session/InstructorTab.h"

#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/WindowState.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Val.h"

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
    // Each column holds three days: Monday and Thursday both get 270, Tuesday and Friday 915,
    // Wednesday and Saturday 270 + 2 * 645 = 1560.
    return 270 + (day - 1) % 3 * 645;
}

} // namespace

// Builds the controls and their handlers. Of the two hidden ID boxes, number 0 is placed on the
// Schedule tab's frame handed in here and number 1 on this tab; the code of this tab reads and
// writes number 1.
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

    // Keys are dropped, so the title can only be one of the listed ones.
    cbxInsTitle.onKeyDown = [](int& k, int) { k = 0; };
    cbxInsTitle.onKeyPress = [](int& k) { k = 0; };
    cbxInsTitle.onClick = [this] {
        // Skips changes that do not come from the user, so that showing a record does not mark it
        // as edited.
        if (isUserChange())
            edited(!tbxInsFirst.Text().isEmpty() && !cbxInsLast.Text().isEmpty());
    };
    tbxInsFirst.onKeyPress = [this](int& k) {
        k = CapitalizeKey(tbxInsFirst.Text(), k);
        // The box being typed in is left out of the test, because the key has not reached its text
        // yet. With "Dr." and a last name present, the very first letter of the first name already
        // marks the tab as changed.
        edited(!cbxInsLast.Text().isEmpty() && !cbxInsTitle.Text().isEmpty());
    };
    cbxInsLast.onKeyPress = [this](int& k) {
        if (cbxInsLast.Text().size() >= 20) {
            k = 0;
            return;
        }
        k = CapitalizeKey(cbxInsLast.Text(), k);
        edited(!tbxInsFirst.Text().isEmpty() && !cbxInsTitle.Text().isEmpty());
    };
    // Choosing a listed name loads that instructor in place of what the tab shows.
    cbxInsLast.onClick = [this] { cbxInsLast_Click(); };
    cbxInsDepartment.onKeyPress = [this](int& k) {
        if (cbxInsDepartment.Text().size() >= 30) {
            k = 0;
            return;
        }
        k = CapitalizeKey(cbxInsDepartment.Text(), k);
        edited(nameComplete());
    };
    cbxInsDepartment.onClick = [this] {
        if (isUserChange())
            edited(!cbxInsDepartment.Text().isEmpty());
    };
    tbxInsBuilding.onKeyPress = [this](int& k) {
        k = CapitalizeKey(tbxInsBuilding.Text(), k);
        edited(nameComplete());
    };
    for (TextBox* box : {&tbxInsRoom, &tbxInsNotes})
        box->onKeyPress = [this](int&) { edited(nameComplete()); };
    tabs::editAsDigits(this->window, tbxInsPhone,
                       [](const QString& digits) { return PhoneText(digits); });
    tbxInsPhone.onKeyPress = [this](int& k) { digitKey(k); };
    tbxInsExtension.onKeyPress = [this](int& k) { digitKey(k); };
    // An extension that comes to zero is emptied when the focus leaves.
    tbxInsExtension.onLostFocus = [this] {
        if (BoxNumber(tbxInsExtension.Text()) == 0) {
            const frmCurrent::Loading byCode(this->window);
            tbxInsExtension.setText(QString());
        }
    };
    // The time boxes are indexed by weekday, 1 for Monday to 6 for Saturday.
    for (int d = 1; d <= 6; ++d) {
        for (TextBox* time : {&tbxInsFrom[d], &tbxInsTo[d]})
            tabs::editAsDigits(this->window, *time, TimeText);
        tbxInsFrom[d].onKeyPress = [this](int& k) { digitKey(k); };
        tbxInsTo[d].onKeyPress = [this, d](int& k) {
            // An end time needs a start time. Without one the key is dropped, the focus goes to
            // the start box and the message says why.
            if (!tbxInsFrom[d].Text().isEmpty()) {
                digitKey(k);
                return;
            }
            k = 0;
            if (tbxInsFrom[d].isVisible() && tbxInsFrom[d].isEnabled())
                tbxInsFrom[d].setFocus(Qt::OtherFocusReason);
            ShowMessage(1009);
        };
    }
}

// Title, first name and last name are what save() insists on, so most edits mark the tab as
// changed only once all three are there.
bool InstructorTab::nameComplete() const {
    return !cbxInsTitle.Text().isEmpty() && !tbxInsFirst.Text().isEmpty() &&
           !cbxInsLast.Text().isEmpty();
}

// An edit: when `when` holds, the tab is marked changed; the buttons follow either way.
void InstructorTab::edited(bool when) {
    if (when)
        markChanged(true);
    else
        window.SyncTabButtons();
}

void InstructorTab::digitKey(int& keyAscii) {
    // A refused key only brings the buttons up to date; it does not count as an edit.
    if (IsDigitKey(keyAscii) || keyAscii == forms::vbKeyBack)
        edited(nameComplete());
    else {
        keyAscii = 0;
        window.SyncTabButtons();
    }
}

void InstructorTab::cbxInsLast_Click() {
    LoadInstructor(cbxInsLast.Text());
    // Set after the load, so the tab ends up loaded and unchanged whatever filling the boxes did
    // to the flags.
    window.TabLoaded[1] = true;
    window.TabDirty[1] = false;
    window.SyncTabButtons();
}

void InstructorTab::LoadInstructor(const QString& lastName) {
    try {
        // The lookup runs before show() is entered, so if it raises, the tab keeps what it was
        // showing. The error is kept pending as well as shown.
        show(FindInstructor(lastName));
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ShowMessage(e.number());
    }
}

void InstructorTab::LoadInstructorById(long id) {
    try {
        show(FindInstructorById(id));
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ShowMessage(e.number());
    }
}

void InstructorTab::show(const std::optional<InstructorRecord>& found) {
    // Cleared even when nothing was found, so the previous instructor's data cannot be taken for
    // the result.
    window.ClearTabFields(1);
    if (!found)
        return;
    const frmCurrent::Loading byCode(this->window);
    const InstructorRecord& r = *found;
    tbxInstructorID[1].setText(r.ID);
    cbxInsTitle.setText(r.Title);
    cbxInsDepartment.setText(r.Dept);
    tbxInsFirst.setText(r.First);
    cbxInsLast.setText(r.Last);
    tbxInsBuilding.setText(r.Building);
    tbxInsRoom.setText(r.Room);
    tbxInsPhone.setText(r.Phone);
    tbxInsExtension.setText(r.Ext);
    tbxInsNotes.setText(r.Comments);
    for (int d = 1; d <= 6; ++d) {
        tbxInsFrom[d].setText(r.From[size_t(d)]);
        tbxInsTo[d].setText(r.To[size_t(d)]);
    }
}

// Collects the boxes exactly as they stand, with phone and times in their displayed form. Index 0
// of the hours stays empty, as the days start at 1.
InstructorRecord InstructorTab::shownRecord() const {
    InstructorRecord r;
    r.ID = tbxInstructorID[1].Text();
    r.Title = cbxInsTitle.Text();
    r.Last = cbxInsLast.Text();
    r.First = tbxInsFirst.Text();
    r.Dept = cbxInsDepartment.Text();
    r.Building = tbxInsBuilding.Text();
    r.Room = tbxInsRoom.Text();
    r.Phone = tbxInsPhone.Text();
    r.Ext = tbxInsExtension.Text();
    r.Comments = tbxInsNotes.Text();
    for (int d = 1; d <= 6; ++d) {
        r.From[size_t(d)] = tbxInsFrom[d].Text();
        r.To[size_t(d)] = tbxInsTo[d].Text();
    }
    return r;
}

long InstructorTab::shownId() const {
    const QString id = tbxInstructorID[1].Text().trimmed();
    // An empty ID box and "-1" both come out as -1, the sign of an instructor not stored yet.
    return id.isEmpty() ? -1 : long(vb::Val(id));
}

// Empties the tab for a new instructor. The "-1" makes the next WriteInstructor insert a row; the
// flags are reset last, after the boxes have been emptied.
bool InstructorTab::newEntry() {
    window.NewEntryMode = true;
    const frmCurrent::Loading byCode(this->window);
    tbxInstructorID[1].setText(QStringLiteral("-1"));
    cbxInsTitle.setText(QString());
    tbxInsFirst.setText(QString());
    cbxInsLast.setText(QString());
    cbxInsDepartment.setText(QString());
    for (TextBox* box : {&tbxInsBuilding, &tbxInsRoom, &tbxInsPhone, &tbxInsExtension, &tbxInsNotes})
        box->setText(QString());
    for (int d = 1; d <= 6; ++d) {
        tbxInsFrom[d].setText(QString());
        tbxInsTo[d].setText(QString());
    }
    window.TabDirty[1] = false;
    window.TabLoaded[1] = false;
    return true;
}

bool InstructorTab::save() {
    if (!nameComplete()) {
        ShowMessage(1017);
        return false;
    }
    // Both values are read before anything is written or refilled: the last name is needed to
    // restore the box after FillList, and the Schedule tab's choice to restore its list.
    const QString last = cbxInsLast.Text();
    const std::optional<int> scheduled = window.Schedule.listedInstructor();
    if (!WriteInstructor(shownRecord())) {
        ShowMessage(1016);
        return false;
    }
    window.TabDirty[1] = false;
    window.TabLoaded[1] = true;
    {
        const frmCurrent::Loading byCode(this->window);
        FillList(300, &cbxInsLast);
        window.Schedule.FillInstructors();
        cbxInsLast.setText(last);
    }
    // Reads the instructor back by last name, which brings the ID given to a newly inserted row
    // into the hidden box. A later save can then update that row.
    LoadInstructor(cbxInsLast.Text());
    // The Schedule tab's instructor back in its box; when it is another instructor, it is the
    // one this tab shows now.
    if (scheduled)
        window.Schedule.chooseInstructor(*scheduled);
    return true;
}

bool InstructorTab::remove() {
    const long id = shownId();
    // An entry that was never stored has nothing to delete, so the database is skipped and the tab
    // is just cleared.
    if (id != -1) {
        try {
            // An instructor still assigned to a course is not deleted, since the course row would
            // go on referring to the missing ID. The message names the first such course.
            if (const auto course = CourseOfInstructor(id)) {
                vb::MsgBox(QStringLiteral("Sorry, this instructor is currently assigned to:") +
                               QLatin1Char('\r') + *course + QLatin1Char('\r') +
                               QStringLiteral("You must change the instructor assignment first."),
                           vb::vbCritical | vb::vbOKOnly, AppTitle);
                return false;
            }
            if (!DeleteInstructorRow(id))
                return false;
        } catch (const vb::RuntimeError& e) {
            // The error is left pending for the caller and not shown here; nothing on the tab has
            // changed at this point.
            vb::setPendingError(e);
            return false;
        }
    }
    // The course shown on the Schedule tab keeps its instructor for its next save.
    const std::optional<int> scheduled = window.Schedule.listedInstructor();
    {
        const frmCurrent::Loading byCode(this->window);
        // Both lists still contain the deleted name and are read again before the Schedule tab's
        // choice is restored.
        FillList(300, &cbxInsLast);
        window.Schedule.FillInstructors();
    }
    if (scheduled)
        window.Schedule.chooseInstructor(*scheduled);
    newEntry();
    window.TabLoaded[1] = false;
    return true;
}

void InstructorTab::clearFields() {
    const frmCurrent::Loading byCode(this->window);
    for (TextBox* box :
         {&tbxInsFirst, &tbxInsPhone, &tbxInsExtension, &tbxInsBuilding, &tbxInsRoom, &tbxInsNotes})
        box->setText(QString());
    cbxInsLast.setText(QString());
    cbxInsDepartment.setText(QString());
    // An empty ID also means not stored, both to shownId() and to WriteInstructor.
    tbxInstructorID[1].setText(QString());
    for (int d = 1; d <= 6; ++d) {
        tbxInsFrom[d].setText(QString());
        tbxInsTo[d].setText(QString());
    }
}

} // namespace kv
