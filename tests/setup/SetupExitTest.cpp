/*
 * Checks both ends of a setup run: splitting and validating the command line setup is started
 * with, and FinishSetup's way out for a cancelled, aborted, failed or successful run. The fixture
 * puts an empty log and removal program on the test machine's drive and swaps process starting and
 * window closing for recorders. A test calls FinishSetup and then compares the message boxes, the
 * log, the recorded start and the machine's count of ends. These records add up during a test, so
 * a test with several steps clears the ones it compares again.
 */
#include "setup/SetupExit.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

class SetupExit : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The command-line functions refuse a log or program that is not on the drive, so both
        // files must exist before a test names them. Their content does not matter here.
        writeFile(c + q("/SETUP/ST.LOG"), "");
        writeFile(c + q("/SETUP/Remove It.exe"), "");
        RemovalLog = q("C:\\SETUP\\ST.LOG");
        RemovalProgram = q("C:\\SETUP\\Remove It.exe");
        // Nothing is launched: the starter notes the program and its arguments and answers with
        // startWorks, which a test sets to false to play a failed start.
        setProgramStarter([this](const QString& program, const QStringList& arguments) {
            started.push_back(program);
            startedWith = arguments;
            return startWorks;
        });
        // The first hook counts unloaded forms, the second the finish shown after a success; the
        // third is left empty.
        setEndSetupWindows({[this](forms::Form*) { ++unloaded; }, [this] { ++byes; }, {}});
    }
    void TearDown() override {
        // Both sets of hooks hold a pointer to this fixture, so they are taken out before it is
        // destroyed. Left in place, a later test could call into a dead object.
        setProgramStarter({});
        setEndSetupWindows({});
        SetupTest::TearDown();
    }
    // Drops buttons and titles, so a test can compare the text and order of a whole run of boxes
    // in one expectation.
    std::vector<QString> prompts() const {
        std::vector<QString> p;
        for (const auto& b : machine.boxes)
            p.push_back(b.prompt);
        return p;
    }
    std::vector<QString> started;
    QStringList startedWith;
    bool startWorks = true;
    int unloaded = 0;
    int byes = 0;
};

TEST(SetupCommandLine, ArgumentsEndAtABlankADashASlashOrAQuote) {
    struct Case {
        const char* text;
        const char* argument;
        bool failed;
        const char* rest;
    };
    const Case cases[] = {
        {"  C:\\SRC\\ C:\\X.LOG", "C:\\SRC\\", false, "C:\\X.LOG"},
        {"C:\\MY-DIR\\ x", "C:\\MY", false, "-DIR\\ x"},
        {"a/b", "a", false, "/b"},
        {"\"C:\\My Dir\\\" next", "C:\\My Dir\\", false, "next"},
        {"\"C:\\open", "", true, "\"C:\\open"},
        {"\"\" x", "", true, " x"},
        {"-x", "", true, "-x"},
    };
    for (const Case& k : cases) {
        QString text = q(k.text);
        bool failed = false;
        EXPECT_EQ(NextCommandArg(text, failed), q(k.argument)) << k.text;
        EXPECT_EQ(failed, k.failed) << k.text;
        // After a failure the remaining text is not compared; the last column of those rows is not
        // a promise.
        if (!k.failed) {
            EXPECT_EQ(text, q(k.rest)) << k.text;
        }
    }
}

TEST_F(SetupExit, TheCommandLineNamesTheSourceTheLogAndTheRemovalProgram) {
    QString source, log, removal;
    // The blanks before the first argument and after the last are accepted; a fourth word is not,
    // as the third case below shows.
    EXPECT_TRUE(ParseCommandLine(q(" C:\\SRC\\ C:\\SETUP\\ST.LOG \"C:\\SETUP\\Remove It.exe\" "),
                                 source, log, removal));
    EXPECT_EQ(source, q("C:\\SRC\\"));
    EXPECT_EQ(log, q("C:\\SETUP\\ST.LOG"));
    EXPECT_EQ(removal, q("C:\\SETUP\\Remove It.exe"));
    EXPECT_TRUE(machine.boxes.empty());

    struct Case {
        const char* line;
        const char* message;
    };
    // In the first case the unquoted dash ends the source at C:\MY, and the next argument would
    // then begin with a dash, which is refused. The last two cases are well formed but name files
    // that do not exist, and their messages quote the path.
    const Case cases[] = {
        {"C:\\MY-DIR\\ C:\\SETUP\\ST.LOG \"C:\\SETUP\\Remove It.exe\"",
         "Invalid command-line parameters.  Unable to continue."},
        {"C:\\SRC\\ \"C:\\SETUP\\ST.LOG", "Invalid command-line parameters.  Unable to continue."},
        {"C:\\SRC\\ C:\\SETUP\\ST.LOG \"C:\\SETUP\\Remove It.exe\" more",
         "Invalid command-line parameters.  Unable to continue."},
        {"C:\\SRC\\ C:\\NONE.LOG \"C:\\SETUP\\Remove It.exe\"",
         "Application removal logfile 'C:\\NONE.LOG' not found.  Unable to continue."},
        {"C:\\SRC\\ C:\\SETUP\\ST.LOG C:\\NONE.EXE",
         "Application removal executable 'C:\\NONE.EXE' not found.  Unable to continue."},
    };
    for (const Case& k : cases) {
        // A refused line must show exactly one box and request one exit, so both records start
        // empty for each case.
        machine.boxes.clear();
        exits.clear();
        EXPECT_FALSE(ParseCommandLine(q(k.line), source, log, removal)) << k.line;
        ASSERT_EQ(machine.boxes.size(), 1u) << k.line;
        EXPECT_EQ(machine.boxes[0].prompt, q(k.message));
        EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    }
}

