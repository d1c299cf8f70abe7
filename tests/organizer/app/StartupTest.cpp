/*
 * Runs the organizer's start and shutdown through kv::Main on a test machine and judges them by
 * the message boxes, the stored values and the files left behind. Each test prepares files,
 * registry values or foreign windows first, because Main acts on what it finds. The end of the
 * program is only counted in machine.ends, so a test can go on looking afterwards.
 * MainForm.loaded() tells whether the start got as far as the main window. The shutdown tests
 * start the organizer in the same way and then close that window.
 */
#include "tests/organizer/core/OrganizerTest.h"

#include "platform/forms/Form.h"

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QDir>

namespace {

using kvtest::OrganizerTest;
using StartupTest = OrganizerTest;

// The window titles carry the trade mark sign, while kv::AppTitle is the same name without it.
const QString MainTitle = QStringLiteral("Kestrova\u2122");

QString missingFileText(const char* name) {
    return QStringLiteral("Could not find required file \"%1\".").arg(QString::fromUtf8(name));
}

struct RequiredFilesCase {
    QStringList removed;
    QString commandLine;
    QStringList prompts;
};

class RequiredFilesTest : public OrganizerTest,
                          public ::testing::WithParamInterface<RequiredFilesCase> {};

TEST_P(RequiredFilesTest, EachMissingFileGetsItsBoxThenTheProgramEnds) {
    // A file that was not there to begin with would make the case prove nothing, so a failed
    // removal stops the test.
    for (const QString& name : GetParam().removed)
        ASSERT_TRUE(QFile::remove(linuxPath(name)));
    kv::Main(GetParam().commandLine);
    EXPECT_EQ(prompts(), GetParam().prompts);
    for (const vb::MsgBoxCall& box : machine.boxes) {
        EXPECT_EQ(box.title, QStringLiteral("Unable to run"));
        EXPECT_EQ(box.buttons, vb::vbOKOnly | vb::vbCritical);
    }
    // The program ends once after all the boxes, not once for each missing file.
    EXPECT_EQ(machine.ends, 1);
    EXPECT_FALSE(kv::MainForm.loaded());
    // No data file may appear, so the check has to come before the data file is made.
    EXPECT_FALSE(exists("data.qdb"));
}

// The boxes come in a fixed order, KVRemind, Qdb, Qrm, whatever order the files were removed in.
// The second case removes qrm.dat first and still expects the box for KVRemind.exe first. Text
// after the switch, lower case or a leading blank each make it a different command line, and the
// check runs.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RequiredFilesTest,
    ::testing::Values(RequiredFilesCase{{"KVRemind"}, "", {missingFileText("KVRemind.exe")}},
                      RequiredFilesCase{
                          {"qrm.dat", "KVRemind"},
                          "",
                          {missingFileText("KVRemind.exe"), missingFileText("Qrm.dat")}},
                      // Only the exact switch skips the check.
                      RequiredFilesCase{{"qdb.dbf"}, "NoFinal x", {missingFileText("Qdb.dbf")}},
                      RequiredFilesCase{{"KVRemind", "qdb.dbf", "qrm.dat"},
                                        "nofinal",
                                        {missingFileText("KVRemind.exe"),
                                         missingFileText("Qdb.dbf"), missingFileText("Qrm.dat")}},
                      RequiredFilesCase{{"qrm.dat"}, " NoFinal", {missingFileText("Qrm.dat")}}));

TEST_F(StartupTest, NoFinalSkipsTheRequiredFilesCheck) {
    // The template qdb.dbf stays in place, because the data file is still made from it when the
    // check is skipped.
    QFile::remove(linuxPath("KVRemind"));
    QFile::remove(linuxPath("qrm.dat"));
    kv::Main(QStringLiteral("NoFinal"));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(machine.ends, 0);
    ASSERT_TRUE(kv::MainForm.loaded());
    EXPECT_TRUE(kv::MainForm.loaded()->isVisible());
}

