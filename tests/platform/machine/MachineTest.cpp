#include "platform/machine/Machine.h"
#include "tests/support/TestMachine.h"

#include <gtest/gtest.h>
#include <optional>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace m = win::machine;
using kvtest::MachineTest;

namespace {

using kvtest::q;

// Creates missing parent folders and replaces the content of an existing file. Permissions in
// extra are added to those the file got on creation. A failed open ends this helper only: the test
// is marked failed but its caller goes on.
void writeFile(const QString& path, const QByteArray& data = "x",
               QFileDevice::Permissions extra = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    f.close();
    if (extra)
        f.setPermissions(f.permissions() | extra);
}

class MachinePaths : public kvtest::MachineTest {
protected:
    void SetUp() override {
        c = machine.root() + q("/drive_c");
        writeFile(c + q("/Program Files/Kestrova/qdb.dbf"));
        writeFile(c + q("/Program Files/Kestrova/KVRemind"), "#!/bin/sh\n", QFileDevice::ExeOwner);
        writeFile(c + q("/Program Files/Kestrova/notes"));
        writeFile(c + q("/Both/Data"));
        writeFile(c + q("/Both/data"));
        writeFile(c + q("/Both/Setup.exe"));
        writeFile(c + q("/Both/Setup"), "#!/bin/sh\n", QFileDevice::ExeOwner);
        writeFile(c + q("/Données/Fiche.txt"));
    }
    QString c;
};

TEST_F(MachinePaths, WindowsNamesReachLinuxEntries) {
    struct Case {
        const char* windows;
        const char* onLinux; // relative to drive_c unless it starts with '/'
    } cases[] = {
        {"C:\\", ""},
        {"c:", ""},
        {"C:\\Program Files\\Kestrova\\", "/Program Files/Kestrova"},
        {"c:/PROGRAM FILES/kestrova/QDB.DBF", "/Program Files/Kestrova/qdb.dbf"},
        {"C:\\Program Files\\Kestrova\\..\\.\\Kestrova\\qdb.dbf",
         "/Program Files/Kestrova/qdb.dbf"},
        {"C:\\..\\..\\Program Files", "/Program Files"},
        {"C:\\program files\\New Folder\\Sub\\File.TXT", "/Program Files/New Folder/Sub/File.TXT"},
        // The .exe rule: a missing program name reaches the Linux program, nothing else.
        {"C:\\Program Files\\Kestrova\\kvremind.EXE", "/Program Files/Kestrova/KVRemind"},
        {"C:\\Program Files\\Kestrova\\notes.exe", "/Program Files/Kestrova/notes.exe"},
        {"C:\\Both\\setup.exe", "/Both/Setup.exe"},
        // An exact match wins; two entries that differ only by case leave the name as written.
        {"C:\\Both\\data", "/Both/data"},
        {"C:\\Both\\DATA", "/Both/DATA"},
        {"\\Program Files", "/Program Files"},
        // Below a folder found without regard to case the names are looked for again.
        {"C:\\PROGRAM FILES\\Kestrova\\notes", "/Program Files/Kestrova/notes"},
        {"C:\\Program Files\\KESTROVA\\KVREMIND.exe", "/Program Files/Kestrova/KVRemind"},
        {"C:\\Program Files\\Kestrova\\notes\\below.txt",
         "/Program Files/Kestrova/notes/below.txt"},
        // Runs of separators are one; names of dots other than "." and ".." are names.
        {"C:\\\\Program Files\\\\\\Kestrova//qdb.dbf\\", "/Program Files/Kestrova/qdb.dbf"},
        {"C:/Program Files//Kestrova/", "/Program Files/Kestrova"},
        {"C:/\\Program Files\\Kestrova", "/Program Files/Kestrova"},
        // Names beyond ASCII, found without regard to case as well.
        {"C:\\DONNÉES\\fiche.TXT", "/Données/Fiche.txt"},
        {"C:\\Données\\Fiche.txt", "/Données/Fiche.txt"},
        {"C:\\Program Files\\Kestrova\\...", "/Program Files/Kestrova/..."},
        {"C:\\Program Files\\.Kestrova\\..\\Kestrova\\.qdb", "/Program Files/Kestrova/.qdb"},
    };
    for (const Case& k : cases) {
        const QString expected = c + q(k.onLinux);
        EXPECT_EQ(m::toLinuxPath(q(k.windows)), expected) << k.windows;
    }
    EXPECT_EQ(m::toLinuxPath(q("Z:\\")), q("/"));
    EXPECT_EQ(m::toLinuxPath(q("Z:\\\\tmp//")), q("/tmp"));
    EXPECT_EQ(m::toLinuxPath(q("z:\\usr\\BIN")),
              QFileInfo::exists(q("/usr/bin")) ? q("/usr/bin") : q("/usr/BIN"));
    EXPECT_EQ(m::toLinuxPath(q("Q:\\x.txt")), QString());
    EXPECT_EQ(m::toLinuxPath(q("\\\\server\\share\\x")), QString());
}

// The same Windows name is asked four times while the folder changes: with no match it stays as
// written, with readme.txt alone it takes that spelling, with README.TXT added the exact name
// wins, and with both removed it is as written again.
TEST_F(MachinePaths, AnswersFollowTheFolderAsItIsNow) {
    const QString windows = q("C:\\Program Files\\Kestrova\\README.TXT");
    EXPECT_EQ(m::toLinuxPath(windows), c + q("/Program Files/Kestrova/README.TXT"));
    writeFile(c + q("/Program Files/Kestrova/readme.txt"));
    EXPECT_EQ(m::toLinuxPath(windows), c + q("/Program Files/Kestrova/readme.txt"));
    writeFile(c + q("/Program Files/Kestrova/README.TXT"));
    EXPECT_EQ(m::toLinuxPath(windows), c + q("/Program Files/Kestrova/README.TXT"));
    QFile::remove(c + q("/Program Files/Kestrova/README.TXT"));
    QFile::remove(c + q("/Program Files/Kestrova/readme.txt"));
    EXPECT_EQ(m::toLinuxPath(windows), c + q("/Program Files/Kestrova/README.TXT"));
}

// Within a copy pass names are looked for in folders read earlier; whatever another program
// does to a folder afterwards must show in the next answer.
TEST_F(MachinePaths, FoldersReadEarlierFollowChangesMadeByOtherPrograms) {
    const m::FolderIndexPass pass;
    const QString dir = c + q("/Setup Target");
    QDir().mkpath(dir);
    const QString windows = q("C:\\Setup Target\\MAIN.DLL");
    const auto shell = [](const QString& script) {
        ASSERT_EQ(QProcess::execute(q("/bin/sh"), {q("-c"), script}), 0) << script.toStdString();
    };
    const auto quoted = [](const QString& path) { return q("'") + path + q("'"); };
    EXPECT_FALSE(m::inspect(windows).exists); // the folder is read and kept
    struct Step {
        QString script;
        QString expected; // Linux name the Windows name reaches
        bool exists;
    } steps[] = {
        {q("touch ") + quoted(dir + q("/main.dll")), dir + q("/main.dll"), true},
        {q("mv ") + quoted(dir + q("/main.dll")) + q(" ") + quoted(dir + q("/Main.Dll")),
         dir + q("/Main.Dll"), true},
        // A second spelling: the name no longer finds one entry.
        {q("touch ") + quoted(dir + q("/MAIN.dll")), dir + q("/MAIN.DLL"), false},
        {q("rm ") + quoted(dir + q("/Main.Dll")), dir + q("/MAIN.dll"), true},
        {q("rm ") + quoted(dir + q("/MAIN.dll")), dir + q("/MAIN.DLL"), false},
        // The folder moved away and another put in its place.
        {q("touch ") + quoted(dir + q("/main.dll")) + q(" && mv ") + quoted(dir) + q(" ") +
             quoted(dir + q(" Old")) + q(" && mkdir ") + quoted(dir) + q(" && touch ") +
             quoted(dir + q("/Main.DLL")),
         dir + q("/Main.DLL"), true},
        {q("rm -r ") + quoted(dir) + q(" && mkdir ") + quoted(dir), dir + q("/MAIN.DLL"), false},
    };
    for (const Step& step : steps) {
        shell(step.script);
        const m::PathFacts facts = m::inspect(windows);
        EXPECT_EQ(facts.onLinux, step.expected) << step.script.toStdString();
        EXPECT_EQ(facts.exists, step.exists) << step.script.toStdString();
        EXPECT_EQ(m::toLinuxPath(windows), step.expected) << step.script.toStdString();
    }
}

// Within a copy pass what was looked at is answered again from memory; whatever another
// program does to the entry, a folder above it, or the folders above the drive root must show
// in the next answer.
TEST_F(MachinePaths, LooksFollowChangesMadeByOtherPrograms) {
    const m::FolderIndexPass pass;
    const QString outside = machine.root() + q("/outside");
    writeFile(c + q("/Outer/Inner/File.txt"), "1");
    writeFile(c + q("/Pair/One.txt"), "1");
    writeFile(c + q("/Apart/Old.txt"), "1");
    writeFile(outside + q("/Target/Linked.txt"), "1");
    writeFile(outside + q("/Disk/Data.txt"), "1");
    writeFile(machine.root() + q("/drives.ini"),
              (q("[Drives]\nD=") + outside + q("/Disk\n")).toUtf8());
    const auto shell = [this](const char* script) {
        const QString line = q("cd '") + machine.root() + q("' && ") + q(script);
        ASSERT_EQ(QProcess::execute(q("/bin/sh"), {q("-c"), line}), 0) << script;
    };
    shell("ln -s \"$PWD/outside/Target\" drive_c/Linked && "
          "ln -s \"$PWD/outside/Target/Linked.txt\" drive_c/Link.txt && "
          "ln drive_c/Pair/One.txt drive_c/Twin.txt && mkdir drive_c/Empty");
    const QString file = q("C:\\Outer\\Inner\\File.txt");
    const QString inner = q("C:\\Outer\\Inner");
    const QString apart = q("C:\\Apart"); // never looked into
    const QString inEmpty = q("C:\\Empty\\Nothing.txt");
    const QString throughFolder = q("C:\\Linked\\Linked.txt");
    const QString link = q("C:\\Link.txt");
    const QString twin = q("C:\\Twin.txt");
    const QString onD = q("D:\\Data.txt");
    struct Step {
        const char* script; // run in the machine's root folder
        const QString* windows;
        bool exists;
        qint64 size;          // -1: not checked
        unsigned permissions; // 0: not checked
        bool newTime = false; // its modification time changed
    } steps[] = {
        {"printf 22 > drive_c/Outer/Inner/File.txt", &file, true, 2, 0, true},
        {"chmod 600 drive_c/Outer/Inner/File.txt", &file, true, 2, 0600},
        {"rm drive_c/Outer/Inner/File.txt", &file, false, 0, 0},
        {"printf 333 > drive_c/Outer/Inner/File.txt", &file, true, 3, 0},
        {"touch drive_c/Outer/Inner/New.txt", &inner, true, -1, 0, true},
        {"touch drive_c/Apart/New.txt", &apart, true, -1, 0, true},
        // A folder above the entry moved away and another put in its place, or one put over
        // an empty folder.
        {"mv drive_c/Outer drive_c/Outer.Old && mkdir -p drive_c/Outer/Inner", &file, false, 0, 0},
        {"printf 4444 > drive_c/Outer/Inner/File.txt", &file, true, 4, 0},
        {"mkdir drive_c/Fresh && touch drive_c/Fresh/Nothing.txt && mv -T drive_c/Fresh "
         "drive_c/Empty",
         &inEmpty, true, 0, 0},
        // Through links, and as one of two names of a file written through the other.
        {"printf 22 > outside/Target/Linked.txt", &throughFolder, true, 2, 0},
        {"printf 4444 > outside/Target/Linked.txt", &link, true, 4, 0},
        {"printf 333 > drive_c/Pair/One.txt", &twin, true, 3, 0},
        // A folder above the drive root, and the drive root itself, moved away and another
        // put in its place.
        {"printf 22 > outside/Disk/Data.txt", &onD, true, 2, 0},
        {"mv outside outside.old && mkdir -p outside/Disk", &onD, false, 0, 0},
        {"printf 333 > outside/Disk/Data.txt", &onD, true, 3, 0},
        {"mv outside/Disk outside/Disk.old && mkdir outside/Disk", &onD, false, 0, 0},
    };
    for (const Step& step : steps) {
        // Looked at before the change, so the answer after it comes from what was kept.
        m::inspect(*step.windows);
        const m::PathFacts before = m::inspect(*step.windows);
        shell(step.script);
        const m::PathFacts facts = m::inspect(*step.windows);
        EXPECT_EQ(facts.exists, step.exists) << step.script;
        if (step.exists && step.size >= 0) {
            EXPECT_EQ(facts.size, step.size) << step.script;
        }
        if (step.permissions) {
            EXPECT_EQ(facts.permissions, step.permissions) << step.script;
        }
        if (step.newTime) {
            EXPECT_NE(std::pair(facts.modifiedSecs, facts.modifiedNsecs),
                      std::pair(before.modifiedSecs, before.modifiedNsecs))
                << step.script;
        }
    }
}

// The organizer, the reminder and the uninstaller never run a copy pass: every answer is the
// file system's own, even for the changes no folder watch hears of. So is every answer after a
// pass has ended.
TEST_F(MachinePaths, OutsideACopyPassChangesNoWatchHearsOfAreSeenAtOnce) {
    const QString outside = machine.root() + q("/outside");
    QDir().mkpath(outside);
    QDir().mkpath(c + q("/Mounted"));
    writeFile(outside + q("/Disc/Disc.txt"), "1");
    const auto shell = [this](const QString& script) {
        const QString line = q("cd '") + machine.root() + q("' && ") + script;
        return QProcess::execute(q("/bin/sh"), {q("-c"), line});
    };
    struct Case {
        const char* windows;
        const char* script; // run in the machine's root folder
        qint64 size;        // of the entry after the change; -1: not there
        bool needsMount = false;
    } cases[] = {
        // A second name given to the file after it was looked at, and written through.
        {"C:\\Solo%1.txt",
         "ln drive_c/Solo%1.txt outside/Second%1.txt && "
         "printf 4444 > outside/Second%1.txt",
         4},
        // A file system mounted over a folder of a fixed drive.
        {"C:\\Mounted\\Disc.txt", "mount --bind outside/Disc drive_c/Mounted", 1, true},
    };
    for (const bool afterAPass : {false, true}) {
        for (const Case& k : cases) {
            const QString n = afterAPass ? q("B") : q("A");
            const QString windows = q(k.windows).arg(n);
            const QString script = q(k.script).arg(n);
            if (!k.needsMount)
                writeFile(c + q("/Solo") + n + q(".txt"), "1");
            {
                std::optional<m::FolderIndexPass> pass;
                if (afterAPass)
                    pass.emplace();
                m::inspect(windows);
                m::inspect(windows);
            }
            if (shell(script) != 0) {
                EXPECT_TRUE(k.needsMount) << k.script;
                continue; // this machine cannot mount a folder over another
            }
            const m::PathFacts facts = m::inspect(windows);
            EXPECT_EQ(facts.exists, k.size >= 0) << k.script << (afterAPass ? " after a pass" : "");
            EXPECT_EQ(facts.size, std::max<qint64>(k.size, 0)) << k.script;
            if (k.needsMount)
                shell(q("umount drive_c/Mounted"));
        }
    }
}

// Checks the way back, from Linux names to Windows names. KVRemind gains .exe because it is a
// program, notes does not, and Setup does not either, since C:\Both\Setup.exe would then name the
// other file. The drive_cx row shows that a path belongs to a drive only at a whole folder name,
// not where the text merely begins alike.
TEST_F(MachinePaths, LinuxPathsHaveWindowsNames) {
    struct Case {
        QString onLinux;
        const char* windows;
    } cases[] = {
        {c, "C:\\"},
        {c + q("/"), "C:\\"},
        {c + q("/Program Files/Kestrova/"), "C:\\Program Files\\Kestrova"},
        {c + q("/Program Files/Kestrova/qdb.dbf"), "C:\\Program Files\\Kestrova\\qdb.dbf"},
        {c + q("/Program Files/Kestrova/KVRemind"), "C:\\Program Files\\Kestrova\\KVRemind.exe"},
        {c + q("/Program Files/Kestrova/notes"), "C:\\Program Files\\Kestrova\\notes"},
        {c + q("/Both/Setup"), "C:\\Both\\Setup"},
        {q("/"), "Z:\\"},
        {q("/home/u/x.txt"), "Z:\\home\\u\\x.txt"},
        {machine.root() + q("/drive_cx"), ""},
    };
    for (const Case& k : cases) {
        QString expected = q(k.windows);
        // The machine's root is known only when the test runs, so this row's name is built here: a
        // root of /r would give Z:\r\drive_cx.
        if (expected.isEmpty())
            expected = q("Z:") + QString(k.onLinux).replace('/', '\\');
        EXPECT_EQ(m::toWindowsPath(k.onLinux), expected) << k.onLinux.toStdString();
        // The round trip must end at the same entry; cleanPath drops the closing slash that some
        // rows have and toLinuxPath does not return.
        EXPECT_EQ(m::toLinuxPath(m::toWindowsPath(k.onLinux)), QDir::cleanPath(k.onLinux))
            << k.onLinux.toStdString();
    }
}

TEST_F(MachinePaths, FolderListingUsesWindowsProgramNames) {
    QStringList names;
    for (const auto& e : m::listFolder(c + q("/Program Files/Kestrova")))
        names << e.windowsName;
    // Compared without sorting, so the order in which listFolder returns its entries is checked
    // too.
    EXPECT_EQ(names, (QStringList{q("KVRemind.exe"), q("notes"), q("qdb.dbf")}));
    names.clear();
    for (const auto& e : m::listFolder(c + q("/Both")))
        names << e.windowsName;
    // Sorted first, so the order of Data and data is left open here. The default sort puts
    // capitals before small letters, which is why data comes last.
    names.sort();
    EXPECT_EQ(names, (QStringList{q("Data"), q("Setup"), q("Setup.exe"), q("data")}));
}

// Each drive keeps a directory of its own, and names without a drive use that of the current
// drive. The steps share this state from start to end, so moving one changes what the later ones
// expect.
TEST_F(MachinePaths, RelativePathsFollowTheCurrentDirectoryOfEachDrive) {
    EXPECT_EQ(m::currentDrive(), QChar('C'));
    EXPECT_EQ(m::currentDirectory(), q("C:\\"));
    EXPECT_EQ(m::toLinuxPath(q("qdb.dbf")), c + q("/qdb.dbf"));

    // Each name as spelled on the disk, whichever of them is written otherwise.
    ASSERT_TRUE(m::setCurrentDirectory(q("C:\\Program Files\\KESTROVA")));
    EXPECT_EQ(m::currentDirectory(), q("C:\\Program Files\\Kestrova"));
    ASSERT_TRUE(m::setCurrentDirectory(q("c:\\program files\\KESTROVA\\")));
    EXPECT_EQ(m::currentDirectory(), q("C:\\Program Files\\Kestrova"));
    EXPECT_EQ(m::toLinuxPath(q("QDB.dbf")), c + q("/Program Files/Kestrova/qdb.dbf"));
    EXPECT_EQ(m::toLinuxPath(q("..\\Kestrova\\qdb.dbf")), c + q("/Program Files/Kestrova/qdb.dbf"));
    // A letter without a backslash is relative to that drive's directory, whereas the leading
    // backslash in the next line starts at the root of the current drive.
    EXPECT_EQ(m::toLinuxPath(q("C:qdb.dbf")), c + q("/Program Files/Kestrova/qdb.dbf"));
    EXPECT_EQ(m::toLinuxPath(q("\\Both")), c + q("/Both"));

    // A missing folder, a file and an unknown drive are each refused, and the directory set before
    // stays in force.
    EXPECT_FALSE(m::setCurrentDirectory(q("C:\\Nowhere")));
    EXPECT_FALSE(m::setCurrentDirectory(q("C:\\Program Files\\Kestrova\\qdb.dbf")));
    EXPECT_FALSE(m::setCurrentDrive(QChar('Q')));
    EXPECT_EQ(m::currentDirectory(), q("C:\\Program Files\\Kestrova"));

    // Changing the directory of another drive does not change the current drive.
    ASSERT_TRUE(m::setCurrentDirectory(q("Z:\\usr")));
    EXPECT_EQ(m::currentDrive(), QChar('C'));
    EXPECT_EQ(m::toLinuxPath(q("Z:lib")), q("/usr/lib"));
    ASSERT_TRUE(m::setCurrentDrive(QChar('z')));
    EXPECT_EQ(m::currentDirectory(), q("Z:\\usr"));
    ASSERT_TRUE(m::setCurrentDrive(QChar('C')));
    // C still has the directory it had before the switch to Z and back.
    EXPECT_EQ(m::currentDirectory(), q("C:\\Program Files\\Kestrova"));
}

// The ini text mixes forms the reader must accept or pass over: a comment line, spaces around the
// equals sign and comma, a type in capitals and a drive without a type, which becomes Fixed. The
// line for C does not move drive_c, and bad is no drive letter.
TEST_F(MachineTest, DrivesIniAddsLetters) {
    QTemporaryDir media;
    writeFile(media.path() + q("/Docs/a.txt"));
    writeFile(machine.root() + q("/drives.ini"),
              (q("; test drives\n[Drives]\nD=") + media.path() +
               q(",removable\nE = /mnt/cd , CDROM\nF=/srv/share,remote\nG=/tmp\n"
                 "C=/elsewhere\nbad=/x\n"))
                  .toUtf8());
    struct Case {
        char letter;
        m::DriveType type;
        QString root;
    } cases[] = {
        {'C', m::DriveType::Fixed, machine.root() + q("/drive_c")},
        {'Z', m::DriveType::Fixed, q("/")},
        {'d', m::DriveType::Removable, media.path()},
        {'E', m::DriveType::CdRom, q("/mnt/cd")},
        {'F', m::DriveType::Remote, q("/srv/share")},
        {'G', m::DriveType::Fixed, q("/tmp")},
        {'H', m::DriveType::NoRootDir, QString()},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(m::driveType(QChar(k.letter)), k.type) << k.letter;
        EXPECT_EQ(m::driveRoot(QChar(k.letter)), k.root) << k.letter;
    }
    EXPECT_EQ(m::toLinuxPath(q("d:\\DOCS\\A.TXT")), media.path() + q("/Docs/a.txt"));
    // Z holds this file as well, and so does G when the temporary folder is below /tmp, yet the
    // name uses D, whose root is nearest to the file.
    EXPECT_EQ(m::toWindowsPath(media.path() + q("/Docs/a.txt")), q("D:\\Docs\\a.txt"));
    EXPECT_TRUE(m::setCurrentDrive(QChar('D')));
    // The file changed while the program runs: the drives follow it.
    writeFile(machine.root() + q("/drives.ini"), "[Drives]\nE=/mnt/dvd,cdrom\n");
    // D is gone although it was the current drive a moment ago, and E has moved to its new folder,
    // with no call to reload.
    EXPECT_EQ(m::driveRoot(QChar('D')), QString());
    EXPECT_EQ(m::driveRoot(QChar('E')), q("/mnt/dvd"));
    QFile::remove(machine.root() + q("/drives.ini"));
    EXPECT_EQ(m::driveType(QChar('E')), m::DriveType::NoRootDir);
}

// A disk put in a drive is mounted over the drive's folder, which the folder's watch never
// hears of: what is on such a drive is looked at afresh every time.
TEST_F(MachineTest, ADiskPutInTheDriveIsSeenAtOnce) {
    const QString drive = machine.root() + q("/cd");
    const QString disc = machine.root() + q("/disc");
    QDir().mkpath(drive);
    writeFile(disc + q("/SETUP.LST"));
    writeFile(machine.root() + q("/drives.ini"), ("[Drives]\nE=" + drive + ",cdrom\n").toUtf8());
    const QString list = q("E:\\SETUP.LST");
    EXPECT_FALSE(m::inspect(list).exists);
    // Asked twice so that a kept "missing" would be in place before the disk is mounted.
    EXPECT_FALSE(m::inspect(list).exists);
    // Mounting usually needs special rights, so where it is refused the test is skipped, not
    // failed.
    if (QProcess::execute(q("mount"), {q("--bind"), disc, drive}) != 0)
        GTEST_SKIP() << "this machine cannot mount a folder over another";
    // The destructor unmounts on every way out of the test body, including a failed assertion, and
    // it runs before the fixture is torn down, while the folder is still there.
    const struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute(q("umount"), {at}); }
    } unmount{drive};
    EXPECT_TRUE(m::inspect(list).exists);
    EXPECT_EQ(m::toLinuxPath(q("E:\\setup.lst")), drive + q("/SETUP.LST"));
}

