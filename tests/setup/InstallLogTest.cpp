/*
 * Follows the install log from its opening to its failure. LogNewAction opens an action, further
 * ones nest inside it, and LogCommit or LogAbort closes the innermost, each step writing a line of
 * fields parted by tabs. startLog() has to come first, since without an enabled log the calls do
 * nothing, and breakLog() makes the writes after it fail. What a failure leads to is read from the
 * boxes, the exit codes and LogFailureActive.
 */
#include "platform/forms/MsgBox.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

using InstallLog = kvtest::SetupTest;

TEST_F(InstallLog, BeforeLoggingIsEnabledEveryCallDoesNothing) {
    LogNewAction(q("CreateDir"), q("\"C:\\KV\""));
    LogActionNote(q("n"));
    LogNoteText(q("n"));
    LogErrorText(q("e"));
    LogWarningText(q("w"));
    LogCommit();
    LogAbort();
    LogDisable();
    // LogNewAction ran without a log, so it must not have left an action open either.
    EXPECT_FALSE(LogActionOpen());
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_TRUE(exits.empty());
}

TEST_F(InstallLog, ActionsNestAndCloseInnermostFirst) {
    startLog();
    LogNewAction(q("RegKey"), q("\"HKEY_LOCAL_MACHINE\\SOFTWARE\", \"Kestrova\""));
    EXPECT_TRUE(LogActionOpen());
    LogNewAction(q("RegValue"), q("\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrova\", \"Path\""));
    LogActionNote(q("note"));
    // LogCommit names no action: it closes level 2, the RegValue, and the RegKey at level 1 stays
    // open.
    LogCommit();
    EXPECT_TRUE(LogActionOpen());
    // An error logged inside an action is followed by a DURING line naming the action that is
    // open, here RegKey, since RegValue is already closed.
    LogErrorText(q("failed"));
    LogAbort();
    EXPECT_FALSE(LogActionOpen());
    // With no action open the note is written as LOGNOTE and carries no level number.
    LogNoteText(q("done"));
    EXPECT_EQ(
        logText(),
        q("OPEN\t1\tRegKey\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\", \"Kestrova\"\n"
          "OPEN\t2\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrova\", \"Path\"\n"
          "NOTE\t2\tnote\n"
          "COMMIT\t2\tRegValue\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrova\", \"Path\"\n"
          "ERROR\tERROR:\tfailed\n"
          "DURING\tDURING THIS ACTION:\tRegKey\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\", \"Kestrova\"\n"
          "ABORT\t1\tRegKey\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\", \"Kestrova\"\n"
          "LOGNOTE\tdone\n"));
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(InstallLog, ASuccessfulCallShowsNothingAndChangesNothing) {
    // The first argument is the result of the log call; 0 is success, so even LogFailFatal has no
    // effect.
    OnLogFailure(0, LogFailFatal);
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_FALSE(LogFailureActive);
    EXPECT_TRUE(exits.empty());
}

TEST_F(InstallLog, AFailedNoteMayBePassedOverAnyOtherFailureGivesUp) {
    // The note field picks the call that fails. A note offers OK and Cancel, and OK passes over
    // the failure without an exit; a commit offers OK alone, and that still ends in ExitAbort.
    struct Case {
        bool note;
        int answer;
        int buttons;
        std::vector<int> exits;
    };
    const Case cases[] = {
        {true, vb::vbOK, vb::vbOKCancel | vb::vbExclamation, {}},
        {true, vb::vbCancel, vb::vbOKCancel | vb::vbExclamation, {ExitAbort}},
        {false, vb::vbOK, vb::vbOKOnly | vb::vbExclamation, {ExitAbort}},
    };
    for (const Case& k : cases) {
        startLog();
        LogNewAction(q("CreateDir"), q("\"C:\\KV\""));
        breakLog();
        machine.boxes.clear();
        exits.clear();
        machine.answers = {k.answer};
        if (k.note)
            LogActionNote(q("note"));
        else
            LogCommit();
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.boxes[0].prompt, q("An unexpected setup error has occurred!"));
        EXPECT_EQ(machine.boxes[0].buttons, k.buttons);
        EXPECT_EQ(machine.boxes[0].title, q("Kestrova Setup"));
        EXPECT_EQ(exits, k.exits);
        EXPECT_FALSE(LogFailureActive);
        // Each round disables its broken log, so the next one starts with a log of its own.
        LogDisable();
    }
}

TEST_F(InstallLog, AFailureWhileReportingAFailureEndsWithoutRecursion) {
    startLog();
    LogNewAction(q("CreateDir"), q("\"C:\\KV\""));
    breakLog();
    // The exit aborts what is open, as EndSetup does, and that fails too.
    onEndSetup = [](int& code) {
        // Restricted to ExitAbort so that the ExitFailure which follows does not start the loop
        // again. The loop ends because giving up the log also leaves no action open.
        if (code == ExitAbort)
            while (LogActionOpen())
                LogAbort();
    };
    LogActionNote(q("note")); // answered OK by default: passed over
    machine.answers = {vb::vbCancel};
    LogActionNote(q("note"));
    // One box comes from the note that was passed over, one from the note answered with Cancel,
    // and the third from the LogAbort that fails during the exit.
    ASSERT_EQ(machine.boxes.size(), 3u);
    EXPECT_EQ(machine.boxes[2].prompt, q("An unexpected setup error has occurred!"));
    EXPECT_EQ(machine.boxes[2].buttons, vb::vbOKOnly | vb::vbExclamation);
    EXPECT_EQ(exits, (std::vector<int>{ExitAbort, ExitFailure}));
    // Logging is given up: nothing more is written, nothing more fails.
    EXPECT_FALSE(LoggingEnabled());
    EXPECT_FALSE(LogActionOpen());
    LogErrorText(q("after"));
    EXPECT_EQ(machine.boxes.size(), 3u);
    EXPECT_FALSE(LogFailureActive);
}

TEST_F(InstallLog, ALogThatCannotBeOpenedGivesUp) {
    machine.answers = {vb::vbOK};
    LogEnable(q("C:\\NOWHERE\\ST.LOG"));
    EXPECT_FALSE(LoggingEnabled());
    EXPECT_EQ(exits, (std::vector<int>{ExitAbort}));
    // When the user goes on, the calls that follow do nothing.
    LogNewAction(q("CreateDir"), q("x"));
    EXPECT_FALSE(LogActionOpen());
    // The only box is the one from LogEnable; the LogNewAction after it added none.
    EXPECT_EQ(machine.boxes.size(), 1u);
}

} // namespace
