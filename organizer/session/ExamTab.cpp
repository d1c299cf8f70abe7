/*
 * Builds the exam page and supplies the exam-specific steps behind ItemTab's shared flow. Control
 * handlers pass clicks and keys to inherited steps such as userChange and pickDueDate, while
 * fillIdentifiers, requiredFilled, shownRecord and show translate between the controls and a
 * ProjectRecord. The page starts with only the course list and the filter usable; EnableExamDetail
 * opens the rest. The taken box governs the grade and both dates: a taken exam has a grade and
 * fixed dates, an open one the reverse.
 */
#include "organizer/session/ExamTab.h"

#include "common/DateText.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/Colors.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"

#include <QStyle>

namespace kv {

namespace {

using forms::CheckBox;
using forms::ComboBox;
using forms::TextBox;
using tabs::text;

} // namespace

// The key 3 and the set {"EX", 120, true} go to ItemTab. "EX" is also the kind shownRecord puts in
// its records, so the two must stay equal.
ExamTab::ExamTab(frmCurrent& window, QWidget* page)
    : ItemTab(window, 3, {"EX", 120, true}),
      fraExmGeneral(page, 120, 480, 9090, 1335, text("General")),
      lblExmSubject(&fraExmGeneral, 120, 270, 3255, 225, text("Subject/Section")),
      cbxExmSubject(&fraExmGeneral, 120, 480, 3255, 315),
      ex_NoList(&fraExmGeneral, 120, 930, 4215, 255,
                text("Do not list exams or tests already taken")),
      lblExmDescription(&fraExmGeneral, 3495, 270, 3135, 225, text("Course name")),
      cbxExmDescription(&fraExmGeneral, 3495, 480, 3135, 315, ComboBox::vbComboDropdownList),
      lblExmImportance(&fraExmGeneral, 6750, 270, 2220, 225, text("Importance")),
      cbxExmImportance(&fraExmGeneral, 6750, 480, 2220, 315, ComboBox::vbComboDropdownList),
      fraExmDetail(page, 120, 1935, 4455, 2055, text("Detail")),
      lblExmDueDate(&fraExmDetail, 120, 330, 2655, 225, text("Exam will be given on:")),
      btnExmDueDate(&fraExmDetail, 2895, 270, 1440, 375, text("Set")),
      lblExmRemindDate(&fraExmDetail, 120, 810, 2655, 225, text("Remind me on:")),
      btnExmRemindDate(&fraExmDetail, 2895, 750, 1440, 375, text("Set")),
      chkExmTaken(&fraExmDetail, 120, 1260, 2745, 255, text("Exam has been taken")),
      lblExmGrade(&fraExmDetail, 120, 1680, 2655, 225, text("Grade/Points:")),
      tbxExmGrade(&fraExmDetail, 2895, 1620, 1440, 315),
      fraExmNotes(page, 4695, 1935, 4515, 3495, text("Notes")),
      tbxExmNotes(&fraExmNotes, 120, 270, 4275, 2295,
                  TextBox::MultiLine | TextBox::VerticalScrollBar),
      lblExmExternalFile(&fraExmNotes, 120, 2670, 4275, 225, text("Related external file:")),
      tbxExmExternalFile(&fraExmNotes, 120, 2925, 3375, 315),
      cmdExmBrowse(&fraExmNotes, 3555, 2925, 375, 315, text("...")),
      imgExmExternalFileExecute(&fraExmNotes, 4020, 2895, 375, 375) {
    // Disabled frames switch off the controls inside them. The subject and importance lists sit in
    // the General frame, which stays on for the course list, so they are disabled one by one.
    cbxExmSubject.setEnabled(false);
    // Right-to-left layout puts the check mark after the text, at the right edge.
    ex_NoList.setLayoutDirection(Qt::RightToLeft);
    for (const char* importance : {"Extreme", "Gotta do it", "Choice", "Final", "Mid-Term"})
        cbxExmImportance.AddItem(text(importance));
    cbxExmImportance.setEnabled(false);
    fraExmDetail.setEnabled(false);
    // The grade is disabled by itself besides its frame, so enabling the frame does not open it
    // while the exam is not taken.
    tbxExmGrade.setEnabled(false);
    tbxExmGrade.setBackColor(forms::vbButtonFace);
    tbxExmGrade.setMaxLength(6);
    fraExmNotes.setEnabled(false);
    tbxExmExternalFile.setMaxLength(150);
    imgExmExternalFileExecute.setPicture(
        imgExmExternalFileExecute.style()->standardPixmap(QStyle::SP_FileLinkIcon));
    imgExmExternalFileExecute.setStretch(true);
    imgExmExternalFileExecute.setCursor(Qt::PointingHandCursor);

    cbxExmDescription.onClick = [this] { cbxExmDescription_Click(); };
    // The key handlers get the key by reference, so a helper can change or cancel it before the
    // control acts on it.
    cbxExmDescription.onKeyDown = [](int& k, int) { discardKeyDown(k); };
    cbxExmDescription.onKeyPress = [](int& k) { refuseTyping(k); };
    // The subject list follows the filter when the mouse lets go of it.
    ex_NoList.onMouseUp = [this](int, int, int, int) { ex_NoList_MouseUp(); };
    cbxExmSubject.onKeyDown = [this](int& k, int) { cbxExmSubject_KeyDown(k); };
    cbxExmSubject.onKeyPress = [this](int& k) { cbxExmSubject_KeyPress(k); };
    cbxExmSubject.onClick = [this] { cbxExmSubject_Click(); };
    cbxExmImportance.onClick = [this] { userChange(); };
    cbxExmImportance.onKeyDown = [](int& k, int) { discardKeyDown(k); };
    cbxExmImportance.onKeyPress = [](int& k) { refuseTyping(k); };
    btnExmDueDate.onClick = [this] { pickDueDate(); };
    btnExmRemindDate.onClick = [this] { pickRemindDate(); };
    chkExmTaken.onClick = [this] { chkExmTaken_Click(); };
    for (TextBox* box : {&tbxExmGrade, &tbxExmNotes, &tbxExmExternalFile})
        box->onChange = [this] { userChange(); };
    cmdExmBrowse.onClick = [this] { browseForFile(); };
    imgExmExternalFileExecute.onClick = [this] { openFile(); };
}

// The importance list has to be named here because it lies outside the two frames. The grade box
// is left out: it follows the taken box, not this switch.
void ExamTab::EnableExamDetail(bool enabled) {
    fraExmDetail.setEnabled(enabled);
    fraExmNotes.setEnabled(enabled);
    cbxExmImportance.setEnabled(enabled);
}

// Fills the subject list for the chosen course. The second value is passed only while the filter
// is unchecked; a null pointer stands for the filtered list, so the two cases differ by the
// pointer, not by the value.
void ExamTab::fillIdentifiers() {
    QVariant course = cbxExmDescription.Text();
    QVariant allExams = false;
    FillList(401, &cbxExmSubject, &course,
             ex_NoList.Value() == CheckBox::vbChecked ? nullptr : &allExams);
}

void ExamTab::clearOwnFields() {
    tbxExmExternalFile.setText(QString());
}

// A subject of blanks counts as empty, since it can be typed; the other two come from fixed lists
// and are tested as they are.
bool ExamTab::requiredFilled() const {
    return !cbxExmDescription.Text().isEmpty() && !cbxExmImportance.Text().isEmpty() &&
           !cbxExmSubject.Text().trimmed().isEmpty();
}

// The values are matched to ProjectRecord by position, so their order must follow its members.
// Dates go from the buttons' slash form to the spaced form, which show turns back, and the taken
// box becomes its number as text.
ProjectRecord ExamTab::shownRecord() const {
    return {cbxExmSubject.Text(),
            QString(),
            cbxExmImportance.Text(),
            cbxExmDescription.Text(),
            common::spacedFormOf(btnExmDueDate.Caption()),
            common::spacedFormOf(btnExmRemindDate.Caption()),
            tbxExmNotes.Text(),
            tbxExmExternalFile.Text(),
            tbxExmGrade.Text(),
            QString::number(chkExmTaken.Value()),
            QStringLiteral("EX")};
}

void ExamTab::show(const ProjectRecord& row) {
    cbxExmSubject.setText(row.Identifier);
    tbxExmNotes.setText(row.Notes);
    tbxExmExternalFile.setText(row.File);
    cbxExmImportance.setText(row.Importance);
    tbxExmGrade.setText(row.Grade);
    // Text that is empty or no number converts to 0 and so means not taken.
    const bool taken = row.TurnedIn.trimmed().toInt() != 0;
    chkExmTaken.setValue(taken ? CheckBox::vbChecked : CheckBox::vbUnchecked);
    tbxExmGrade.setEnabled(taken);
    // An exam not taken has no grade: a grade stored in the row is dropped from view, and
    // shownRecord then returns it empty.
    if (!taken)
        tbxExmGrade.setText(QString());
    btnExmDueDate.setEnabled(!taken);
    btnExmRemindDate.setEnabled(!taken);
    btnExmDueDate.setCaption(common::slashFormOf(row.DueDate));
    btnExmRemindDate.setCaption(common::slashFormOf(row.Remind));
    // The date is read back from the caption, so the caption must be set first. The notice needs a
    // valid date before today and an exam not taken; an exam dated today gives none.
    const QDate date = common::dateFromText(btnExmDueDate.Caption());
    if (date.isValid() && !taken && date < vb::Date())
        vb::MsgBox(QStringLiteral("This exam has been scheduled for ") + btnExmDueDate.Caption() +
                       QLatin1Char('\r') +
                       QStringLiteral("Please adjust your records or set new date if moved."),
                   vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Adjust your record"));
}

} // namespace kv
