// Values of HKEY_LOCAL_MACHINE's Run key become autostart entries, so the reminder really
// starts at log-on.
#include "platform/registry/RunMirror.h"
#include "platform/machine/Machine.h"
#include "platform/registry/DesktopEntry.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace win;
using kvtest::MachineTest;

namespace {

using kvtest::q;

// Each test starts with a program the Run commands can name and an open Run key. Tests then change
// the key through the registry and look at the autostart files that follow from it.
class RunMirrorTest : public MachineTest {
protected:
    void SetUp() override {
        // The file has no ".exe", yet the commands below name KVRemind.exe and must lead to it. It
        // is made executable, as a program to be started has to be.
        QFile program(machine.programFolderLinux() + q("/KVRemind"));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE,
                                q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"), &run),
                  0);
    }
    void TearDown() override { RegCloseKey(run); }

    // The size passed on includes the closing zero, as REG_SZ data does.
    long set(HKEY key, const char* name, const QString& value) {
        const QByteArray data = value.toUtf8() + '\0';
        return RegSetValueExA(key, q(name), REG_SZ, data, static_cast<unsigned long>(data.size()));
    }
    QString entry(const char* name) const { return runmirror::entryPath(q(name)); }
    // Gives what follows the first "Exec=" (5 characters). An entry that cannot be opened gives an
    // empty array, while one without such a line gives a text of its own, so the two failures look
    // different in a test's output.
    QByteArray execOf(const char* name) const {
        QFile f(entry(name));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("Exec="))
                return line.mid(5);
        }
        return QByteArray("(no Exec line)");
    }
    QByteArray reminder() const { return (machine.programFolderLinux() + q("/KVRemind")).toUtf8(); }
    // A test machine is never the one a program finds without KV_MACHINE.
    QByteArray inMachine() const { return "env KV_MACHINE=" + machine.root().toUtf8() + ' '; }

    HKEY run = 0;
};

TEST_F(RunMirrorTest, ARunValueBecomesAnAutostartEntryAndBlankRemovesIt) {
    // An ASSERT, so the test stops before it writes any entry if the autostart folder is not the
    // one inside the test machine.
    ASSERT_EQ(machine::autostartFolder(), machine.root() + q("/config/autostart"));
    ASSERT_EQ(set(run, "KVRemind", q("\"C:\\Program Files\\Kestrova\\KVRemind.exe\"")), 0);
    EXPECT_EQ(execOf("KVRemind"), inMachine() + "\"" + reminder() + "\"");
    QFile f(entry("KVRemind"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nName=KVRemind\n")) << text.constData();

    // The value is set anew on each turn; without that, the second blank would find no entry left
    // to remove and would prove nothing.
    for (const char* blank : {" ", ""}) {
        ASSERT_EQ(set(run, "KVRemind", q("C:\\Program Files\\Kestrova\\KVRemind.exe")), 0);
        ASSERT_TRUE(QFile::exists(entry("KVRemind")));
        ASSERT_EQ(set(run, "KVRemind", q(blank)), 0);
        EXPECT_FALSE(QFile::exists(entry("KVRemind"))) << '"' << blank << '"';
    }
}

TEST_F(RunMirrorTest, DeletingTheValueOrAKeyAboveItRemovesTheEntry) {
    ASSERT_EQ(set(run, "KVRemind", q("C:\\Program Files\\Kestrova\\KVRemind.exe")), 0);
    // The name is given in lower case on purpose: value names ignore case, and the entry written
    // under "KVRemind" must still be found.
    ASSERT_EQ(RegDeleteValueA(run, q("kvremind")), 0);
    EXPECT_FALSE(QFile::exists(entry("KVRemind")));

    ASSERT_EQ(set(run, "KVRemind", q("C:\\Program Files\\Kestrova\\KVRemind.exe")), 0);
    // Deletes the parent of Run, so the value goes with the whole subtree and is never named in
    // the call. The mirror has to notice that too.
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion")),
              0);
    EXPECT_FALSE(QFile::exists(entry("KVRemind")));
}

TEST_F(RunMirrorTest, CommandLinesBecomeExecLines) {
    // A percent sign begins a field code in an Exec line, so "100%" becomes "100%%". A dollar sign
    // inside quotes needs a backslash, and the entry's string rules double that backslash, so
    // "$HOME" is written with two. Drive Z: stands for the Linux root, and a command on the
    // unknown drive Q: gives an empty line.
    struct Case {
        const char* command;
        QByteArray exec;
    } cases[] = {
        // Unquoted with blanks: the words that name an existing program, as Windows reads it.
        {"C:\\Program Files\\Kestrova\\KVRemind.exe /auto",
         inMachine() + "\"" + reminder() + "\" /auto"},
        {"\"c:\\program files\\kestrova\\kvremind.exe\" 100% \"$HOME\"",
         inMachine() + "\"" + reminder() + "\" 100%% \"\\\\$HOME\""},
        {"Z:\\usr\\bin\\env", inMachine() + "/usr/bin/env"},
        {"Q:\\nowhere.exe", ""},
    };
    // Calls the conversion directly, so these cases write neither a registry value nor an entry.
    for (const Case& c : cases)
        EXPECT_EQ(runmirror::execLine(q(c.command)).toUtf8(), c.exec) << c.command;
}

TEST_F(RunMirrorTest, OnlyHklmRunIsMirroredAndOtherProgramsEntriesStay) {
    HKEY userRun = 0;
    // Same path and value as in the other tests, only under the user's root, so the root alone
    // decides that no entry appears.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER,
                            q("Software\\Microsoft\\Windows\\CurrentVersion\\Run"), &userRun),
              0);
    ASSERT_EQ(set(userRun, "KVRemind", q("C:\\Program Files\\Kestrova\\KVRemind.exe")), 0);
    EXPECT_FALSE(QFile::exists(entry("KVRemind")));
    RegCloseKey(userRun);

    // No value has been mirrored yet in this test, so the folder is made here before a file is put
    // in it.
    QDir().mkpath(machine.root() + q("/config/autostart"));
    QFile foreign(entry("Backup"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("[Desktop Entry]\nType=Application\nExec=/usr/bin/backup\n");
    // Closed first, so that the other program's entry is complete on disk when the mirror meets
    // it.
    foreign.close();
    // The name clash does not fail the registry call: the value is stored, and only the entry is
    // left as the other program wrote it.
    ASSERT_EQ(set(run, "Backup", q("C:\\Program Files\\Kestrova\\KVRemind.exe")), 0);
    EXPECT_EQ(execOf("Backup"), "/usr/bin/backup");
    // Deleting the value must not take the file along, since the entry under that name was not
    // made by the mirror.
    ASSERT_EQ(RegDeleteValueA(run, q("Backup")), 0);
    EXPECT_TRUE(QFile::exists(entry("Backup")));
}

TEST_F(RunMirrorTest, AnImportedRunValueIsMirrored) {
    const QString file = machine.root() + q("/run.reg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A .reg file doubles each backslash within a value and the C++ literal doubles it again,
    // hence four here for one in the command.
    f.write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run]\n"
            "\"KVRemind\"=\"C:\\\\Program Files\\\\Kestrova\\\\KVRemind.exe\"\n");
    // The importer opens the file by its name, so the buffered text has to be written out before.
    f.close();
    ASSERT_TRUE(importRegFile(file));
    EXPECT_EQ(execOf("KVRemind"), inMachine() + "\"" + reminder() + "\"");
}

} // namespace

