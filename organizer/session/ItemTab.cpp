/*
 * Common behaviour of the tabs that edit one item of a course, with the differences held in `kind`
 * and in the controls reached through accessors such as dueButton(). Choosing a course clears the
 * tab and lists its identifiers; choosing an identifier loads that item, while typing one starts a
 * new item. The window's NewEntryMode decides which of the two is allowed. The due and reminder
 * dates live in the captions of their buttons, where "Set" stands for no date. save() writes the
 * shown record back, and remove() deletes it and returns to the state after a course choice.
 */
#include "organizer/session/ItemTab.h"

#include "common/DateText.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Colors.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TextBox.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/shell/ShellOpen.h"

namespace kv {

namespace {

constexpr int ItemIdentifierLength = 40;

// True when the button still reads "Set", that is, when no date has been chosen. A button showing
// a date gives false. Case does not matter.
bool isSet(const forms::CommandButton& date) {
    return date.Caption().toLower() == QLatin1String("set");
}

} // namespace

ItemTab::ItemTab(frmCurrent& window, int index, Kind kind)
    : SessionTab(window, index), kind(kind) {}

void ItemTab::clearFields() {
    const frmCurrent::Loading byCode(window);
    identifierBox().setText(QString());
    importanceBox().setText(QString());
    doneBox().setValue(forms::CheckBox::vbUnchecked);
    gradeBox().setText(QString());
    // The grade is closed together with unchecking Done, as it belongs to finished items;
    // doneChanged() opens the boxes it is given once Done is checked.
    gradeBox().setEnabled(false);
    notesBox().setText(QString());
    clearOwnFields();
    for (forms::CommandButton* date : {&dueButton(), &remindButton()}) {
        date->setCaption(QStringLiteral("Set"));
        // A finished item has its date buttons disabled, so they are enabled again here for
        // whatever is shown next.
        date->setEnabled(true);
    }
}

bool ItemTab::newEntry() {
    window.NewEntryMode = true;
    // The course is part of what identifies a stored item, so no new entry is begun without one.
    // The course box itself is not cleared below, and several items can be entered for the same
    // course.
    if (courseBox().Text().isEmpty()) {
        vb::MsgBox(QStringLiteral("You must select the course first"), vb::vbCritical,
                   QStringLiteral("New Project"));
        return false;
    }
    const frmCurrent::Loading byCode(window);
    clearOwnFields();
    identifierBox().setText(QString());
    importanceBox().setText(QString());
    dueButton().setCaption(QStringLiteral("Set"));
    remindButton().setCaption(QStringLiteral("Set"));
    gradeBox().setText(QString());
    doneBox().setValue(forms::CheckBox::vbUnchecked);
    notesBox().setText(QString());
    fileBox().setText(QString());
    window.TabDirty[index()] = false;
    window.TabLoaded[index()] = false;
    return true;
}

void ItemTab::chooseCourse() {
    if (courseBox().Text().isEmpty())
        return;
    clearFields();
    // The list is filled after clearing, and the detail stays closed until an identifier is chosen
    // or at least three characters of one are typed.
    fillIdentifiers();
    identifierBox().setEnabled(true);
    enableDetail(false);
    window.NewEntryMode = true;
    window.TabLoaded[index()] = false;
    window.TabDirty[index()] = false;
    window.SyncTabButtons();
}

void ItemTab::chooseIdentifier() {
    // Kept as a copy, because load() empties the identifier box before it looks the item up.
    const QString identifier = identifierBox().Text();
    if (identifier.isEmpty())
        return;
    load(identifier);
    enableDetail(true);
    window.NewEntryMode = false;
    // load() resets the change flag only when the lookup succeeds; for kinds with choiceEndsChange
    // it is reset here in either case.
    if (kind.choiceEndsChange)
        window.TabDirty[index()] = false;
    window.TabLoaded[index()] = true;
    window.SyncTabButtons();
}

void ItemTab::load(const QString& identifier) {
    const frmCurrent::Loading byCode(window);
    clearFields();
    try {
        // An item is found by three values together: kind, identifier and course. The same
        // identifier can therefore be looked up separately under another course.
        show(FindProjectRow(QString::fromLatin1(kind.kind), identifier, courseBox().Text()));
        window.TabDirty[index()] = false;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ShowMessage(e.number());
    }
}

// A stored item's identifier is read-only, the Delete key included.
void ItemTab::identifierKeyDown(int& keyCode) {
    // Delete produces no character, so typeIdentifierKey() would not see it; it has to be stopped
    // at key down.
    if (!window.NewEntryMode && keyCode == forms::vbKeyDelete)
        keyCode = 0;
}

// The identifier is typed only for a new entry; the detail opens at its third character.
void ItemTab::typeIdentifierKey(int& keyAscii) {
    if (!window.NewEntryMode) {
        keyAscii = 0;
        ShowMessage(1019);
        return;
    }
    // Measured as the text will be once the key is applied, so a backspace counts as shortening
    // it. The 40th character is accepted and a 41st dropped; going from three characters back to
    // two closes the detail again.
    const auto length = identifierBox().textAfterKey(keyAscii).size();
    if (length > ItemIdentifierLength) {
        keyAscii = 0;
        return;
    }
    if (length < 3) {
        enableDetail(false);
        return;
    }
    enableDetail(true);
    markChanged(true);
}

// The course and the importance come from their lists only, and only by the mouse: no key
// may change them, and with them the entry being typed.
void ItemTab::discardKeyDown(int& keyCode) {
    keyCode = 0;
}

void ItemTab::refuseTyping(int& keyAscii) {
    keyAscii = 0;
    ShowMessage(1018);
}

void ItemTab::pickDueDate() {
    if (!isSet(dueButton())) {
        // A dated due button clears both dates.
        dueButton().setCaption(QStringLiteral("Set"));
        remindButton().setCaption(QStringLiteral("Set"));
    } else {
        // An empty result means no date was picked: the buttons stay as they were and the tab is
        // not marked changed.
        const QString picked = PickDate(kind.pickerPurpose, 1);
        if (picked.isEmpty()) {
            window.SyncTabButtons();
            return;
        }
        dueButton().setCaption(picked);
        // Not checked against today: an automatic reminder may already have passed.
        if (ProgramSettings.AutoRemind != 0)
            remindButton().setCaption(common::toSlashDateText(
                common::dateFromText(picked).addDays(-ProgramSettings.AutoRemind)));
    }
    window.TabDirty[index()] = true;
    window.SyncTabButtons();
}

void ItemTab::pickRemindDate() {
    // A reminder needs a due date to refer to, so the request is refused while there is none.
    if (isSet(dueButton())) {
        ShowMessage(1024);
        return;
    }
    if (!isSet(remindButton())) {
        remindButton().setCaption(QStringLiteral("Set"));
        window.TabDirty[index()] = true;
    } else {
        const QString picked = PickDate(kind.pickerPurpose, 1);
        if (!picked.isEmpty()) {
            remindButton().setCaption(common::slashFormOf(picked));
            // Only days before today are refused, so a reminder for today is accepted. The refused
            // date goes back to "Set" and does not mark the tab changed.
            if (common::dateFromText(picked) < vb::Date()) {
                ShowMessage(1025);
                remindButton().setCaption(QStringLiteral("Set"));
            } else {
                window.TabDirty[index()] = true;
            }
        }
    }
    window.SyncTabButtons();
}

void ItemTab::userChange() {
    if (isUserChange())
        markChanged(true);
}

// Keeps the controls in step with the Done box: the given boxes can be filled only for a finished
// item and lose their text when Done is taken off, while the dates can be changed only for an
// unfinished one.
void ItemTab::doneChanged(std::initializer_list<forms::TextBox*> boxes) {
    const bool done = doneBox().Value() == forms::CheckBox::vbChecked;
    {
        const frmCurrent::Loading byCode(window);
        for (forms::TextBox* box : boxes) {
            box->setEnabled(done);
            box->setBackColor(done ? forms::vbWindowBackground : forms::vbButtonFace);
            if (!done)
                box->setText(QString());
        }
        for (forms::CommandButton* date : {&dueButton(), &remindButton()}) {
            // A caption under six characters is too short to be a date and becomes "Set"; a longer
            // one is kept, so a date survives checking and unchecking Done.
            if (!done && date->Caption().size() < 6)
                date->setCaption(QStringLiteral("Set"));
            date->setEnabled(!done);
        }
    }
    // Asked after the block above has ended its Loading, so that the user's click on Done is not
    // taken for a change made by code.
    if (isUserChange())
        markChanged(true);
}

bool ItemTab::save() {
    // The required fields are checked before anything is written; after either failure the boxes
    // and the change flag stay as they are, so the user can correct and try again.
    if (!requiredFilled()) {
        vb::MsgBox(QStringLiteral("One or more necessary fields have been left empty."),
                   vb::vbCritical, QStringLiteral("Error while save"));
        return false;
    }
    if (!ReplaceProjectRow(shownRecord())) {
        ShowMessage(1016);
        return false;
    }
    const frmCurrent::Loading byCode(window);
    identifierBox().setText(identifierBox().Text().trimmed());
    window.TabDirty[index()] = false;
    return true;
}

bool ItemTab::remove() {
    if (!DeleteProjectRow(QString::fromLatin1(kind.kind), identifierBox().Text(),
                          courseBox().Text()))
        return false;
    window.TabLoaded[index()] = false;
    // newEntry() empties the boxes, the file path among them, and chooseCourse() then refills the
    // identifiers so that the deleted item leaves the list.
    newEntry();
    chooseCourse();
    return true;
}

void ItemTab::browseForFile() {
    const QString chosen =
        forms::ShowOpen(QStringLiteral("ASCII Files|*.txt|MS Word documents|*.doc|All files|*.*"),
                        QStringLiteral("Term paper or project file"));
    // Without a chosen file the path already in the box is kept.
    if (!chosen.trimmed().isEmpty())
        fileBox().setText(chosen);
}

void ItemTab::openFile() {
    const QString path = fileBox().Text();
    if (path.trimmed().isEmpty()) {
        const int answer =
            vb::MsgBox(QStringLiteral("Could not find any file for this project.") +
                           QLatin1Char('\r') + QStringLiteral("You must select the file first.") +
                           QLatin1Char('\r') + QStringLiteral("Would you like to do it now?"),
                       vb::vbYesNo | vb::vbCritical, AppTitle);
        // Answering Yes only fills in the path. The file is not opened in the same step; that
        // takes another call.
        if (answer == vb::vbYes)
            browseForFile();
        return;
    }
    // A file opens with its own program, a folder (a path ending in a backslash) in the file
    // manager; either way the path goes over whole. A failure shows nothing.
    win::OpenDocument(path);
}

} // namespace kv
