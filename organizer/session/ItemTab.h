#pragma once
// What the Project and Exam tabs share: both keep dated items of a course in [PROJECT], one
// row per kind, course and identifier, and work alike: choose a course, type or choose an
// identifier, pick the dates, save by replacing the row. Each tab gives its own controls and
// the few steps in which it differs.
#include "organizer/session/ProjectStore.h"
#include "organizer/session/SessionTab.h"

#include <initializer_list>

namespace forms {
class CheckBox;
class ComboBox;
class CommandButton;
class TextBox;
} // namespace forms

namespace kv {

class ItemTab : public SessionTab {
public:
    bool newEntry() override;
    bool save() override;
    bool remove() override;
    void clearFields() override;

protected:
    struct Kind {
        const char* kind;  // in [PROJECT]: "PR" or "EX"
        int pickerPurpose; // of the date picker
        // Choosing a stored item ends the tab's change even when its load fails.
        bool choiceEndsChange;
    };
    ItemTab(frmCurrent& window, int index, Kind kind);

    // The controls of the twins.
    virtual forms::ComboBox& identifierBox() = 0;
    virtual forms::ComboBox& courseBox() = 0;
    virtual forms::ComboBox& importanceBox() = 0;
    virtual forms::CommandButton& dueButton() = 0;
    virtual forms::CommandButton& remindButton() = 0;
    virtual forms::CheckBox& doneBox() = 0; // turned in, taken
    virtual forms::TextBox& gradeBox() = 0;
    virtual forms::TextBox& notesBox() = 0;
    virtual forms::TextBox& fileBox() = 0;

    // Where the twins differ.
    virtual void enableDetail(bool enabled) = 0;
    virtual void fillIdentifiers() = 0;
    virtual void clearOwnFields() {} // what New and ClearTabFields empty beyond the twins'
    virtual bool requiredFilled() const = 0;
    virtual ProjectRecord shownRecord() const = 0;
    // Fills the cleared tab from its stored row.
    virtual void show(const ProjectRecord& row) = 0;

    // The twins' handlers.
    void chooseCourse();
    void chooseIdentifier();
    void load(const QString& identifier);
    void identifierKeyDown(int& keyCode);
    void typeIdentifierKey(int& keyAscii);
    static void discardKeyDown(int& keyCode);
    static void refuseTyping(int& keyAscii);
    void pickDueDate();
    void pickRemindDate();
    // The done box changed: `boxes` open for the done item (grade, turn-in date), the date
    // buttons close.
    // An edit of the user's marks the tab changed and turns Remove off.
    void userChange();
    void doneChanged(std::initializer_list<forms::TextBox*> boxes);
    void browseForFile();
    void openFile();

    const Kind kind;
};

} // namespace kv
