/*
 * Checks how the setup program makes its Start-menu folder and shortcuts, writes its App Paths
 * entry and takes menu entries back after a failure. MakeProgramGroup leaves its name in
 * CurrentGroupName, which the shortcut calls then use, so the group has to come first. Results are
 * judged from the files under programs(), the registry and the text of ST.LOG, where an action's
 * OPEN line is followed by COMMIT or ABORT. The NewShell setting in machine.ini decides whether
 * the Start menu or the Program Manager is addressed.
 */
#include "setup/ProgramGroup.h"
#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "platform/setupkit/StartMenuMirror.h"
#include "setup/SetupExit.h"
#include "setup/SetupRegistry.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/Printers.h"

using kvtest::q;
using namespace kvsetup;

namespace {

class ProgramGroup : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The base class does not reset this variable, so a name left by an earlier test would
        // otherwise still be in force.
        CurrentGroupName.clear();
        // The base class leaves logging off; without this call the log would stay empty.
        startLog();
    }
    // Works for the calls that follow it, even in the middle of a test, as the App Paths test
    // relies on.
    void noNewShell() {
        writeFile(machine.root() + q("/machine.ini"), "[Platform]\nFamily=NT\nNewShell=0\n");
    }
    QString programs() const { return c + q("/WINDOWS/Start Menu/Programs"); }
    // Gives a missing key and a missing value different texts, so a failed check tells which it
    // was. An empty name reads the key's default value. The preset text stays when QueryTextValue
    // finds nothing.
    QString valueOf(const QString& keyPath, const QString& name) {
        win::HKEY key = 0;
        if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE, keyPath, &key) != 0)
            return q("<no key>");
        QString text = q("<no value>");
        common::QueryTextValue(key, name, text);
        win::RegCloseKey(key);
        return common::CutAtNul(text);
    }
};

TEST_F(ProgramGroup, TheNewShellGetsAStartMenuFolderWithShortcuts) {
    MakeProgramGroup(nullptr, q("Kestrova"), q("Kestrova.GRP"));
    EXPECT_EQ(CurrentGroupName, q("Kestrova"));
    EXPECT_TRUE(QFileInfo(programs() + q("/Kestrova")).isDir());
    MakeProgramIcon(nullptr, q("C:\\KV\\Kestrova.exe"), q(""), q("Say \"hi\""));
    // A Windows file name cannot hold double quotes, so they become single ones, in the file's
    // name and in the log alike.
    EXPECT_EQ(kvtest::readAll(programs() + q("/Kestrova/Say 'hi'.lnk")),
              QByteArray("[Shortcut]\nTarget=C:\\KV\\Kestrova.exe\nArguments=\n"));
    EXPECT_EQ(logText(), q("OPEN\t1\tShellFolder\t\"Kestrova\"\n"
                           "COMMIT\t1\tShellFolder\t\"Kestrova\"\n"
                           "OPEN\t1\tShellLink\t\"Kestrova\", \"Say 'hi'\"\n"
                           "COMMIT\t1\tShellLink\t\"Kestrova\", \"Say 'hi'\"\n"));
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(ProgramGroup, AFolderThatCannotBeMadeIsAskedForAgain) {
    writeFile(programs() + q("/Kestrova"), "a file in the way");
    kvtest::TestMachine& m = machine;
    // Replaces the machine's own answering, so the call has to be stored by hand. Cancel goes to
    // EndSetup, whose handler just records the code and returns, as when the user decides to stay;
    // the folder is then tried again and a second box appears.
    vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
        m.boxes.push_back(call);
        if (m.boxes.size() == 1)
            return vb::vbCancel; // the user declines to quit
        // The obstacle goes while the second box is open, so the attempt after Retry succeeds and
        // the loop ends.
        QFile::remove(programs() + q("/Kestrova"));
        return vb::vbRetry;
    });
    MakeShellFolder(q("Kestrova"));
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("An error occurred trying to create the program group 'Kestrova'"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbRetryCancel | vb::vbExclamation);
    EXPECT_EQ(exits, (std::vector<int>{ExitCancel}));
    EXPECT_TRUE(QFileInfo(programs() + q("/Kestrova")).isDir());
}

TEST_F(ProgramGroup, AShortcutThatCannotBeMadeMayBeLeftOut) {
    // The name is set without making the folder, so the shortcut has nowhere to go and each
    // attempt fails.
    CurrentGroupName = q("Missing");
    // Retry brings the same box again; Ignore gives the shortcut up, which closes its action with
    // ABORT.
    machine.answers = {vb::vbRetry, vb::vbIgnore};
    MakeShellLink(q("C:\\KV\\Kv.hlp"), q(""), q("Help File"));
    ASSERT_EQ(machine.boxes.size(), 2u);
    EXPECT_EQ(machine.boxes[0].prompt,
              q("An error occurred trying to create a program icon for 'Help File'"));
    EXPECT_TRUE(logText().endsWith(q("ABORT\t1\tShellLink\t\"Missing\", \"Help File\"\n")));
}

