/*
 * Binds the exam controls to ItemTab. The inherited load, save and choice steps work on whatever
 * the private overrides hand them, and the small event methods only forward to those steps.
 */
#pragma once
// The Exam tab: the session's exams and tests, [PROJECT] rows of kind "EX". It works as the
// Project tab, with a subject for the identifier, a taken box in place of the turn-in date,
// and a filter that leaves exams already taken out of the subject list.
#include "organizer/session/ItemTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

namespace kv {

class ExamTab : public ItemTab {
public:
    ExamTab(frmCurrent& window, QWidget* page);

    // Also reached through the enableDetail override, so ItemTab and outside callers switch the
    // same controls.
    void EnableExamDetail(bool enabled);
    void LoadExam(const QString& subject) { load(subject); }
    bool SaveExam() { return save(); }

    // Each frame must stay declared before the controls in it: members are built in this order and
    // the controls take the frame's address as parent. Destruction runs backwards, so a frame goes
    // after its controls.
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

private:
    // These return members of this class, so they cannot serve ItemTab's constructor, which runs
    // before the controls exist.
    forms::ComboBox& identifierBox() override { return cbxExmSubject; }
    forms::ComboBox& courseBox() override { return cbxExmDescription; }
    forms::ComboBox& importanceBox() override { return cbxExmImportance; }
    forms::CommandButton& dueButton() override { return btnExmDueDate; }
    forms::CommandButton& remindButton() override { return btnExmRemindDate; }
    forms::CheckBox& doneBox() override { return chkExmTaken; }
    forms::TextBox& gradeBox() override { return tbxExmGrade; }
    forms::TextBox& notesBox() override { return tbxExmNotes; }
    forms::TextBox& fileBox() override { return tbxExmExternalFile; }
    void enableDetail(bool enabled) override { EnableExamDetail(enabled); }
    void fillIdentifiers() override;
    void clearOwnFields() override;
    bool requiredFilled() const override;
    ProjectRecord shownRecord() const override;
    void show(const ProjectRecord& row) override;

    void cbxExmDescription_Click() { chooseCourse(); }
    // Changing the filter repeats the course choice, which brings the subject list in line with
    // it.
    void ex_NoList_MouseUp() { chooseCourse(); }
    void cbxExmSubject_KeyDown(int& keyCode) { identifierKeyDown(keyCode); }
    void cbxExmSubject_KeyPress(int& keyAscii) { typeIdentifierKey(keyAscii); }
    void cbxExmSubject_Click() { chooseIdentifier(); }
    // The grade is the one field handed over as depending on the taken box.
    void chkExmTaken_Click() { doneChanged({&tbxExmGrade}); }
};

} // namespace kv