TEST_F(StartupTest, AGoneProgramFolderEndsWithMessagesAndMakesNothing) {
    // All three required files go with the folder, hence three boxes below.
    ASSERT_TRUE(QDir(machine.programFolderLinux()).removeRecursively());
    kv::Main(QString());
    EXPECT_EQ(prompts().size(), 3);
    EXPECT_EQ(machine.ends, 1);
    // Without the check the start gets further but finds no template to make a data file from, so
    // it ends as well. The count runs on from the first start, from 1 to 2.
    kv::Main(QStringLiteral("NoFinal"));
    EXPECT_EQ(machine.ends, 2);
    EXPECT_FALSE(kv::MainForm.loaded());
    EXPECT_FALSE(QFileInfo::exists(machine.programFolderLinux()));
}

// A foreign window by its class and caption, and whether Main must take it for a running
// organizer.
struct RunningCase {
    const char* windowClass;
    QString caption;
    bool running;
};

class SecondInstanceTest : public OrganizerTest,
                           public ::testing::WithParamInterface<RunningCase> {};

TEST_P(SecondInstanceTest, AnotherOrganizersMainWindowEndsThisOne) {
    forms::Form other(QStringLiteral("frmMain"), QString::fromUtf8(GetParam().windowClass));
    other.setCaption(GetParam().caption);
    // The window has to be open before Main runs, since Main looks for it while starting.
    other.show();
    kv::Main(QString());
    if (GetParam().running) {
        EXPECT_EQ(prompts(), QStringList{"Error: 2002\r\nKestrova already running."});
        EXPECT_EQ(machine.ends, 1);
        EXPECT_FALSE(kv::MainForm.loaded());
    } else {
        EXPECT_TRUE(prompts().isEmpty());
        EXPECT_EQ(machine.ends, 0);
        EXPECT_TRUE(kv::MainForm.loaded());
    }
}

// Class and caption must both fit. The caption may go on after the main title, as with a session
// name, but nothing may stand in front of it.
INSTANTIATE_TEST_SUITE_P(Windows, SecondInstanceTest,
                         ::testing::Values(RunningCase{"KVWindowClass", MainTitle, true},
                                           // its caption while minimised
                                           RunningCase{"KVWindowClass", "No session", true},
                                           RunningCase{"KVWindowClass", MainTitle + " - Fall 1996",
                                                       true},
                                           RunningCase{"OtherClass", MainTitle, false},
                                           RunningCase{"KVWindowClass", "My " + MainTitle, false}));

TEST_F(StartupTest, TheCurrentSessionMakesTheTitles) {
    // The session must be stored before the start, which builds the titles from it. The main title
    // becomes title, dash and session, and the short title is the session alone.
    storeValue("\\School Data", "CurSession", "Fall 1996");
    kv::Main(QString());
    EXPECT_EQ(kv::CurrentSession, QStringLiteral("Fall 1996"));
    EXPECT_EQ(kv::ProgramSettings.MainTitle, MainTitle + QStringLiteral(" - Fall 1996"));
    EXPECT_EQ(kv::ProgramSettings.ShortTitle, QStringLiteral("Fall 1996"));
    EXPECT_EQ(kv::AppTitle, QStringLiteral("Kestrova"));
    ASSERT_TRUE(kv::MainForm.loaded());
    EXPECT_EQ(kv::MainForm.loaded()->Caption(), MainTitle + QStringLiteral(" - Fall 1996"));
}

TEST_F(StartupTest, TheMinimisedMainWindowShowsTheShortTitleToOtherInstances) {
    kv::Main(QString());
    kv::frmMain& main = kv::MainForm();
    // The caption follows the window state. A second instance must still recognise this window
    // while it is minimised, which is why the search by pattern is tried in both states.
    main.setWindowState(forms::Form::vbMinimized);
    EXPECT_EQ(main.Caption(), QStringLiteral("No session"));
    EXPECT_EQ(kv::FindTopWindow("No session*", kv::OrganizerWindowClass).Handle, main.hWnd());
    main.setWindowState(forms::Form::vbNormal);
    EXPECT_EQ(main.Caption(), MainTitle);
    // A handle of 0 means that no window was found: the short title is gone once the window is
    // restored.
    EXPECT_EQ(kv::FindTopWindow("No session*", kv::OrganizerWindowClass).Handle, 0u);
}