TEST_F(ProgramGroup, WithoutProgramManagerNothingIsMadeAndNothingIsLeftToRemove) {
    noNewShell();
    MakeProgramGroup(nullptr, q("Kestrova"), q("Kestrova.GRP"));
    // The name is kept although no group was made, and the item's log lines below carry it.
    EXPECT_EQ(CurrentGroupName, q("Kestrova"));
    MakeProgramIcon(nullptr, q("C:\\KV\\Kestrova.exe"), q("-x"), q("Kestrova"));
    EXPECT_EQ(logText(), q("OPEN\t1\tProgManGroup\t\"Kestrova\"\n"
                           "ABORT\t1\tProgManGroup\t\"Kestrova\"\n"
                           "OPEN\t1\tProgManItem\t\"Kestrova\", \"Kestrova\"\n"
                           "ABORT\t1\tProgManItem\t\"Kestrova\", \"Kestrova\"\n"));
    EXPECT_TRUE(machine.boxes.empty());
    // The busy pointer is counted in levels; a failed attempt must give back each level it took,
    // or the pointer would stay busy.
    EXPECT_EQ(BusyLevels(), 0);
    EXPECT_FALSE(QFileInfo::exists(programs() + q("/Kestrova")));
}

// The removal program takes the logged shortcuts back from the log after a failure; their
// menu entries, of which the log says nothing, go as it is started. A shortcut made without
// logging is not taken back, nor is anything when the removal cannot start or all went well.
TEST_F(ProgramGroup, AFailedSetupTakesBackTheMenuEntriesOfTheShortcutsItLogged) {
    // The entry goes in one combination: the code is not ExitSuccess and the removal program
    // starts. With ExitFailure and no start it stays, as it does after ExitSuccess.
    struct Case {
        int code;
        bool removalStarts;
        bool entryStays;
    } cases[] = {
        {ExitFailure, true, false},
        {ExitCancel, true, false},
        {ExitFailure, false, true},
        {ExitSuccess, true, true},
    };
    writeFile(c + q("/KV/Kestrova"), "#!/bin/sh\n");
    QFile::setPermissions(c + q("/KV/Kestrova"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString logged = win::startmenu::entryPath(q("Kestrova"), q("Kestrova"));
    const QString unlogged = win::startmenu::entryPath(q("Kestrova"), q("Tool"));
    for (const Case& t : cases) {
        SCOPED_TRACE(t.code);
        SCOPED_TRACE(t.removalStarts);
        // Shortcuts of the previous pass are cleared away, so the check at the end cannot be met
        // by an old file.
        QDir(programs()).removeRecursively();
        startLog();
        RemovalLog = q("C:\\WINDOWS\\ST.LOG");
        RemovalProgram = q("C:\\WINDOWS\\ST6UNST.EXE");
        QStringList started;
        // Nothing is really run: the call is noted and answered with the case's value. The
        // function refers to variables of this pass, so it is taken out before the pass ends.
        setProgramStarter([&](const QString& program, const QStringList&) {
            started << program;
            return t.removalStarts;
        });
        MakeProgramGroup(nullptr, q("Kestrova"), q("Kestrova.GRP"));
        MakeProgramIcon(nullptr, q("C:\\KV\\Kestrova.exe"), q(""), q("Kestrova"));
        // The last argument turns logging off for this shortcut, which is why its menu entry stays
        // in all four cases.
        MakeShellLink(q("C:\\KV\\Kestrova.exe"), q("-x"), q("Tool"), false);
        ASSERT_TRUE(QFileInfo::exists(logged));
        ASSERT_TRUE(QFileInfo::exists(unlogged));
        // FinishSetup gets a copy, so the checks below still go by the case's own code.
        int code = t.code;
        FinishSetup(nullptr, code);
        setProgramStarter({});
        // A start that fails is not tried a second time: the count is 1 there too.
        EXPECT_EQ(started.size(), t.code == ExitSuccess ? 0 : 1);
        EXPECT_EQ(QFileInfo::exists(logged), t.entryStays);
        EXPECT_TRUE(QFileInfo::exists(unlogged));
        // The shortcuts themselves are the removal program's to take.
        EXPECT_TRUE(QFileInfo::exists(programs() + q("/Kestrova/Kestrova.lnk")));
    }
}

TEST_F(ProgramGroup, TheAppPathsEntryNamesTheProgramAndItsPath) {
    const QString key = WinCurrentVersionPath() + q("\\App Paths\\Kestrova.exe");
    WriteAppPathEntry(q("Kestrova.exe"), q("C:\\KV"), q("C:\\KV;C:\\KV\\LIB"));
    EXPECT_EQ(valueOf(key, q("")), q("C:\\KV\\Kestrova.exe"));
    EXPECT_EQ(valueOf(key, q("Path")), q("C:\\KV;C:\\KV\\LIB"));
    // One commit is for the default value and one for Path.
    EXPECT_EQ(logText().count(q("COMMIT\t1\tRegValue")), 2);
    EXPECT_TRUE(logText().startsWith(
        q("OPEN\t1\tRegKey\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\", "
          "\"App Paths\\Kestrova.exe\"\n")));

    const QString other = WinCurrentVersionPath() + q("\\App Paths\\Other.exe");
    WriteAppPathEntry(q("Other.exe"), q("C:\\O\\"), q(""));
    // The directory already ends with a backslash and gets no second one, while C:\KV above had
    // one added.
    EXPECT_EQ(valueOf(other, q("")), q("C:\\O\\Other.exe"));
    // An empty path writes no Path value at all, not an empty one.
    EXPECT_EQ(valueOf(other, q("Path")), q("<no value>"));

    noNewShell();
    WriteAppPathEntry(q("Third.exe"), q("C:\\T"), q(""));
    EXPECT_EQ(valueOf(WinCurrentVersionPath() + q("\\App Paths\\Third.exe"), q("")), q("<no key>"));
}

} // namespace
