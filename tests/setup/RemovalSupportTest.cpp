/*
 * Checks what setup leaves behind so that the application can be removed later.
 * InstallRemovalSupport picks a free name with FinalLogName, copies the log beside the
 * application, goes on logging there and writes the uninstall entry. On success the old log is
 * deleted; on failure the copy is deleted and RemovalLog names the old log again. Without the new
 * shell an item in the program group takes the place of the registry entry, so that case depends
 * on ProgramGroupMade.
 */
#include "setup/RemovalSupport.h"
#include "common/SharedHelpers.h"
#include "platform/forms/MsgBox.h"
#include "setup/SetupRegistry.h"
#include "tests/setup/SetupFixture.h"

using kvtest::q;
using namespace kvsetup;

namespace {

class RemovalSupport : public kvtest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        QDir().mkpath(c + q("/KV"));
        // One line of earlier logging, by which a test can tell that the copy kept what was there
        // before.
        writeFile(c + q("/SETUP/ST.LOG"), "OPEN\t1\tCreateDir\t\"C:\\KV\"\n");
        RemovalLog = q("C:\\SETUP\\ST.LOG");
        RemovalProgram = q("C:\\SETUP\\REMOVE.EXE");
        CurrentGroupName = q("Kestrova");
        ProgramGroupMade = true;
    }
    // Gives one marker text for a missing key and another for a missing value, so that a value
    // left out on purpose can be told from an entry never written.
    QString entryValue(const char* name) {
        win::HKEY key = 0;
        if (win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                             WinCurrentVersionPath() + q("\\Uninstall\\Kestrova"), &key) != 0)
            return q("<no key>");
        QString text = q("<no value>");
        common::QueryTextValue(key, q(name), text);
        win::RegCloseKey(key);
        return common::CutAtNul(text);
    }
};

TEST_F(RemovalSupport, TheLogTakesTheFirstFreeName) {
    EXPECT_EQ(FinalLogName(), q("C:\\KV\\Kestrova.LOG"));
    // An empty file takes the name as well: what counts is that it exists. After .LOG come the
    // numbers from .000 upwards.
    writeFile(c + q("/KV/Kestrova.LOG"), "");
    EXPECT_EQ(FinalLogName(), q("C:\\KV\\Kestrova.000"));
    writeFile(c + q("/KV/Kestrova.000"), "");
    writeFile(c + q("/KV/Kestrova.001"), "");
    EXPECT_EQ(FinalLogName(), q("C:\\KV\\Kestrova.002"));
}

TEST_F(RemovalSupport, TheLogMovesBesideTheApplicationAndTheEntryIsWritten) {
    InstallRemovalSupport();
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(RemovalLog, q("C:\\KV\\Kestrova.LOG"));
    EXPECT_FALSE(QFileInfo::exists(c + q("/SETUP/ST.LOG")));
    // Logging stays on and now goes to the moved file, which is why the lines about the entry
    // follow the old line there.
    EXPECT_TRUE(LoggingEnabled());
    const QString log = QString::fromUtf8(kvtest::readAll(c + q("/KV/Kestrova.LOG")));
    // What came before stays, and the entry's keys and values are logged for the removal.
    EXPECT_TRUE(log.startsWith(q("OPEN\t1\tCreateDir\t\"C:\\KV\"\n")));
    EXPECT_TRUE(log.contains(q("COMMIT\t1\tRegKey\t\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\"
                               "Windows\\CurrentVersion\\Uninstall\", \"Kestrova\"\n")));
    // The three values are DisplayName, UninstallString and ShellGroup.
    EXPECT_EQ(log.count(q("COMMIT\t1\tRegValue")), 3);
    EXPECT_EQ(entryValue("DisplayName"), q("Kestrova 2.0"));
    EXPECT_EQ(entryValue("UninstallString"), q("C:\\KV\\kvuninst.exe Kestrova"));
    EXPECT_EQ(entryValue("ShellGroup"), q("Kestrova"));
}

