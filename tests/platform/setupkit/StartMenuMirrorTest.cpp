// Shortcuts to programs in the machine's Start Menu become entries of the desktop's
// application menu, which real desktop tools accept and start, and go with their shortcuts.
#include "platform/setupkit/StartMenuMirror.h"
#include "platform/machine/Machine.h"
#include "platform/setupkit/SetupKit.h"
#include "tests/support/DesktopTools.h"
#include "tests/support/Printers.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using kvtest::q;
using kvtest::readAll;

namespace {

namespace startmenu = win::startmenu;

// A program that writes down the machine folder it was given and each of its arguments.
const QByteArray Recorder = "#!/bin/sh\n"
                            "{ printf 'KV_MACHINE=%s\\n' \"$KV_MACHINE\"\n"
                            "  for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$0.out\"\n";

class StartMenuMirror : public kvtest::MachineTest {
protected:
    void SetUp() override {
        program(app() + q("/Kestrova"));
        program(app() + q("/KVRemind"));
        writeFile(app() + q("/kv.hlp"), "help");
        ASSERT_NE(kvstkit::fCreateShellFolder(q("Kestrova")), 0);
    }
    static void writeFile(const QString& path, const QByteArray& data) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static void program(const QString& path) {
        writeFile(path, Recorder);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    QString app() const { return win::machine::toLinuxPath(q("C:\\Program Files\\Kestrova")); }
    QString data() const { return machine.root() + q("/data"); }
    QStringList entries() const {
        return QDir(startmenu::applicationsFolder()).entryList(QDir::Files, QDir::Name);
    }
    QStringList icons() const {
        return QDir(startmenu::iconsFolder()).entryList(QDir::Files, QDir::Name);
    }
    static long link(const char* caption, const char* program, const char* arguments = "") {
        return kvstkit::fCreateShellLink(q("Kestrova"), q(caption), q(program), q(arguments));
    }
    static QString id(const QString& entry) { return QFileInfo(entry).completeBaseName(); }
};

TEST_F(StartMenuMirror, ShortcutsToProgramsBecomeMenuEntriesTheDesktopAccepts) {
    EXPECT_EQ(startmenu::applicationsFolder(), data() + q("/applications"));
    EXPECT_EQ(startmenu::iconsFolder(), data() + q("/icons/hicolor/scalable/apps"));
    ASSERT_NE(link("Kestrova", "C:\\Program Files\\Kestrova\\Kestrova.exe"), 0);
    ASSERT_NE(link("Help File", "C:\\Program Files\\Kestrova\\Kv.hlp"), 0);
    ASSERT_NE(link("KV Reminder", "C:\\Program Files\\Kestrova\\KVRemind.exe"), 0);

    const QString organizer = startmenu::entryPath(q("Kestrova"), q("Kestrova"));
    const QString reminder = startmenu::entryPath(q("Kestrova"), q("KV Reminder"));
    // The help file is a document: no entry.
    EXPECT_EQ(entries(),
              (QStringList{QFileInfo(organizer).fileName(), QFileInfo(reminder).fileName()}));
    EXPECT_TRUE(id(organizer).endsWith(q("-kestrova-kestrova"))) << organizer.toStdString();
    EXPECT_TRUE(id(reminder).endsWith(q("-kestrova-kv_reminder"))) << reminder.toStdString();

    // This machine folder is not the default one, so the launcher names it.
    const QString exe = app() + q("/Kestrova");
    EXPECT_EQ(QString::fromUtf8(readAll(organizer)),
              q("[Desktop Entry]\nType=Application\nName=Kestrova\n") + q("Exec=env KV_MACHINE=") +
                  machine.root() + q(" \"") + exe + q("\"\n") + q("TryExec=") + exe + q("\nIcon=") +
                  id(organizer) + q("\nCategories=Education;Office;\nX-Kestrova-Machine=") +
                  machine.root() + q("\n"));
    // Each program's own icon, by the entry's name.
    EXPECT_EQ(icons(), (QStringList{id(organizer) + q(".svg"), id(reminder) + q(".svg")}));
    EXPECT_EQ(readAll(startmenu::iconsFolder() + q("/") + id(organizer) + q(".svg")),
              readAll(q(KV_IMAGES "/kvicon.svg")));
    EXPECT_EQ(readAll(startmenu::iconsFolder() + q("/") + id(reminder) + q(".svg")),
              readAll(q(KV_IMAGES "/kvremind.svg")));
    for (const QString& entry : {organizer, reminder})
        EXPECT_EQ(kvtest::entryProblems(entry), QString()) << entry.toStdString();
}

// The Exec line as a launcher reads it: the program, its arguments as Windows splits them,
// and the machine folder unless it is the default one, whatever characters they hold.
TEST_F(StartMenuMirror, TheLauncherStartsTheProgramWithItsArgumentsInItsMachine) {
    struct Case {
        QString folder;
        const char* arguments;
        QByteArray recorded;
    } cases[] = {
        {machine.root() + q("/odd $machine `x` 100% \\ 'q'"), "\"a b\" 100% $HOME c:\\x\\y \"\"",
         "KV_MACHINE=" + machine.root().toUtf8() +
             "/odd $machine `x` 100% \\ 'q'\n[a b]\n[100%]\n[$HOME]\n[c:\\x\\y]\n[]\n"},
        // Line breaks and tabs take the file's own escapes.
        {machine.root() + q("/tab\there\nnext"), "x",
         "KV_MACHINE=" + machine.root().toUtf8() + "/tab\there\nnext\n[x]\n"},
        // The default machine folder: a program finds it without being told.
        {data() + q("/kestrova"), "-n", "KV_MACHINE=\n[-n]\n"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.folder.toStdString());
        win::machine::setRoot(t.folder);
        const QString rec = win::machine::toLinuxPath(q("C:\\Tools\\Rec"));
        program(rec);
        ASSERT_NE(kvstkit::fCreateShellFolder(q("Tools")), 0);
        ASSERT_NE(kvstkit::fCreateShellLink(q("Tools"), q("Rec"), q("C:\\Tools\\Rec.exe"),
                                            q(t.arguments)),
                  0);
        const QString entry = startmenu::entryPath(q("Tools"), q("Rec"));
        EXPECT_EQ(kvtest::entryProblems(entry), QString());
        EXPECT_EQ(readAll(entry).contains("Exec=env "), t.folder != data() + q("/kestrova"));
        ASSERT_EQ(kvtest::launchEntry(entry, kvtest::desktopEnvironment()), QString());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return readAll(rec + q(".out")).endsWith('\n'); }, 30000));
        EXPECT_EQ(QString::fromUtf8(readAll(rec + q(".out"))), QString::fromUtf8(t.recorded));
    }
}