namespace {

// The desktop has one autostart folder for every machine folder on it: the machine a program
// finds without KV_MACHINE keeps the plain name, any other has its own name and starts its
// program in itself.
TEST_F(RunMirrorTest, EachMachineFolderHasItsOwnEntryStartingItsProgramInIt) {
    // The program is named by a Linux path on drive Z: and lies outside both machine folders, so
    // the two Exec lines differ only in the KV_MACHINE part.
    const QString command = q("\"Z:\\opt\\kv\\KVRemind\"");
    const QString other = machine.root() + q("/other");
    struct Case {
        const char* rule;
        QString root;
        QString file; // under the autostart folder
        QString exec;
    } cases[] = {
        {"the standard machine", machine::standardRoot(), q("KVRemind.desktop"),
         q("/opt/kv/KVRemind")},
        {"another machine", other, desktopentry::machineTag(other) + q("KVRemind.desktop"),
         q("env KV_MACHINE=") + other + q(" /opt/kv/KVRemind")},
    };
    for (const Case& c : cases) {
        // The root must be set before the key is opened and the paths are asked for: both the hive
        // written to and the entry's file name follow from the current machine.
        machine::setRoot(c.root);
        ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, runmirror::runKeyPath(), &run), 0);
        ASSERT_EQ(set(run, "KVRemind", command), 0) << c.rule;
        // The standard machine gives "KVRemind.desktop", the other one the same name with its tag
        // in front, so both files can lie side by side in the folder.
        EXPECT_EQ(entry("KVRemind"), machine::autostartFolder() + QLatin1Char('/') + c.file)
            << c.rule;
        EXPECT_EQ(QString::fromUtf8(execOf("KVRemind")), c.exec) << c.rule;
        RegCloseKey(run);
    }
    // Taking it off in one machine leaves the other's.
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, runmirror::runKeyPath(), &run), 0);
    // The loop ended on the other machine, so this deletes that one's value. Its tagged entry
    // goes, and the plain one of the standard machine has to stay.
    ASSERT_EQ(RegDeleteValueA(run, q("KVRemind")), 0);
    EXPECT_FALSE(QFile::exists(entry("KVRemind")));
    EXPECT_TRUE(QFile::exists(machine::autostartFolder() + q("/KVRemind.desktop")));
}

} // namespace
