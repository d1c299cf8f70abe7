/*
 * Builds the project controls, wires their events and moves the data between the controls and a
 * ProjectRecord. Most handlers pass straight on to ItemTab, whose shared steps are completed here
 * by the list of identifiers, the test for required fields and the two directions of copying. The
 * turned-in box governs the rest: while it is checked the turn-in date and grade are open and the
 * due and reminder buttons are closed and blank, and unchecked it is the other way round.
 */
#include "organizer/session/ProjectTab.h"

#include "common/DateText.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/WindowState.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/Colors.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"

#include <QStyle>

namespace kv {

namespace {

using forms::CheckBox;
using forms::ComboBox;
using forms::CommandButton;
using forms::TextBox;
using tabs::text;

} // namespace

// The base gets the tab's index 2, the kind "PR" and the date picker purpose 110, the same number
// that pickTurnInDate hands to PickDate.
ProjectTab::ProjectTab(frmCurrent& window, QWidget* page)
    : ItemTab(window, 2, {"PR", 110, false}),
      fraPrjGeneral(page, 120, 480, 9090, 1815, text("General")),
      lblPrjIdentifier(&fraPrjGeneral, 120, 270, 3255, 225,
                       text("Project identifier. Must be unique")),
      cbxPrjIdentifier(&fraPrjGeneral, 120, 480, 3255, 315, ComboBox::vbComboDropdown, true),
      lblPrjTopic(&fraPrjGeneral, 120, 900, 1095, 225, text("Topic")),
      tbxPrjTopic(&fraPrjGeneral, 120, 1110, 8850, 555, TextBox::MultiLine),
      lblPrjDescription(&fraPrjGeneral, 3495, 270, 3135, 225, text("Course name")),
      cbxPrjDescription(&fraPrjGeneral, 3495, 480, 3135, 315, ComboBox::vbComboDropdownList),
      lblPrjImportance(&fraPrjGeneral, 6750, 270, 2220, 225, text("Importance")),
      cbxPrjImportance(&fraPrjGeneral, 6750, 480, 2220, 315, ComboBox::vbComboDropdownList),
      fraPrjDetail(page, 120, 2415, 4455, 2055, text("Detail")),
      lblPrjDueDate(&fraPrjDetail, 120, 330, 2655, 225, text("This project is due by:")),
      btnPrjDueDate(&fraPrjDetail, 2895, 270, 1440, 375, text("Set")),
      lblPrjRemindDate(&fraPrjDetail, 120, 810, 2655, 225, text("Remind me on:")),
      btnPrjRemindDate(&fraPrjDetail, 2895, 750, 1440, 375, text("Set")),
      chkPrjTurnedIn(&fraPrjDetail, 120, 1260, 2745, 255, text("Project has been turned in on:")),
      tbxPrjTurnInDate(&fraPrjDetail, 2895, 1230, 1440, 315),
      lblPrjGrade(&fraPrjDetail, 120, 1680, 2655, 225, text("Grade/Points")),
      tbxPrjGrade(&fraPrjDetail, 2895, 1620, 1440, 315),
      fraPrjNotes(page, 4695, 2415, 4515, 3495, text("Notes")),
      tbxPrjNotes(&fraPrjNotes, 120, 270, 4275, 2295,
                  TextBox::MultiLine | TextBox::VerticalScrollBar),
      lblPrjExternalFile(&fraPrjNotes, 120, 2670, 4275, 225, text("Term paper or project file:")),
      tbxPrjExternalFile(&fraPrjNotes, 120, 2925, 3375, 315),
      cmdPrjBrowse(&fraPrjNotes, 3555, 2925, 375, 315, text("...")),
      imgPrjExternalFileExecute(&fraPrjNotes, 4020, 2895, 375, 375) {
    // The course list is the one input left open at the start; the identifier, the topic, the
    // importance and the two lower frames wait until a course is chosen.
    cbxPrjIdentifier.setEnabled(false);
    tbxPrjTopic.setEnabled(false);
    tbxPrjTopic.setAlignment(TextBox::vbCenter);
    tbxPrjTopic.setMaxLength(100);
    for (const char* importance : {"Extreme", "Gotta do it", "Choice"})
        cbxPrjImportance.AddItem(text(importance));
    cbxPrjImportance.setEnabled(false);
    fraPrjDetail.setEnabled(false);
    for (TextBox* box : {&tbxPrjTurnInDate, &tbxPrjGrade}) {
        box->setEnabled(false);
        box->setBackColor(forms::vbButtonFace);
    }
    tbxPrjTurnInDate.setLocked(true); // a turn-in date comes from the picker only
    fraPrjNotes.setEnabled(false);
    tbxPrjExternalFile.setMaxLength(150);
    imgPrjExternalFileExecute.setPicture(
        imgPrjExternalFileExecute.style()->standardPixmap(QStyle::SP_FileLinkIcon));
    imgPrjExternalFileExecute.setStretch(true);
    imgPrjExternalFileExecute.setCursor(Qt::PointingHandCursor);

    cbxPrjDescription.onClick = [this] { cbxPrjDescription_Click(); };
    cbxPrjDescription.onKeyDown = [](int& k, int) { discardKeyDown(k); };
    cbxPrjDescription.onKeyPress = [](int& k) { refuseTyping(k); };
    cbxPrjIdentifier.onKeyDown = [this](int& k, int) { cbxPrjIdentifier_KeyDown(k); };
    cbxPrjIdentifier.onKeyPress = [this](int& k) { cbxPrjIdentifier_KeyPress(k); };
    cbxPrjIdentifier.onClick = [this] { cbxPrjIdentifier_Click(); };
    cbxPrjImportance.onClick = [this] { cbxPrjImportance_Click(); };
    cbxPrjImportance.onKeyDown = [](int& k, int) { discardKeyDown(k); };
    cbxPrjImportance.onKeyPress = [](int& k) { refuseTyping(k); };
    tbxPrjTopic.onKeyDown = [this](int& k, int) { tbxPrjTopic_KeyDown(k); };
    tbxPrjTopic.onKeyPress = [this](int& k) { tbxPrjTopic_KeyPress(k); };
    btnPrjDueDate.onClick = [this] { pickDueDate(); };
    btnPrjRemindDate.onClick = [this] { pickRemindDate(); };
    btnPrjRemindDate.onKeyPress = [](int& k) { k = 0; };
    chkPrjTurnedIn.onClick = [this] { chkPrjTurnedIn_Click(); };
    // A click has no key to swallow, so it passes a dummy 0 to the handler it shares with the key
    // press.
    tbxPrjTurnInDate.onClick = [this] {
        int keyAscii = 0;
        pickTurnInDate(keyAscii);
    };
    tbxPrjTurnInDate.onKeyPress = [this](int& k) { pickTurnInDate(k); };
    // The turn-in date is left out here: its text is set by code, and pickTurnInDate marks the
    // change itself.
    for (TextBox* box : {&tbxPrjTopic, &tbxPrjGrade, &tbxPrjNotes})
        box->onChange = [this] { userChange(); };
    // The path does not go through userChange but calls markChanged with false, so it has to ask
    // isUserChange itself, or a path filled in by code would count as an edit.
    tbxPrjExternalFile.onChange = [this] {
        if (isUserChange())
            markChanged(false);
    };
    cmdPrjBrowse.onClick = [this] { browseForFile(); };
    imgPrjExternalFileExecute.onClick = [this] { openFile(); };
}

// The topic and the importance lie in the General frame and are therefore switched one by one. The
// turn-in date and the grade were disabled on their own, so opening their frame does not open
// them; that is left to the turned-in box.
void ProjectTab::EnableProjectDetail(bool enabled) {
    fraPrjDetail.setEnabled(enabled);
    fraPrjNotes.setEnabled(enabled);
    tbxPrjTopic.setEnabled(enabled);
    cbxPrjImportance.setEnabled(enabled);
}

void ProjectTab::fillIdentifiers() {
    // FillList takes the course by address, which calls for a named variable. An identifier is
    // unique only within its course, so the list is filled for the course now shown.
    QVariant course = cbxPrjDescription.Text();
    FillList(400, &cbxPrjIdentifier, &course);
}

// Empties the two boxes for which ItemTab has no accessor; the grade, notes and file boxes are
// within its own reach.
void ProjectTab::clearOwnFields() {
    tbxPrjTopic.setText(QString());
    tbxPrjTurnInDate.setText(QString());
}

// A topic of blanks is a topic; only an empty one is refused.
bool ProjectTab::requiredFilled() const {
    // The course and the importance are pure drop-down lists, so for them a text that is not empty
    // means that an entry was chosen.
    return !cbxPrjDescription.Text().isEmpty() && !cbxPrjImportance.Text().isEmpty() &&
           !tbxPrjTopic.Text().isEmpty();
}

// The dates are kept nowhere but in the captions of their buttons. They are stored in the form of
// spacedFormOf, and show brings them back with slashFormOf, so the two conversions have to be
// changed together. The values follow the order of ProjectRecord's fields.
ProjectRecord ProjectTab::shownRecord() const {
    return {cbxPrjIdentifier.Text(),
            tbxPrjTopic.Text(),
            cbxPrjImportance.Text(),
            cbxPrjDescription.Text(),
            common::spacedFormOf(btnPrjDueDate.Caption()),
            common::spacedFormOf(btnPrjRemindDate.Caption()),
            tbxPrjNotes.Text(),
            tbxPrjExternalFile.Text(),
            tbxPrjGrade.Text(),
            tbxPrjTurnInDate.Text(),
            QStringLiteral("PR")};
}

void ProjectTab::show(const ProjectRecord& row) {
    cbxPrjIdentifier.setText(row.Identifier);
    tbxPrjTopic.setText(row.Topic);
    tbxPrjNotes.setText(row.Notes);
    tbxPrjExternalFile.setText(row.File);
    cbxPrjImportance.setText(row.Importance);
    tbxPrjGrade.setText(row.Grade);
    tbxPrjTurnInDate.setText(row.TurnedIn);
    // The row has no flag of its own for a project turned in: a stored turn-in date is the flag.
    const bool turnedIn = !row.TurnedIn.isEmpty();
    // Setting the box can run its click handler, so the enabled states and captions are set after
    // it and have the last word.
    chkPrjTurnedIn.setValue(turnedIn ? CheckBox::vbChecked : CheckBox::vbUnchecked);
    tbxPrjTurnInDate.setEnabled(turnedIn);
    tbxPrjGrade.setEnabled(turnedIn);
    btnPrjDueDate.setEnabled(!turnedIn);
    btnPrjRemindDate.setEnabled(!turnedIn);
    btnPrjDueDate.setCaption(turnedIn ? QString() : common::slashFormOf(row.DueDate));
    btnPrjRemindDate.setCaption(turnedIn ? QString() : common::slashFormOf(row.Remind));
    const QDate due = common::dateFromText(btnPrjDueDate.Caption());
    if (!turnedIn && due.isValid()) {
        // A due date three days ago gives -3 and is reported as 3 days overdue; one of today gives
        // 0 and, like a later one, stays silent.
        const qint64 days = vb::Date().daysTo(due);
        if (days < 0)
            vb::MsgBox(QStringLiteral("This project is now overdue by ") + QString::number(-days) +
                           QStringLiteral(" days."),
                       vb::vbExclamation | vb::vbOKOnly, AppTitle + QStringLiteral(" reminder..."));
    }
}

void ProjectTab::cbxPrjImportance_Click() {
    userChange();
}

// A turned-in project keeps its topic.
void ProjectTab::tbxPrjTopic_KeyDown(int& keyCode) {
    // Delete arrives as a key code and not as a character, so it has to be stopped here, while the
    // key press handler stops typed characters. Other key codes pass, so the cursor can still be
    // moved through the topic.
    if (chkPrjTurnedIn.Value() == CheckBox::vbChecked && keyCode == forms::vbKeyDelete)
        keyCode = 0;
}

void ProjectTab::tbxPrjTopic_KeyPress(int& keyAscii) {
    if (chkPrjTurnedIn.Value() == CheckBox::vbChecked)
        keyAscii = 0;
}

void ProjectTab::pickTurnInDate(int& keyAscii) {
    keyAscii = 0; // the date comes from the picker, never from the key
    // Without a topic, an identifier and a course there is no project to turn in, so no picker
    // opens.
    if (tbxPrjTopic.Text().isEmpty() || cbxPrjIdentifier.Text().isEmpty() ||
        cbxPrjDescription.Text().isEmpty())
        return;
    // Stands until the method ends, so that the box and texts set below are not taken for edits of
    // the user; the change is marked once, by the last line.
    const frmCurrent::Loading byCode(window);
    const QString picked = PickDate(110, 2);
    tbxPrjTurnInDate.setText(picked);
    // No date picked means not turned in: with the box unchecked, the steps below empty and close
    // the turn-in date and grade and open the date buttons again.
    if (picked.isEmpty())
        chkPrjTurnedIn.setValue(CheckBox::vbUnchecked);
    // Only a date after today is refused; today itself passes.
    if (common::dateFromText(tbxPrjTurnInDate.Text()) > vb::Date()) {
        tbxPrjTurnInDate.setText(QString());
        vb::MsgBox(QStringLiteral("Sorry, this cannot be a future date"), vb::vbCritical, AppTitle);
        return;
    }
    // Read only now, because an empty pick may just have unchecked the box.
    const bool turnedIn = chkPrjTurnedIn.Value() == CheckBox::vbChecked;
    for (TextBox* box : {&tbxPrjTurnInDate, &tbxPrjGrade}) {
        box->setEnabled(turnedIn);
        if (!turnedIn)
            box->setText(QString());
    }
    for (CommandButton* date : {&btnPrjDueDate, &btnPrjRemindDate}) {
        // The former dates are not kept: a project that goes back to not turned in starts from
        // "Set" on both buttons.
        date->setCaption(turnedIn ? QString() : QStringLiteral("Set"));
        date->setEnabled(!turnedIn);
    }
    markChanged(true);
}

} // namespace kv
