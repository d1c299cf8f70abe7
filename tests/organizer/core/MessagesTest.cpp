#include "organizer/core/Messages.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

using kvtest::MachineTest;

struct MessageCase {
    int number;
    bool withAnswer;
    QString prompt;
    int buttons;
};

class ShowMessageTest : public MachineTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ShowMessageTest, ShowsTheCatalogueEntry) {
    const MessageCase& c = GetParam();
    int answer = -1;
    kv::ShowMessage(c.number, c.withAnswer ? &answer : nullptr);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, c.prompt);
    EXPECT_EQ(machine.boxes[0].buttons, c.buttons);
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Kestrova message"));
}

const int okCritical = vb::vbOKOnly | vb::vbCritical;

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ShowMessageTest,
    ::testing::Values(
        // The error mark puts the number in front unless the caller asks for the answer.
        MessageCase{1016, false, "Error: 1016\r\nCannot save due to an error.", okCritical},
        MessageCase{1016, true, "Cannot save due to an error.", okCritical},
        MessageCase{9001, true, "Confirm permanent record removal.",
                    vb::vbOKCancel | vb::vbQuestion},
        MessageCase{9001, false, "Error: 9001\r\nConfirm permanent record removal.",
                    vb::vbOKCancel | vb::vbQuestion},
        // Entries without the mark never get the line.
        MessageCase{1012, false, "User-lock. Cannot remove record.", okCritical},
        MessageCase{1014, false, "Some changes have not been saved.\r\nSave before exit?",
                    vb::vbYesNo | vb::vbQuestion},
        MessageCase{9002, false, "Record updated successfully.", vb::vbOKOnly | vb::vbInformation},
        // CR alone in 1019, CR LF elsewhere.
        MessageCase{1019, false,
                    "Error: 1019\r\nValue is Read-Only for existing data.\rPress \"New\" "
                    "button for new entry.",
                    okCritical},
        MessageCase{1021, false,
                    "Error: 1021\r\nCatalog Code Conflict.\r\nSome other course in session is "
                    "saved with this code.",
                    okCritical},
        MessageCase{1027, false,
                    "Error: 1027\r\nKestrova' data file could not be accessed.\r\nPossibly "
                    "open in another session.",
                    okCritical},
        MessageCase{2002, false, "Error: 2002\r\nKestrova already running.", okCritical},
        // An entry with no text, and numbers without an entry while no error is pending.
        MessageCase{1004, false, "Error: 1004\r\n", okCritical},
        MessageCase{1024, false, "Error: 1024\r\n", okCritical}));

TEST_F(MachineTest, ShowMessageOfAnErrorNumberShowsThePendingErrorsDescription) {
    vb::setPendingError(vb::RuntimeError(3022, QStringLiteral("Duplicate values.")));
    kv::ShowMessage(3022);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, QStringLiteral("Error: 3022\r\nDuplicate values."));
}

TEST_F(MachineTest, ShowMessage1027NamesTheAddressBookForItsReporter) {
    kv::ShowMessage(1027, kv::MessageFile::AddressBook);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              QStringLiteral("Error: 1027\r\nAddress Book data file could not be accessed."));
}

TEST_F(MachineTest, ShowMessageStoresThePressedButtonsCode) {
    const struct {
        int number;
        int pressed;
    } cases[] = {{9001, vb::vbCancel}, {9001, vb::vbOK}, {1014, vb::vbYes}, {1014, vb::vbNo}};
    for (const auto& c : cases) {
        machine.answers.push_back(c.pressed);
        int answer = 0;
        kv::ShowMessage(c.number, &answer);
        EXPECT_EQ(answer, c.pressed) << c.number;
    }
}

} // namespace