// Without machine.ini, or with only other sections in it, the answer is not NT with the new shell.
// Either key may be left out and keeps its default: Family=NT alone still gives newShell true.
// Section, key and value are read without regard to case.
TEST_F(MachineTest, PlatformKindComesFromMachineIni) {
    struct Case {
        const char* ini;
        bool nt;
        bool newShell;
    } cases[] = {
        {nullptr, false, true},
        {"[Platform]\nFamily=95\nNewShell=1\n", false, true},
        {"[Platform]\nFamily=NT\n", true, true},
        {"[platform]\nfamily=nt\nnewshell=0\n", true, false},
        {"[Platform]\nFamily=95\nNewShell=0\n", false, false},
        {"[Other]\nFamily=NT\n", false, true},
    };
    const QString ini = machine.root() + q("/machine.ini");
    // Each file is written over the one before, as an editor saving it would.
    for (const Case& k : cases) {
        if (k.ini)
            writeFile(ini, k.ini);
        else
            QFile::remove(ini);
        // Nothing resets the settings between rows, so platformKind has to notice each rewrite by
        // itself, even one made within the same second.
        const m::PlatformKind kind = m::platformKind();
        EXPECT_EQ(kind.nt, k.nt) << (k.ini ? k.ini : "(none)");
        EXPECT_EQ(kind.newShell, k.newShell) << (k.ini ? k.ini : "(none)");
    }
}

