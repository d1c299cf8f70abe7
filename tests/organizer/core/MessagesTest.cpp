/*
 * Compares the message boxes of kv::ShowMessage with a table that gives the text, buttons and icon
 * expected for a number. CatalogueTest runs once per table row and shows the message twice, first
 * without and then with a pointer for the answer. No box waits for a user: the test machine
 * records the calls in machine.boxes and takes the pressed buttons from machine.answers. Two
 * further tests cover the description of a pending error and the button code handed back to the
 * caller.
 */
#include "organizer/core/Messages.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using kvtest::MachineTest;

// One row per entry of the catalogue, as the user sees its box.
struct CatalogueEntry {
    int number;
    kv::MessageFile file; // which file 1027 names; the other entries ignore it
    // The text without the error line, which the test puts in front itself where errorMark is set.
    QString text;
    int buttons; // buttons and icon
    bool errorMark;
};

// GoogleTest prints a parameter with this operator; without it a failing row would appear as raw
// bytes. The addition tells the two rows for 1027 apart. It has to stay in the namespace of
// CatalogueEntry to be found.
std::ostream& operator<<(std::ostream& out, const CatalogueEntry& e) {
    return out << e.number << (e.file == kv::MessageFile::AddressBook ? " (address book)" : "");
}

// WithParamInterface is not a test class by itself, so the fixture takes its test behaviour from
// MachineTest and only GetParam from the interface.
class CatalogueTest : public MachineTest, public ::testing::WithParamInterface<CatalogueEntry> {
protected:
    // A null pointer shows the message as a plain notice, and any other pointer asks for the
    // pressed button.
    void show(int* answer) {
        const CatalogueEntry& e = GetParam();
        kv::ShowMessage(e.number, e.file, answer);
    }
};

// The error mark puts "Error: " and the number in a line of its own in front of the text,
// unless the caller asks for the answer; the box is the same either way.
TEST_P(CatalogueTest, ShowsTheEntrysTextButtonsIconAndTitle) {
    const CatalogueEntry& e = GetParam();
    int answer = -1;
    show(nullptr);
    show(&answer);
    // This has to be a fatal check, because the lines below index both boxes.
    ASSERT_EQ(machine.boxes.size(), 2u);
    // For 1001 the first box must read "Error: 1001", a line break, and then "Could not execute
    // program or file."; the second must have the sentence alone.
    const QString errorLine = QStringLiteral("Error: %1\r\n").arg(e.number);
    EXPECT_EQ(machine.boxes[0].prompt, (e.errorMark ? errorLine : QString()) + e.text);
    EXPECT_EQ(machine.boxes[1].prompt, e.text);
    for (const vb::MsgBoxCall& box : machine.boxes) {
        EXPECT_EQ(box.buttons, e.buttons);
        EXPECT_EQ(box.title, QStringLiteral("Kestrova message"));
    }
}

const int okCritical = vb::vbOKOnly | vb::vbCritical;
// Fills the file column in the rows where it makes no difference, and names the data file in the
// first of the two rows for 1027.
constexpr kv::MessageFile dataFile = kv::MessageFile::DataFile;