TEST_F(RemovalSupport, AReinstallationRewritesTheEntryAndABlankPathIsQuoted) {
    ASSERT_TRUE(WriteUninstallEntry(RemovalProgram, q("C:\\KV\\Kestrova.LOG")));
    // The new folder has a blank in it and no closing backslash; the call adds the backslash to
    // DestDir itself.
    DestDir = q("C:\\Program Files\\Kestrova");
    CurrentGroupName.clear();
    ASSERT_TRUE(WriteUninstallEntry(RemovalProgram, q("C:\\KV\\Kestrova.LOG")));
    EXPECT_EQ(DestDir, q("C:\\Program Files\\Kestrova\\"));
    // The quotes enclose the program alone, so that the blank does not split its path and Kestrova
    // stays a separate argument.
    EXPECT_EQ(entryValue("UninstallString"),
              q("\"C:\\Program Files\\Kestrova\\kvuninst.exe\" Kestrova"));
    EXPECT_EQ(entryValue("ShellGroup"), q("Kestrova")); // the earlier value is left as it was
    // Empties the registry, so a ShellGroup value found afterwards could not come from the first
    // installation.
    writeFile(machine.root() + q("/system.reg"), "REGEDIT4\n");
    ASSERT_TRUE(WriteUninstallEntry(RemovalProgram, q("C:\\KV\\Kestrova.LOG")));
    EXPECT_EQ(entryValue("ShellGroup"), q("<no value>")); // without a group none is written
}

TEST_F(RemovalSupport, ALogThatCannotBeCopiedEndsTheSetup) {
    // Without its source the copy fails, and no half-made log may be left in the application
    // folder.
    QFile::remove(c + q("/SETUP/ST.LOG"));
    InstallRemovalSupport();
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(
        machine.boxes[0].prompt,
        q("An error occurred trying to copy 'C:\\SETUP\\ST.LOG' to the application directory"));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/Kestrova.LOG")));
}

TEST_F(RemovalSupport, WithoutTheNewShellTheRemoveItemGoesIntoTheGroup) {
    writeFile(machine.root() + q("/machine.ini"), "[Platform]\nFamily=NT\nNewShell=0\n");
    startLog();
    EXPECT_TRUE(WriteUninstallEntry(RemovalProgram, q("x")));
    EXPECT_TRUE(logText().contains(q("OPEN\t1\tProgManItem\t\"Kestrova\", \"Remove Kestrova\"\n")));
    // Without a group the item has nowhere to go, so the call reports the error, asks for
    // ExitFailure and gives false.
    ProgramGroupMade = false;
    EXPECT_FALSE(WriteUninstallEntry(RemovalProgram, q("x")));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(508, {q("|1"), q("C:\\SETUP\\REMOVE.EXE")}));
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
}

} // namespace

namespace {

TEST_F(RemovalSupport, AFailedEntryGoesBackToTheOriginalLogAndDeletesOnlyItsCopy) {
    writeFile(machine.root() + q("/machine.ini"), "[Platform]\nFamily=NT\nNewShell=0\n");
    ProgramGroupMade = false;
    // The first name is taken by an earlier installation, so the copy made in this run is
    // Kestrova.000.
    writeFile(c + q("/KV/Kestrova.LOG"), "earlier installation");
    startLog();
    // Names the log that startLog() writes, so that logText() can show what is logged after the
    // return to it.
    RemovalLog = q("C:\\WINDOWS\\ST.LOG");
    InstallRemovalSupport();
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, LoadResText(508, {q("|1"), q("C:\\SETUP\\REMOVE.EXE")}));
    // The copy this run made is gone, the earlier installation's log stays, and the message
    // went into the log the removal program reads.
    EXPECT_FALSE(QFileInfo::exists(c + q("/KV/Kestrova.000")));
    EXPECT_EQ(kvtest::readAll(c + q("/KV/Kestrova.LOG")), QByteArray("earlier installation"));
    EXPECT_EQ(RemovalLog, q("C:\\WINDOWS\\ST.LOG"));
    // The message has to be logged after the switch back; written to the copy, it would be deleted
    // along with it.
    EXPECT_TRUE(logText().contains(q("Setup customization error")));
}

TEST_F(RemovalSupport, NoFreeLogNameLeavesEveryEarlierLog) {
    writeFile(c + q("/KV/Kestrova.LOG"), "");
    // Takes all 1000 numbered names, padded to three digits, so that 7 becomes .007.
    for (int n = 0; n <= 999; ++n)
        writeFile(c + q("/KV/Kestrova.%1").arg(n, 3, 10, QLatin1Char('0')), "old");
    InstallRemovalSupport();
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    // The last name tried is the one most at risk of being overwritten when the search runs out,
    // so its content is checked.
    EXPECT_EQ(kvtest::readAll(c + q("/KV/Kestrova.999")), QByteArray("old"));
}

} // namespace