TEST_F(SetupExit, TheRemovalCommandLineCarriesTheLogAndTheExitValue) {
    // The log is passed in lower case and comes back spelled as on the drive. The program is
    // quoted because its name holds a blank. Exit value 3 adds -e 3 and -f, while 0 in the next
    // call leaves both out.
    EXPECT_EQ(RemovalCommandLine(RemovalProgram, q("c:\\setup\\st.log"), 3),
              q("\"C:\\SETUP\\Remove It.exe\" -n \"C:\\SETUP\\ST.LOG\" -e 3 -f"));
    EXPECT_EQ(RemovalCommandLine(q("C:\\R.EXE"), RemovalLog, 0),
              q("C:\\R.EXE -n \"C:\\SETUP\\ST.LOG\""));
    EXPECT_THROW(RemovalCommandLine(q("C:\\R.EXE"), q("C:\\NONE.LOG"), 1), vb::RuntimeError);
    EXPECT_EQ(RemovalExitValue(ExitFailure), 1);
    EXPECT_EQ(RemovalExitValue(ExitCancel), 3);
    EXPECT_EQ(RemovalExitValue(ExitAbort), 2);
    // A code outside the known ones counts as a failure and gives 1.
    EXPECT_EQ(RemovalExitValue(9), 1);
}

TEST_F(SetupExit, DecliningToQuitLeavesSetupWhereItWas) {
    for (int code : {ExitCancel, ExitAbort}) {
        machine.boxes.clear();
        machine.answers = {vb::vbNo};
        int c2 = code;
        FinishSetup(nullptr, c2);
        ASSERT_EQ(machine.boxes.size(), 1u);
        // The second button, No, is the default, so pressing Enter by accident does not quit.
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2);
        EXPECT_EQ(machine.ends, 0);
    }
    // The loop clears the boxes on each pass, so the one left here belongs to ExitAbort, the last
    // code tried.
    EXPECT_EQ(machine.boxes[0].prompt,
              LoadResText(414) + q("\n\n") + LoadResText(415) + q("\n\n") + LoadResText(416));
}

TEST_F(SetupExit, CancellingUndoesThroughTheRemovalProgram) {
    writeFile(c + q("/WINDOWS/ST.LOG"), "");
    // This is the log being written now. The removal program is handed the other one,
    // C:\SETUP\ST.LOG, from RemovalLog, so the test can tell the two apart.
    LogEnable(q("C:\\WINDOWS\\ST.LOG"));
    // Two actions are opened and neither is committed: CreateDir at level 1 and PrivateFile inside
    // it at level 2.
    LogNewAction(q("CreateDir"), q("\"C:\\KV\""));
    LogNewAction(q("PrivateFile"), q("\"C:\\KV\\A\""));
    int code = ExitCancel;
    int dialog = 0;
    // The form is just a non-null address; the unload hook from SetUp counts the call without
    // looking at its argument.
    FinishSetup(reinterpret_cast<forms::Form*>(&dialog), code);
    EXPECT_EQ(prompts(),
              (std::vector<QString>{
                  q("Are you sure you want to Exit?"),
                  q("Kestrova Setup was interrupted before your new software was fully "
                    "installed.\n\nYou can run Kestrova Setup in its entirety at a later "
                    "time to complete the installation."),
                  LoadResText(2014)}));
    EXPECT_EQ(machine.boxes[1].buttons, vb::vbCritical);
    EXPECT_EQ(unloaded, 1);
    EXPECT_FALSE(LoggingEnabled());
    // Both open actions aborted, innermost first, and the final message logged after them.
    const QString log = logText();
    EXPECT_TRUE(
        log.contains(q("ABORT\t2\tPrivateFile\t\"C:\\KV\\A\"\n"
                       "ABORT\t1\tCreateDir\t\"C:\\KV\"\nWARNING\tWARNING:\tKestrova Setup was "
                       "interrupted")))
        << log.toStdString();
    EXPECT_EQ(started, (std::vector<QString>{q("C:\\SETUP\\Remove It.exe")}));
    EXPECT_EQ(startedWith,
              (QStringList{q("-n"), q("C:\\SETUP\\ST.LOG"), q("-e"), q("3"), q("-f")}));
    EXPECT_EQ(machine.ends, 1);
}

TEST_F(SetupExit, AFailureNamesTheApplicationAndSuccessShowsTheFinish) {
    // With no application name the placeholder at the front of the message becomes nothing, so the
    // expected text starts with a blank.
    AppName.clear();
    int code = ExitFailure;
    FinishSetup(nullptr, code);
    ASSERT_GE(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, q(" Setup was not completed successfully."));
    // Index 3 follows -n, the log and -e, so it holds the exit value: 1 for a failure.
    EXPECT_EQ(startedWith.at(3), q("1"));

    machine.boxes.clear();
    started.clear();
    code = ExitSuccess;
    FinishSetup(nullptr, code);
    EXPECT_EQ(byes, 1);
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_TRUE(started.empty());
    // The machine's count was not reset after the failure above, so the second ending brings it to
    // 2.
    EXPECT_EQ(machine.ends, 2);
}

TEST_F(SetupExit, ARemovalProgramThatCannotStartIsReported) {
    startWorks = false;
    int code = ExitFailure;
    FinishSetup(nullptr, code);
    // The failed start adds a third box, which puts the runtime error's text before the message,
    // and setup still ends.
    ASSERT_EQ(machine.boxes.size(), 3u);
    EXPECT_EQ(machine.boxes[2].prompt, q("File not found\n\n") + LoadResText(2013));
    EXPECT_EQ(machine.ends, 1);
}

} // namespace