TEST_F(MachineTest, ProgramFolderIsTheWindowsNameOfTheExecutablesFolder) {
    EXPECT_EQ(m::programFolder(), machine.programFolder());
    m::setProgramFolder(QString());
    // Compared as a Linux path, since the Windows name depends on where the test program was
    // built.
    EXPECT_EQ(m::toLinuxPath(m::programFolder()),
              QDir::cleanPath(QCoreApplication::applicationDirPath()));
    EXPECT_FALSE(m::programFolder().endsWith('\\'));
    m::setProgramFolder(machine.root() + q("/drive_c"));
    // Set as a Linux folder and returned as a Windows name. A drive root is the one case here that
    // ends in a backslash, because C: alone would mean the drive's current directory.
    EXPECT_EQ(m::programFolder(), q("C:\\"));
}

// Uses no fixture, since it is the choice of root itself that is checked. The null root clears one
// set earlier, so that the environment is consulted: KV_MACHINE comes before XDG_DATA_HOME, and
// the variables are read again when they change.
TEST(MachineRoot, FollowsTheEnvironmentUnlessSet) {
    QTemporaryDir dir;
    const QByteArray oldMachine = qgetenv("KV_MACHINE");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    m::setRoot(QString());

    qputenv("KV_MACHINE", (dir.path() + q("/m")).toUtf8());
    qputenv("XDG_DATA_HOME", (dir.path() + q("/data")).toUtf8());
    EXPECT_EQ(m::root(), dir.path() + q("/m"));
    // Asking for the root in the line before is what created drive_c; the test makes no such
    // folder.
    EXPECT_TRUE(QFileInfo(dir.path() + q("/m/drive_c")).isDir());
    qunsetenv("KV_MACHINE");
    EXPECT_EQ(m::root(), dir.path() + q("/data/kestrova"));
    m::setRoot(dir.path() + q("/own/"));
    // A root set by hand wins over XDG_DATA_HOME, which is still set, and loses its closing slash.
    EXPECT_EQ(m::root(), dir.path() + q("/own"));

    qputenv("XDG_CONFIG_HOME", (dir.path() + q("/cfg")).toUtf8());
    EXPECT_EQ(m::autostartFolder(), dir.path() + q("/cfg/autostart"));

    // Cleared before the temporary folder goes away, so later tests do not inherit a root inside
    // it.
    m::setRoot(QString());
    auto restore = [](const char* name, const QByteArray& value) {
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing, so isNull restores each as it was.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("KV_MACHINE", oldMachine);
    restore("XDG_DATA_HOME", oldData);
    restore("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