TEST_F(StartupTest, TheMainWindowReturnsToItsRememberedPlace) {
    storeValue("\\Windows\\Main", "WinX", "1500");
    storeValue("\\Windows\\Main", "WinY", "900");
    kv::Main(QString());
    ASSERT_TRUE(kv::MainForm.loaded());
    EXPECT_EQ(kv::MainForm.loaded()->Left(), 1500);
    EXPECT_EQ(kv::MainForm.loaded()->Top(), 900);
}

class ShutdownTest : public OrganizerTest {
protected:
    void SetUp() override {
        OrganizerTest::SetUp();
        // A clock that stands still makes the LastBackup text predictable.
        vb::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    }
    // The organizer runs; the engine's lock files and SQLite's own files lie beside it.
    void startWithFilesAround(bool backupOnExit) {
        // The setting has to be in the registry before the restart, because it is read during the
        // start.
        storeValue(QString(), "BackupOnExit", backupOnExit ? "1" : "0");
        restart();
        ASSERT_TRUE(kv::MainForm.loaded());
        // This is the place that expectShutdownDone later looks for in the stored window position.
        kv::MainForm.loaded()->Move(900, 600);
        writeFile("data.ldb", "lock");
        // A lock file with another name and in capitals: the shutdown must clear away both, not
        // just the one named after the data file.
        writeFile("OTHER.LDB", "lock");
        writeFile("data.qdb-journal", "journal");
        writeFile("data.qdb-wal", "wal");
    }
    void closeMainWindow() {
        // A failed ASSERT leaves only this helper. The test that called it goes on.
        ASSERT_TRUE(kv::MainForm.loaded());
        kv::MainForm.loaded()->close();
    }
    void expectShutdownDone() {
        EXPECT_EQ(machine.ends, 1);
        EXPECT_FALSE(kv::MainDb);
        EXPECT_FALSE(exists("data.ldb"));
        EXPECT_FALSE(exists("OTHER.LDB"));
        // SQLite's own files can hold data that is not yet in the database, so the clearing of
        // lock files must not touch them.
        EXPECT_EQ(contents("data.qdb-journal"), QByteArray("journal"));
        EXPECT_EQ(contents("data.qdb-wal"), QByteArray("wal"));
        EXPECT_EQ(programValue("\\Windows\\Main", "WinX"), QStringLiteral("900"));
        EXPECT_EQ(programValue("\\Windows\\Main", "WinY"), QStringLiteral("600"));
    }
    const QString backupNotice = QStringLiteral(
        "Backed up data file will be stored as:\r\nC:\\Program Files\\Kestrova\\data.kvb");
};

TEST_F(ShutdownTest, TheFirstBackupIsAnnouncedAndLaterOnesAreNot) {
    // Both rounds run on one machine, so the second finds the values and the backup file of the
    // first.
    for (const bool first : {true, false}) {
        startWithFilesAround(true);
        // The shutdown check wants exactly one end, so the count from the round before is cleared.
        machine.ends = 0;
        closeMainWindow();
        EXPECT_EQ(prompts(), first ? QStringList{backupNotice} : QStringList());
        EXPECT_EQ(contents("data.kvb"), contents("data.qdb"));
        // The short date, a blank and the long time, as the system (en_US here) words them.
        EXPECT_EQ(programValue(QString(), "LastBackup"), QStringLiteral("3/5/24 2:07:09 PM"));
        EXPECT_EQ(kv::ProgramSettings.LastBackup, QStringLiteral("3/5/24 2:07:09 PM"));
        expectShutdownDone();
    }
}

