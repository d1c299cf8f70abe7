/*
 * Puts the copy step's questions about missing files, disks and overwriting to scripted message
 * box answers, on files laid out under the test machine's drive C:. Each test counts the boxes in
 * machine.boxes and the codes in exits. A requested exit is only recorded here and the call goes
 * on, so the tests can follow what is asked after the user declines to quit.
 */
#include "setup/CopyPrompts.h"
#include "platform/forms/MsgBox.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

using CopyPrompts = kvtest::SetupTest;

TEST_F(CopyPrompts, AMissingSourceFileIsAskedForUntilItIsThereOrIgnored) {
    writeFile(c + q("/SOURCE/A.DL_"), "a");
    EXPECT_TRUE(WaitForSourceFile(q("C:\\SOURCE\\A.DL_")));
    EXPECT_TRUE(machine.boxes.empty());

    // Retry after the file was put there.
    vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
        // The file appears while the question is open, so the first look fails and the look after
        // Retry succeeds. A single box shows that the file is tried again before the user is asked
        // again.
        machine.boxes.push_back(call);
        writeFile(c + q("/SOURCE/B.DL_"), "b");
        return vb::vbRetry;
    });
    EXPECT_TRUE(WaitForSourceFile(q("C:\\SOURCE\\B.DL_")));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, q("Could not open the file named:\n\nC:\\SOURCE\\B.DL_"));
    EXPECT_EQ(machine.boxes[0].buttons,
              vb::vbAbortRetryIgnore | vb::vbExclamation | vb::vbDefaultButton2);
    EXPECT_EQ(machine.boxes[0].title, q("Setup Message"));
}

TEST_F(CopyPrompts, AbortAsksToQuitAndIgnoreSkips) {
    kvtest::TestMachine& m = machine;
    vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
        m.boxes.push_back(call);
        // Abort records ExitAbort and the question comes back, then Ignore ends the wait with
        // false: two boxes, but one exit.
        return m.boxes.size() == 1 ? vb::vbAbort : vb::vbIgnore;
    });
    EXPECT_FALSE(WaitForSourceFile(q("C:\\SOURCE\\NONE")));
    EXPECT_EQ(exits, (std::vector<int>{ExitAbort}));
    EXPECT_EQ(machine.boxes.size(), 2u);
}

TEST_F(CopyPrompts, TheNextDiskIsAskedForOnRemovableDrivesOnly) {
    PromptForDisk(2, q("A.DL_")); // C: is fixed: no question even without the file
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_EQ(CurrentDisk, 2);

    QDir().mkpath(machine.root() + q("/floppy"));
    writeFile(machine.root() + q("/drives.ini"),
              ("[Drives]\nA=" + machine.root() + q("/floppy,removable\n")).toUtf8());
    SourceDir = q("A:\\");
    // Set to 0 so that the 2 checked at the end has to come from the call below.
    SourceDriveType = 0;
    kvtest::TestMachine& m = machine;
    vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
        m.boxes.push_back(call);
        // The file is still absent at the first box, so Cancel leads to the exit request and then
        // to the same question again.
        if (m.boxes.size() == 1)
            return vb::vbCancel; // the user declines to quit
        writeFile(machine.root() + q("/floppy/A.DL_"), "a");
        return vb::vbOK;
    });
    PromptForDisk(3, q("A.DL_"));
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("Please insert the disk labeled:\n'Disk 3' into drive A:"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbOKCancel | vb::vbExclamation);
    EXPECT_EQ(exits, (std::vector<int>{ExitCancel}));
    EXPECT_EQ(CurrentDisk, 3);
    EXPECT_EQ(SourceDriveType, 2);
}

TEST_F(CopyPrompts, TheOverwriteWarningIsGivenOnceForTheFirstExistingFile) {
    writeFile(c + q("/KV/OLD.DLL"), "x");
    ConfirmOverwrite(q("C:\\KV\\NEW.DLL"));
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_FALSE(OverwriteWarned);

    // No, No (asked again), No, Yes: go on.
    machine.answers = {vb::vbNo, vb::vbNo, vb::vbNo, vb::vbYes};
    // The two questions alternate: No at text 457 leads to 458, No there leads back to 457, and
    // Yes at 458 goes on. The four answers therefore give 457, 458, 457, 458.
    ConfirmOverwrite(q("C:\\KV\\OLD.DLL"));
    ASSERT_EQ(machine.boxes.size(), 4u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(457) + q("\n\nCancel setup?"));
    EXPECT_EQ(machine.boxes[1].prompt,
              LoadResText(458) + q("\n\nAre you sure you want to continue?"));
    EXPECT_EQ(machine.boxes[1].buttons, vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2);
    EXPECT_TRUE(OverwriteWarned);
    EXPECT_TRUE(exits.empty());
    // OverwriteWarned is now set, so the same existing file adds no fifth box.
    ConfirmOverwrite(q("C:\\KV\\OLD.DLL"));
    EXPECT_EQ(machine.boxes.size(), 4u);
}

TEST_F(CopyPrompts, CancellingAtTheOverwriteWarningEndsTheSetup) {
    writeFile(c + q("/KV/OLD.DLL"), "x");
    machine.answers = {vb::vbYes};
    ConfirmOverwrite(q("C:\\KV\\OLD.DLL"));
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[1].prompt, LoadResText(460));
    EXPECT_EQ(machine.boxes[1].buttons, vb::vbOKOnly);
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
}

} // namespace
