/*
 * Declares the controls of the tab as public members and, as private overrides, the accessors and
 * steps through which ItemTab works on them. Control passes both ways: an event reaches a handler
 * here, most of which forward to a shared one of ItemTab, and that one comes back to the controls
 * through the overrides.
 */
#pragma once
// The Project tab: the session's projects, each a [PROJECT] row of kind "PR" with a topic, an
// importance, due and reminder dates, a turn-in date with a grade, notes and a related file.
#include "organizer/session/ItemTab.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

namespace kv {

class ProjectTab : public ItemTab {
public:
    ProjectTab(frmCurrent& window, QWidget* page);

    // Also serves ItemTab, which reaches it through enableDetail.
    void EnableProjectDetail(bool enabled);
    void LoadProject(const QString& identifier) { load(identifier); }
    // Apply on the Project tab; true when the project was stored.
    bool SaveProject() { return save(); }

    // Members are built in the order of their declaration, whatever the constructor's list says.
    // Each frame is the parent of the controls after it and so must stay declared before them.
    forms::Frame fraPrjGeneral;
    forms::Label lblPrjIdentifier;
    forms::ComboBox cbxPrjIdentifier;
    forms::Label lblPrjTopic;
    forms::TextBox tbxPrjTopic;
    forms::Label lblPrjDescription;
    // Holds the course name, part of a project's key. ScheduleTab refills this list directly after
    // a course is dropped, so it has to stay reachable from outside.
    forms::ComboBox cbxPrjDescription;
    forms::Label lblPrjImportance;
    forms::ComboBox cbxPrjImportance;
    forms::Frame fraPrjDetail;
    forms::Label lblPrjDueDate;
    // The caption is the value: shownRecord reads the due date from it, and "Set" is what
    // pickTurnInDate puts there when no date is kept.
    forms::CommandButton btnPrjDueDate;
    forms::Label lblPrjRemindDate;
    forms::CommandButton btnPrjRemindDate;
    forms::CheckBox chkPrjTurnedIn;
    // Locked against typing. A text here that came from the stored row is what makes show treat
    // the project as turned in.
    forms::TextBox tbxPrjTurnInDate;
    forms::Label lblPrjGrade;
    forms::TextBox tbxPrjGrade;
    forms::Frame fraPrjNotes;
    forms::TextBox tbxPrjNotes;
    forms::Label lblPrjExternalFile;
    forms::TextBox tbxPrjExternalFile;
    forms::CommandButton cmdPrjBrowse;
    forms::Image imgPrjExternalFileExecute;

private:
    // These return references to members of this object, so they can be called only once the tab
    // is built and never from ItemTab's constructor, which runs before the controls exist.
    forms::ComboBox& identifierBox() override { return cbxPrjIdentifier; }
    forms::ComboBox& courseBox() override { return cbxPrjDescription; }
    forms::ComboBox& importanceBox() override { return cbxPrjImportance; }
    forms::CommandButton& dueButton() override { return btnPrjDueDate; }
    forms::CommandButton& remindButton() override { return btnPrjRemindDate; }
    forms::CheckBox& doneBox() override { return chkPrjTurnedIn; }
    forms::TextBox& gradeBox() override { return tbxPrjGrade; }
    forms::TextBox& notesBox() override { return tbxPrjNotes; }
    forms::TextBox& fileBox() override { return tbxPrjExternalFile; }
    void enableDetail(bool enabled) override { EnableProjectDetail(enabled); }
    void fillIdentifiers() override;
    void clearOwnFields() override;
    bool requiredFilled() const override;
    ProjectRecord shownRecord() const override;
    void show(const ProjectRecord& row) override;

    void cbxPrjDescription_Click() { chooseCourse(); }
    void cbxPrjIdentifier_KeyDown(int& keyCode) { identifierKeyDown(keyCode); }
    void cbxPrjIdentifier_KeyPress(int& keyAscii) { typeIdentifierKey(keyAscii); }
    void cbxPrjIdentifier_Click() { chooseIdentifier(); }
    void cbxPrjImportance_Click();
    void tbxPrjTopic_KeyDown(int& keyCode);
    void tbxPrjTopic_KeyPress(int& keyAscii);
    // Names the same two boxes that pickTurnInDate opens and closes; a further box for turned-in
    // projects would have to be added in both places.
    void chkPrjTurnedIn_Click() { doneChanged({&tbxPrjTurnInDate, &tbxPrjGrade}); }
    void pickTurnInDate(int& keyAscii);
};

} // namespace kv