// Texts are compared character by character, so punctuation and line breaks are part of the
// expectation; 1022, for instance, ends without a full stop. The error mark does not follow from
// the kind of box: 9001 asks a question and has it, while 1014 asks one and does not, and 1012 is
// critical without it.
INSTANTIATE_TEST_SUITE_P(
    EveryEntry, CatalogueTest,
    ::testing::Values(
        CatalogueEntry{1001, dataFile, "Could not execute program or file.", okCritical, true},
        CatalogueEntry{1004, dataFile, "", okCritical, true},
        CatalogueEntry{1007, dataFile, "Not enough resources to perform operation.", okCritical,
                       true},
        CatalogueEntry{1008, dataFile, "Chosen date exceeds session limits and cannot be set.",
                       okCritical, true},
        CatalogueEntry{1009, dataFile, "You must specify starting time first.", okCritical, true},
        CatalogueEntry{1010, dataFile, "Unable to delete record.", okCritical, true},
        CatalogueEntry{1011, dataFile, "Last action has failed.", okCritical, true},
        CatalogueEntry{1012, dataFile, "User-lock. Cannot remove record.", okCritical, false},
        CatalogueEntry{1014, dataFile, "Some changes have not been saved.\r\nSave before exit?",
                       vb::vbYesNo | vb::vbQuestion, false},
        CatalogueEntry{1015, dataFile, "No items scheduled or due for this date.", okCritical,
                       true},
        CatalogueEntry{1016, dataFile, "Cannot save due to an error.", okCritical, true},
        CatalogueEntry{1017, dataFile,
                       "Operation requires for certain fields to be occupied.\r\nCannot continue.",
                       okCritical, true},
        CatalogueEntry{1018, dataFile, "Value can only be selected. No new entries allowed.",
                       okCritical, true},
        // CR alone here, CR LF elsewhere.
        CatalogueEntry{1019, dataFile,
                       "Value is Read-Only for existing data.\rPress \"New\" button for new entry.",
                       okCritical, true},
        CatalogueEntry{1020, dataFile, "Press the \"New..\" button first if new entry.", okCritical,
                       true},
        CatalogueEntry{1021, dataFile,
                       "Catalog Code Conflict.\r\nSome other course in session is saved with this "
                       "code.",
                       okCritical, true},
        CatalogueEntry{1022, dataFile, "Field can only hold a numeric value", okCritical, true},
        CatalogueEntry{1025, dataFile, "Date exceeds limits or in the past.", okCritical, true},
        CatalogueEntry{1026, dataFile, "Unable to clear entries.", okCritical, true},
        CatalogueEntry{1027, dataFile,
                       "Kestrova' data file could not be accessed.\r\nPossibly open in another "
                       "session.",
                       okCritical, true},
        CatalogueEntry{1027, kv::MessageFile::AddressBook,
                       "Address Book data file could not be accessed.", okCritical, true},
        CatalogueEntry{1028, dataFile, "\"Last Name\" value is not a valid entry.", okCritical,
                       true},
        CatalogueEntry{1029, dataFile, "No data found for this item.", okCritical, true},
        CatalogueEntry{1030, dataFile, "Unable to save data.", okCritical, true},
        CatalogueEntry{1031, dataFile, "Character is not valid for this entry.", okCritical, true},
        CatalogueEntry{2001, dataFile,
                       "Error during execution or no client assigned.\r\nUse Options panel to "
                       "specify custom client.",
                       okCritical, true},
        CatalogueEntry{2002, dataFile, "Kestrova already running.", okCritical, true},
        CatalogueEntry{3024, dataFile, "One or more required files not found.", okCritical, true},
        CatalogueEntry{9001, dataFile, "Confirm permanent record removal.",
                       vb::vbOKCancel | vb::vbQuestion, true},
        CatalogueEntry{9002, dataFile, "Record updated successfully.",
                       vb::vbOKOnly | vb::vbInformation, false},
        // A number without an entry while no error is pending: the empty description.
        CatalogueEntry{1024, dataFile, "", okCritical, true}));

TEST_F(MachineTest, ShowMessageOfAnErrorNumberShowsThePendingErrorsDescription) {
    // 3022 has no row in the table above, so its text can only come from the pending error.
    // ShowMessage is not handed that error, which is why it must be set before the call.
    vb::setPendingError(vb::RuntimeError(3022, QStringLiteral("Duplicate values.")));
    kv::ShowMessage(3022);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, QStringLiteral("Error: 3022\r\nDuplicate values."));
}

TEST_F(MachineTest, ShowMessageStoresThePressedButtonsCode) {
    const struct {
        int number;
        int pressed;
    } cases[] = {{9001, vb::vbCancel}, {9001, vb::vbOK}, {1014, vb::vbYes}, {1014, vb::vbNo}};
    for (const auto& c : cases) {
        // The answer must be queued before the call, since the box is answered while ShowMessage
        // runs.
        machine.answers.push_back(c.pressed);
        // Starting from 0, which is none of the four button codes, shows up a call that stores
        // nothing.
        int answer = 0;
        kv::ShowMessage(c.number, &answer);
        EXPECT_EQ(answer, c.pressed) << c.number;
    }
}

} // namespace
