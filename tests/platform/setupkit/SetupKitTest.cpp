/*
 * Runs the setup toolkit on a simulated Windows machine kept in a folder: paths go in as Windows
 * spells them, and the results are looked up as files under drive_c. Success is not reported
 * alike: the log and registration calls return 0 for it, the shell calls return 0 for failure.
 * Writing machine.ini or drives.ini in mid-test changes the machine for the calls that follow.
 * Logging and the current drive outlast a single call, so they are put back afterwards.
 */
#include "platform/setupkit/SetupKit.h"
#include "platform/machine/Machine.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <type_traits>

using kvtest::q;

namespace {

class SetupKit : public kvtest::MachineTest {
protected:
    void SetUp() override {
        c = machine.root() + q("/drive_c");
        QDir().mkpath(c + q("/WINDOWS"));
        // The log belongs to the process, not to the fixture. One left enabled would break the
        // checks that calls are refused before logging starts; the result is ignored because
        // usually there is nothing to disable.
        kvstkit::DisableLogging();
    }
    void TearDown() override { kvstkit::DisableLogging(); }
    // Creates the parent folders as well. The file closes on return, so the data is on disk for
    // the next call. A failed ASSERT leaves just this helper, not the test that called it.
    void writeFile(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Replaces the whole machine.ini, so a test can switch the kind of machine several times.
    void setPlatform(const char* family, int newShell) {
        writeFile(machine.root() + q("/machine.ini"),
                  QByteArray("[Platform]\nFamily=") + family +
                      "\nNewShell=" + QByteArray::number(newShell) + "\n");
    }
    QString logText() const { return QString::fromUtf8(kvtest::readAll(c + q("/WINDOWS/ST.LOG"))); }
    QString c;
};

TEST_F(SetupKit, LogRecordsNestedActionsWithWhatEachChanged) {
    ASSERT_EQ(kvstkit::EnableLogging(q("C:\\WINDOWS\\ST.LOG")), 0);
    EXPECT_EQ(kvstkit::fWithinAction(), 0);
    EXPECT_EQ(kvstkit::LogNote(q("start")), 0);
    EXPECT_EQ(kvstkit::NewAction(q("CreateDir"), q("\"C:\\KV\"")), 0);
    EXPECT_EQ(kvstkit::NewAction(q("PrivateFile"), q("\"C:\\KV\\A.DLL\"")), 0);
    EXPECT_NE(kvstkit::fWithinAction(), 0);
    // Tabs separate the fields of a log line and line ends separate the records, so both become
    // blanks within a text: "copied\tnew" is logged as "copied new".
    EXPECT_EQ(kvstkit::AddActionNote(q("copied\tnew")), 0);
    // The DURING line names the innermost open action, here PrivateFile at depth 2, not the
    // CreateDir around it.
    EXPECT_EQ(kvstkit::LogError(q("ERROR:"), q("DURING THIS ACTION:"), q("two\nlines")), 0);
    EXPECT_EQ(kvstkit::AbortAction(), 0); // the inner action closes first
    EXPECT_EQ(kvstkit::CommitAction(), 0);
    EXPECT_EQ(kvstkit::fWithinAction(), 0);
    // With no action open the second argument is dropped, and no DURING line follows the warning.
    EXPECT_EQ(kvstkit::LogWarning(q("WARNING:"), q("DURING THIS ACTION:"), q("outside")), 0);
    EXPECT_EQ(kvstkit::DisableLogging(), 0);
    EXPECT_EQ(logText(), q("LOGNOTE\tstart\n"
                           "OPEN\t1\tCreateDir\t\"C:\\KV\"\n"
                           "OPEN\t2\tPrivateFile\t\"C:\\KV\\A.DLL\"\n"
                           "NOTE\t2\tcopied new\n"
                           "ERROR\tERROR:\ttwo lines\n"
                           "DURING\tDURING THIS ACTION:\tPrivateFile\t\"C:\\KV\\A.DLL\"\n"
                           "ABORT\t2\tPrivateFile\t\"C:\\KV\\A.DLL\"\n"
                           "COMMIT\t1\tCreateDir\t\"C:\\KV\"\n"
                           "WARNING\tWARNING:\toutside\n"));
}

TEST_F(SetupKit, LogAppendsToTheFileAndReportsMisuseAndWriteFailures) {
    writeFile(c + q("/WINDOWS/ST.LOG"), "earlier\n");
    // Before logging is enabled every call is refused.
    EXPECT_EQ(kvstkit::NewAction(q("CreateDir"), q("x")), kvstkit::kLogNotEnabled);
    EXPECT_EQ(kvstkit::LogNote(q("x")), kvstkit::kLogNotEnabled);
    EXPECT_EQ(kvstkit::DisableLogging(), kvstkit::kLogNotEnabled);
    // A log in a folder that does not exist cannot be enabled.
    EXPECT_EQ(kvstkit::EnableLogging(q("C:\\NOWHERE\\ST.LOG")), kvstkit::kLogWriteFailed);

    // The lower-case path must find the existing ST.LOG; the "earlier" line checked below shows
    // that it was neither emptied nor replaced.
    ASSERT_EQ(kvstkit::EnableLogging(q("c:\\windows\\st.log")), 0);
    EXPECT_EQ(kvstkit::CommitAction(), kvstkit::kNoOpenAction);
    EXPECT_EQ(kvstkit::AddActionNote(q("x")), kvstkit::kNoOpenAction);
    // Refused calls leave no trace in the log.
    EXPECT_EQ(logText(), q("earlier\n"));
    // The file taken away under the log: the next write fails, and the action still closes.
    EXPECT_EQ(kvstkit::NewAction(q("CreateDir"), q("x")), 0);
    QFile::remove(c + q("/WINDOWS/ST.LOG"));
    // Removal alone might not make the write fail, as it could create the file afresh. A folder of
    // that name cannot be opened for writing.
    QDir().mkpath(c + q("/WINDOWS/ST.LOG"));
    EXPECT_EQ(kvstkit::CommitAction(), kvstkit::kLogWriteFailed);
    EXPECT_EQ(kvstkit::fWithinAction(), 0);
}

TEST_F(SetupKit, PlatformTestsFollowTheMachineKind) {
    struct Case {
        const char* family;
        int newShell;
        long platform;
        long ntWithShell;
    };
    // Platform 2 is the 95 family and 1 is NT. The second test needs NT and the new shell
    // together, so a 95 machine gives 0 even with the shell.
    for (const Case& k :
         {Case{"95", 1, 2, 0}, Case{"95", 0, 2, 0}, Case{"NT", 1, 1, 1}, Case{"NT", 0, 1, 0}}) {
        setPlatform(k.family, k.newShell);
        EXPECT_EQ(kvstkit::GetWinPlatform(), k.platform) << k.family << k.newShell;
        EXPECT_EQ(kvstkit::fNTWithShell(), k.ntWithShell) << k.family << k.newShell;
    }
}

TEST_F(SetupKit, SyncShellWaitsAndHandsEachArgumentOverWhole) {
    // The blank and the semicolon are the point of the name: a command interpreter would touch "a"
    // and "b" separately and then run "touch evil" as a second command.
    const QString target = machine.root() + q("/a b;touch evil");
    EXPECT_EQ(kvstkit::SyncShell(q("Z:\\usr\\bin\\touch"), {target}, 1), -1);
    // The program has ended when the call returns, and no command interpreter split the name.
    EXPECT_TRUE(QFileInfo::exists(target));
    // A relative name, because a split-off command would have created it in the current folder.
    EXPECT_FALSE(QFileInfo::exists(q("evil")));
    EXPECT_EQ(kvstkit::SyncShell(q("C:\\NOPROG.EXE"), {}, 1), 0);
    // The path exists but is a folder, so it cannot be started.
    EXPECT_EQ(kvstkit::SyncShell(q("C:\\WINDOWS"), {}, 1), 0);
}

TEST_F(SetupKit, LongPathNameSpellsEachComponentAsOnTheDisk) {
    writeFile(c + q("/Program Files/Kestrova/Data.qdb"), "x");
    QString buffer;
    const QString expected = q("C:\\Program Files\\Kestrova\\Data.qdb");
    // On success the result is the length without the terminating zero, here 34. The call with
    // room for 10 further down counts the zero too and gives 35.
    EXPECT_EQ(kvstkit::GetLongPathName(q("c:\\PROGRAM FILES\\kestrova\\DATA.QDB"), &buffer, 300),
              expected.size());
    EXPECT_EQ(buffer, expected);
    // A backslash at the end is kept and counted.
    EXPECT_EQ(kvstkit::GetLongPathName(q("c:\\program files\\kestrova\\"), &buffer, 300),
              q("C:\\Program Files\\Kestrova\\").size());
    EXPECT_EQ(buffer, q("C:\\Program Files\\Kestrova\\"));
    // Too small a buffer: the length needed; a missing path: 0.
    EXPECT_EQ(kvstkit::GetLongPathName(expected, &buffer, 10), expected.size() + 1);
    EXPECT_EQ(kvstkit::GetLongPathName(q("C:\\Program Files\\Missing"), &buffer, 300), 0);
}

TEST_F(SetupKit, StartMenuFoldersAndShortcutsAreFilesWithTheNewShellOnly) {
    const QString programs = c + q("/WINDOWS/Start Menu/Programs");
    EXPECT_EQ(kvstkit::StartMenuProgramsPath(), q("C:\\WINDOWS\\Start Menu\\Programs\\"));
    // A shortcut needs its folder.
    EXPECT_EQ(kvstkit::fCreateShellLink(q("Kestrova"), q("Kestrova"), q("C:\\KV\\K.exe"), q("")),
              0);
    EXPECT_NE(kvstkit::fCreateShellFolder(q("Kestrova")), 0);
    EXPECT_NE(kvstkit::fCreateShellFolder(q("Kestrova")), 0); // an existing folder is fine
    EXPECT_TRUE(QFileInfo(programs + q("/Kestrova")).isDir());
    EXPECT_NE(kvstkit::fCreateShellLink(q("Kestrova"), q("Help File"), q("C:\\KV\\Kv.hlp"),
                                        q("-x \"y\"")),
              0);
    // Target and arguments are stored as given, inner quotes included. Kv.hlp was never created,
    // so a link does not need an existing target.
    EXPECT_EQ(kvtest::readAll(programs + q("/Kestrova/Help File.lnk")),
              QByteArray("[Shortcut]\nTarget=C:\\KV\\Kv.hlp\nArguments=-x \"y\"\n"));
    // Names Windows refuses, and names that would leave the Start Menu.
    for (const char* bad : {"", "..", "a:b", "..\\..\\x", "C:\\x", "a*"})
        EXPECT_EQ(kvstkit::fCreateShellFolder(q(bad)), 0) << bad;
    // The Kestrova folder exists by now, so the name of the link is what makes these fail.
    for (const char* bad : {"", "a/b", "a\\b", "..", "a?"})
        EXPECT_EQ(kvstkit::fCreateShellLink(q("Kestrova"), q(bad), q("C:\\x"), q("")), 0) << bad;
    // Taking the folder name "C:\x" for a path would have created this.
    EXPECT_FALSE(QFileInfo::exists(c + q("/x")));

    // Without the new shell the same calls are refused, even for the Kestrova folder that is still
    // on the disk.
    setPlatform("NT", 0);
    EXPECT_EQ(kvstkit::fCreateShellFolder(q("Other")), 0);
    EXPECT_EQ(kvstkit::fCreateShellLink(q("Kestrova"), q("Kestrova"), q("C:\\x"), q("")), 0);
    EXPECT_FALSE(QFileInfo::exists(programs + q("/Other")));
}

TEST_F(SetupKit, SelfRegistrationLoadsTheLibraryAndCallsItsEntry) {
    // The library paths are Linux ones, while the call expects a Windows name.
    const auto windowsName = [](const char* linuxPath) {
        return win::machine::toWindowsPath(QString::fromUtf8(linuxPath));
    };
    // The results tell the stages apart: 3 when the library cannot be loaded, whether missing or
    // not a library, 4 when it has no entry, 5 when the entry reports failure.
    EXPECT_EQ(kvstkit::DLLSelfRegister(windowsName(KV_SELFREG_OK)), 0);
    EXPECT_EQ(kvstkit::DLLSelfRegister(windowsName(KV_SELFREG_FAIL)), 5);
    writeFile(c + q("/NOTALIB.DLL"), "plain text");
    EXPECT_EQ(kvstkit::DLLSelfRegister(q("C:\\NOTALIB.DLL")), 3);
    EXPECT_EQ(kvstkit::DLLSelfRegister(q("C:\\MISSING.DLL")), 3);
    // A library without the entry: the C maths library every system has.
    const QString libm = q("/lib/x86_64-linux-gnu/libm.so.6");
    // This path holds for some systems only; elsewhere the check is left out instead of failing.
    if (QFileInfo::exists(libm)) {
        EXPECT_EQ(kvstkit::DLLSelfRegister(win::machine::toWindowsPath(libm)), 4);
    }
}

TEST_F(SetupKit, DriveFiguresComeFromTheCurrentDriveAs64BitValues) {
    // A 32-bit signed result would overflow at 2 GB of free space.
    static_assert(std::is_same_v<decltype(kvstkit::DISKSPACEFREE()), std::int64_t>);
    // Neither call takes a drive, so the current one has to be set first.
    ASSERT_TRUE(win::machine::setCurrentDrive(QLatin1Char('C')));
    const std::int64_t unit = kvstkit::AllocUnit();
    EXPECT_GT(unit, 0);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, but 6144 & 6143 is
    // 4096.
    EXPECT_EQ(unit & (unit - 1), 0); // a power of two
    EXPECT_GE(kvstkit::DISKSPACEFREE(), 0);
    // A drive whose folder has gone away: the failure mark.
    QDir().mkpath(machine.root() + q("/d"));
    writeFile(machine.root() + q("/drives.ini"),
              ("[Drives]\nD=" + machine.root() + q("/d,removable\n")).toUtf8());
    ASSERT_TRUE(win::machine::setCurrentDrive(QLatin1Char('D')));
    // The folder goes only after D has become current, since the switch itself is expected to
    // succeed.
    QDir(machine.root() + q("/d")).removeRecursively();
    EXPECT_EQ(kvstkit::AllocUnit(), -1);
    EXPECT_EQ(kvstkit::DISKSPACEFREE(), -1);
    // Leaves no drive current whose folder is gone.
    win::machine::setCurrentDrive(QLatin1Char('C'));
}

} // namespace