TEST_F(StartMenuMirror, EntriesGoWithTheirShortcutsAndAnotherProgramsStayAsTheyAre) {
    // Another program's entry under the very name ours would take, and one of its own.
    const QString taken = startmenu::entryPath(q("Kestrova"), q("KV Reminder"));
    const QByteArray foreign = "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
    writeFile(taken, foreign);
    writeFile(startmenu::applicationsFolder() + q("/other.desktop"), foreign);
    ASSERT_NE(link("Kestrova", "C:\\Program Files\\Kestrova\\Kestrova.exe"), 0);
    ASSERT_NE(link("KV Reminder", "C:\\Program Files\\Kestrova\\KVRemind.exe"), 0);
    const QString organizer = startmenu::entryPath(q("Kestrova"), q("Kestrova"));
    EXPECT_TRUE(QFileInfo::exists(organizer));
    EXPECT_EQ(readAll(taken), foreign);
    EXPECT_EQ(icons(), QStringList{id(organizer) + q(".svg")});

    // The shortcuts go (as the uninstaller or the removal program takes them): so do ours.
    const QString group =
        win::machine::toLinuxPath(kvstkit::StartMenuProgramsPath() + q("Kestrova"));
    ASSERT_TRUE(QDir(group).removeRecursively());
    startmenu::sync();
    EXPECT_EQ(entries(), (QStringList{QFileInfo(taken).fileName(), q("other.desktop")}));
    EXPECT_EQ(readAll(taken), foreign);
    EXPECT_TRUE(icons().isEmpty());

    // One entry taken away by name, while its shortcut is about to go.
    ASSERT_NE(kvstkit::fCreateShellFolder(q("Kestrova")), 0);
    ASSERT_NE(link("Kestrova", "C:\\Program Files\\Kestrova\\Kestrova.exe"), 0);
    startmenu::removeEntry(q("Kestrova"), q("kestrova"));
    startmenu::removeEntry(q("Kestrova"), q("KV Reminder"));
    EXPECT_FALSE(QFileInfo::exists(organizer));
    EXPECT_TRUE(icons().isEmpty());
    EXPECT_EQ(readAll(taken), foreign);

    // A desktop folder that cannot be written leaves the shortcut made all the same.
    QDir(startmenu::applicationsFolder()).removeRecursively();
    writeFile(startmenu::applicationsFolder(), "a file in the way");
    EXPECT_NE(link("Kestrova", "C:\\Program Files\\Kestrova\\Kestrova.exe"), 0);
}

TEST_F(StartMenuMirror, TwoMachineFoldersKeepTheirOwnEntries) {
    ASSERT_NE(link("Kestrova", "C:\\Program Files\\Kestrova\\Kestrova.exe"), 0);
    const QString first = startmenu::entryPath(q("Kestrova"), q("Kestrova"));
    const QByteArray firstText = readAll(first);

    const QString second = machine.root() + q("/second");
    win::machine::setRoot(second);
    program(app() + q("/Kestrova"));
    ASSERT_NE(kvstkit::fCreateShellFolder(q("Kestrova")), 0);
    ASSERT_NE(link("Kestrova", "C:\\Program Files\\Kestrova\\Kestrova.exe"), 0);
    const QString other = startmenu::entryPath(q("Kestrova"), q("Kestrova"));
    EXPECT_NE(other, first);
    EXPECT_TRUE(readAll(other).contains("\nX-Kestrova-Machine=" + second.toUtf8() + "\n"));
    EXPECT_EQ(readAll(first), firstText);

    // The second machine's shortcut goes: the first machine's entry stays.
    ASSERT_TRUE(
        QDir(win::machine::toLinuxPath(kvstkit::StartMenuProgramsPath())).removeRecursively());
    startmenu::sync();
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(readAll(first), firstText);
    EXPECT_EQ(entries(), QStringList{QFileInfo(first).fileName()});
}

} // namespace
