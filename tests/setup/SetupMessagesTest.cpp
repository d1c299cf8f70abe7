#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/setup/SetupFixture.h"

#include <QFile>
#include <QRegularExpression>

using kvtest::q;
using namespace kvsetup;

namespace {

using SetupMessages = kvtest::SetupTest;

TEST_F(SetupMessages, TheStringTableHoldsEveryTextExactly) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {1, "Setup Message"},
        {426, "Section:  "},         // trailing blanks are kept
        {463, "Microsoft Shared\\"}, // so is a trailing backslash
        {424, "'Disk "},
        {509, "Setup error:  Missing 'CommitAction()' or 'AbortAction()'."},
        {2107, "(Unknown)"},
        {2207, "If this is the problem, then you will need to exit Setup, install RPC, and "
               "restart Setup."},
    };
    for (const Case& k : cases)
        EXPECT_EQ(LoadResText(k.id), q(k.text)) << k.id;
    QFile table(q(":/setup/KVSetup.str"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(table.readAll());
    EXPECT_EQ(text.count(QRegularExpression(q("^\\d+ \""), QRegularExpression::MultilineOption)),
              156);
}

TEST_F(SetupMessages, LoadResTextReplacesEachPlaceholderOnce) {
    struct Case {
        int id;
        QStringList pairs;
        const char* expected;
    };
    const Case cases[] = {
        {505, {q("|1"), q("Kestrova")}, "Kestrova Setup"},
        {505, {q("|1"), q("")}, " Setup"},
        // A value holding its own placeholder is inserted as it stands.
        {505, {q("|1"), q("a|1b")}, "a|1b Setup"},
        {470,
         {q("|1"), q("R.EXE"), q("|2"), q("Remote1")},
         "Error: 'SETUP.LST' contains no information on how to register the remote component "
         "'R.EXE'.  This information should have been found in a 'Remote1' key in SETUP.LST"},
        // Pairs work in order on the whole text: a placeholder that occurs twice (here after
        // the first pair) is replaced at both places.
        {912,
         {q("|1"), q("|2"), q("|2"), q("ncacn")},
         "This application will not be able to access the remote component 'ncacn' until the "
         "protocol 'ncacn' is installed."},
        {2200, {q("|1"), q("|1|1")}, "An error occurred while registering the file '|1|1'"},
        {1, {}, "Setup Message"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(LoadResText(k.id, k.pairs), q(k.expected)) << k.id;
}

TEST_F(SetupMessages, AMissingStringRaisesItsError) {
    try {
        LoadResText(9999);
        FAIL() << "no error raised";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), errResourceNotFound);
    }
}

TEST_F(SetupMessages, EachBoxIsLoggedWithTheAnswerGiven) {
    startLog();
    struct Case {
        int answer;
        std::optional<int> kind;
        const char* logged; // the kind and the answer's name in the log
    };
    const Case cases[] = {
        {vb::vbRetry, std::nullopt, "ERROR\tERROR:\tDisk?\n(User Responded with 'Retry')\n"},
        {vb::vbNo, LogKindWarning, "WARNING\tWARNING:\tDisk?\n(User Responded with 'No')\n"},
        {vb::vbOK, 7, "ERROR\tERROR:\tDisk?\n(User Responded with 'OK')\n"},
        {0, LogKindError, "ERROR\tERROR:\tDisk?\n(User Responded with '(Unknown)')\n"},
    };
    for (const Case& k : cases) {
        writeFile(c + q("/WINDOWS/ST.LOG"), "");
        machine.answers.push_back(k.answer);
        EXPECT_EQ(ShowSetupMessage(q("Disk?"), vb::vbRetryCancel, q("T"), k.kind), k.answer);
        // The log keeps one event a line, so the line feed of the text reads as a blank.
        QString expected = q(k.logged);
        expected.replace(q("?\n("), q("? ("));
        EXPECT_EQ(logText(), expected) << k.answer;
    }
    ASSERT_EQ(machine.boxes.size(), 4u);
    EXPECT_EQ(machine.boxes[0].prompt, q("Disk?"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbRetryCancel);
    EXPECT_EQ(machine.boxes[0].title, q("T"));

    writeFile(c + q("/WINDOWS/ST.LOG"), "");
    ShowWarningMessage(q("W"), vb::vbOKOnly, q("T"));
    EXPECT_TRUE(logText().startsWith(q("WARNING\t")));
    writeFile(c + q("/WINDOWS/ST.LOG"), "");
    PlainMessageBox(q("P"), vb::vbOKOnly, q("T"));
    EXPECT_EQ(logText(), q(""));
}

TEST_F(SetupMessages, ABoxShowsTheDefaultPointerAndPutsTheBusyOneBack) {
    SetBusyPointer(11);
    int pointerDuringBox = -1;
    vb::setMsgBoxResponder([&](const vb::MsgBoxCall&) {
        pointerDuringBox = ScreenMousePointer();
        return vb::vbOK;
    });
    PlainMessageBox(q("P"), vb::vbOKOnly, q("T"));
    EXPECT_EQ(pointerDuringBox, 0);
    EXPECT_EQ(ScreenMousePointer(), 11);
    SetBusyPointer(0);
}

TEST_F(SetupMessages, BusyLevelsNest) {
    struct Step {
        int pointer;
        int levels;
        int screen;
    };
    // Two levels and one release keep the hourglass; a release without a level stays at 0;
    // any other value sets the pointer and leaves the levels alone.
    const Step steps[] = {{11, 1, 11}, {11, 2, 11}, {0, 1, 11},  {1, 1, 1},
                          {0, 0, 0},   {0, 0, 0},   {11, 1, 11}, {0, 0, 0}};
    for (const Step& s : steps) {
        SetBusyPointer(s.pointer);
        EXPECT_EQ(BusyLevels(), s.levels);
        EXPECT_EQ(ScreenMousePointer(), s.screen);
    }
}

} // namespace