TEST_F(ShutdownTest, TheConfiguredDataFileIsBackedUpNotTheDefaultOne) {
    const QString folder = machine.root() + QStringLiteral("/drive_c/Studies");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(linuxPath("qdb.dbf"), folder + QStringLiteral("/term.qdb")));
    // QFile::copy takes the permissions of its source along. The row inserted below needs a file
    // that can be written.
    QFile::setPermissions(folder + QStringLiteral("/term.qdb"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    storeValue(QString(), "DataSource", "C:\\Studies\\term.qdb");
    // A decoy: if the backup took the default file, data.kvb would hold this text.
    writeFile("data.qdb", "the default data file");
    startWithFilesAround(true);
    ASSERT_EQ(kv::ProgramSettings.DataSource, QStringLiteral("C:\\Studies\\term.qdb"));
    // The extra row makes the configured file differ from the template, so the backup cannot pass
    // by being a copy of qdb.dbf.
    kv::MainDb->Execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID], [Last]) VALUES (7, \"Ng\");"),
                        jet::dbFailOnError);
    closeMainWindow();
    EXPECT_EQ(prompts(), QStringList{backupNotice});
    // The backup still goes to data.kvb in the program folder, although the data file lies
    // elsewhere.
    EXPECT_EQ(contents("data.kvb"), kvtest::readAll(folder + QStringLiteral("/term.qdb")));
    EXPECT_EQ(contents("data.qdb"), QByteArray("the default data file"));
    EXPECT_EQ(programValue(QString(), "LastBackup"), QStringLiteral("3/5/24 2:07:09 PM"));
    expectShutdownDone();
}

TEST_F(ShutdownTest, WithoutBackupNoCopyIsMadeButTheRestIsDone) {
    startWithFilesAround(false);
    closeMainWindow();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_FALSE(exists("data.kvb"));
    // A LastBackup that was never set is stored as one blank, not as empty text.
    EXPECT_EQ(programValue(QString(), "LastBackup"), QStringLiteral(" "));
    expectShutdownDone();
}

TEST_F(ShutdownTest, AFailedBackupIsReportedAndTheShutdownGoesOn) {
    storeValue(QString(), "LastBackup", "earlier");
    startWithFilesAround(true);
    QDir().mkpath(linuxPath("data.kvb")); // a folder in the way of the copy
    closeMainWindow();
    // The notice comes before the copy is tried, so it is shown even when the copy then fails.
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[0], backupNotice);
    EXPECT_TRUE(prompts()[1].startsWith(QStringLiteral("Error: 1027\r\n")));
    // Only a backup that worked may change the date of the last one.
    EXPECT_EQ(programValue(QString(), "LastBackup"), QStringLiteral("earlier"));
    expectShutdownDone();
}

// A workspace window as the later windows will be: on the list while it is open.
class WorkspaceWindow : public forms::Form {
public:
    // The window puts itself on the list when made and takes itself off when unloaded. It notes
    // the state of the data file at that moment, because after the shutdown kv::MainDb is null in
    // any case.
    WorkspaceWindow() : forms::Form(QStringLiteral("frmCurrent"), kv::OrganizerWindowClass) {
        kv::registerWorkspaceWindow(this);
        onUnload = [this](int&) {
            closed = true;
            dataFileWasOpen = kv::MainDb != nullptr;
            kv::unregisterWorkspaceWindow(this);
        };
    }
    bool closed = false;
    bool dataFileWasOpen = false;
};

TEST_F(ShutdownTest, OpenWorkspaceWindowsCloseFirstWhileTheDataFileIsOpen) {
    startWithFilesAround(false);
    WorkspaceWindow current;
    WorkspaceWindow alreadyClosed;
    current.show();
    alreadyClosed.show();
    alreadyClosed.Unload();
    // The flag is cleared after the window's own unload, so it would be set again if the shutdown
    // unloaded a window that had already left the list.
    alreadyClosed.closed = false;
    closeMainWindow();
    EXPECT_TRUE(current.closed);
    EXPECT_TRUE(current.dataFileWasOpen);
    EXPECT_FALSE(current.isVisible());
    EXPECT_FALSE(alreadyClosed.closed);
    expectShutdownDone();
}

} // namespace
