/*
 * Runs UninstallMain against a simulated machine whose C: drive is a folder on disk, then compares
 * the files, registry keys and message boxes it leaves behind. SetUp lays down program files,
 * shortcuts, the uninstall entry and the settings key; run keeps the returned window in the
 * fixture so that a test can inspect it. The machine records the boxes in the order shown, so the
 * expected lists also check the order of the removal's steps. Two tests loop over cases and
 * rebuild the fixture by hand between them.
 */
#include "uninstall/Uninstall.h"

#include "common/SharedHelpers.h"
#include "platform/kernel/Kernel.h"
#include "platform/machine/Machine.h"
#include "platform/setupkit/StartMenuMirror.h"
#include "tests/support/Printers.h"
#include "tests/support/TestMachine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using kvtest::q;
using namespace uninstall;

namespace {

// Each name is caught by one of RemovalPatterns, with upper and lower case mixed: KV.HLP by *.hlp,
// Kestrova.000 by *.0*. Kestrova and KVRemind have no extension here, although the patterns say
// Kestrova.exe and kvremind.exe.
const char* const RemovedFiles[] = {"KV.HLP",   "QDB.DBF",      "kvab.dbf", "qrm.dat",
                                    "Kestrova", "KVRemind",     "kv.GID",   "Kestrova.LOG",
                                    "dump.txt", "Kestrova.000", "qdb.ldb"};
// No pattern matches these, so they must survive. A new entry in RemovalPatterns that caught one
// of them would fail the tests that compare left() with kept().
const char* const KeptFiles[] = {"data.qdb", "data.kvb", "kvuninst", "notes.doc"};

const QString ConfirmBox = q("Are you sure you want to remove Kestrova?");
const QString AbortedBox = q("Application removal aborted");
const QString EntryBox = q("Unable to remove entry from registry.\r\nContinuing uninstall...");
const QString GroupBox =
    q("Unable to remove Start Menu group.\r\nUnable to uninstall uninstall...");
const QString OtherBox = q("Unhandled exception occured.\r\nContinuing uninstall...");

class Uninstaller : public kvtest::MachineTest {
protected:
    QString c = machine.root() + q("/drive_c");
    QString programs = c + q("/WINDOWS/Start Menu/Programs");
    QString app = machine.programFolderLinux();

    void SetUp() override {
        for (const char* name : RemovedFiles)
            write(app + q("/") + q(name));
        for (const char* name : KeptFiles)
            write(app + q("/") + q(name));
        for (const char* name : {"Kestrova", "KVRemind"})
            QFile::setPermissions(app + q("/") + q(name), QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
        write(programs + q("/Kestrova/Kestrova.lnk"));
        write(programs + q("/Kestrova/KVRemind.lnk"));
        write(programs + q("/Other/Other.lnk"));
        write(c + q("/WINDOWS/Start Menu/keep.lnk"));
        writeEntry(q("Kestrova"));
        setValue(win::HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova"), q("DataFile"),
                 q("C:\\x.qdb"));
    }
    // Called by the test framework and also directly by the looping tests, where it drops the
    // previous case's window before SetUp writes the files again.
    void TearDown() override { window.reset(); }

    static void write(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A failed assertion returns from this helper alone; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    static void setValue(win::HKEY root, const QString& path, const QString& name,
                         const QString& text) {
        win::HKEY key = 0;
        ASSERT_EQ(win::RegCreateKeyA(root, path, &key), 0);
        const QByteArray data = text.toUtf8();
        ASSERT_EQ(win::RegSetValueExA(key, name, win::REG_SZ, data, data.size()), 0);
        win::RegCloseKey(key);
    }
    static bool keyExists(win::HKEY root, const QString& path) {
        win::HKEY key = 0;
        if (win::RegOpenKeyA(root, path, &key) != 0)
            return false;
        win::RegCloseKey(key);
        return true;
    }
    // A null group leaves ShellGroup out altogether, which is how the case without a value is
    // made. The key name must match the command line given to run, since RemoveApplication appends
    // that text to the same path.
    void writeEntry(const QString& group) {
        const QString path = UninstallKeyPath() + q("\\Kestrova");
        setValue(win::HKEY_LOCAL_MACHINE, path, q("UninstallString"),
                 q("\"C:\\Program Files\\Kestrova\\kvuninst.exe\" Kestrova"));
        if (!group.isNull())
            setValue(win::HKEY_LOCAL_MACHINE, path, q("ShellGroup"), group);
    }
    bool entryExists() const {
        return keyExists(win::HKEY_LOCAL_MACHINE, UninstallKeyPath() + q("\\Kestrova"));
    }
    bool settingsExist() const {
        return keyExists(win::HKEY_CURRENT_USER, q("Software\\Ortolan\\Kestrova"));
    }
    // Sorted without regard to case, as kept() is; with differing orders the comparison would fail
    // even for the same set of files.
    QStringList left() const {
        QStringList names = QDir(app).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        return names;
    }
    static QStringList kept() {
        QStringList names;
        for (const char* name : KeptFiles)
            names << q(name);
        names.sort(Qt::CaseInsensitive);
        return names;
    }
    // The new window is created before the assignment destroys the one held from an earlier run.
    void run(const QString& commandLine) { window = UninstallMain(commandLine); }

    std::unique_ptr<frmUninstall> window;
};

TEST_F(Uninstaller, RemovesEntryGroupSettingsAndProgramFilesButKeepsTheData) {
    run(q("Kestrova"));
    // One box in the whole run: a pattern without a match, such as *.gdi, must not produce an
    // error box.
    EXPECT_EQ(machine.prompts(), QStringList{ConfirmBox});
    EXPECT_EQ(machine.boxes.at(0).buttons, vb::vbYesNo | vb::vbExclamation);
    EXPECT_EQ(machine.boxes.at(0).title, q("Kestrova removal utility"));
    EXPECT_FALSE(entryExists());
    EXPECT_FALSE(settingsExist());
    EXPECT_FALSE(QFileInfo::exists(programs + q("/Kestrova")));
    EXPECT_TRUE(QFileInfo::exists(programs + q("/Other/Other.lnk")));
    EXPECT_EQ(left(), kept());

    // The window stays with the completion text until Exit.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Loaded());
    EXPECT_EQ(window->Caption(), q("Kestrova Removal"));
    EXPECT_TRUE(window->fraComplete.Visible());
    EXPECT_TRUE(window->cmdExit.Visible());
    EXPECT_EQ(window->lblRemoveCompleteDir.Caption(), q("C:\\Program Files\\Kestrova\\"));
    // Exit unloads the form but does not destroy it. The fixture still owns the object, so
    // Loaded() can be asked afterwards.
    window->cmdExit.click();
    EXPECT_FALSE(window->Loaded());
}

// The desktop's menu entries go with the group's shortcuts; those of another group and an
// entry another program wrote stay.
TEST_F(Uninstaller, TheGroupsMenuEntriesGoWithIt) {
    const auto shortcut = [](const QString& path, const char* target) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Shortcut]\nTarget=") + target + "\nArguments=\n");
    };
    // SetUp filled the shortcuts with a bare x. These calls overwrite two of them with a readable
    // target and add a third, so sync has three shortcuts to turn into entries.
    shortcut(programs + q("/Kestrova/Kestrova.lnk"), "C:\\Program Files\\Kestrova\\Kestrova.exe");
    shortcut(programs + q("/Kestrova/KV Reminder.lnk"),
             "C:\\Program Files\\Kestrova\\KVRemind.exe");
    shortcut(programs + q("/Other/Other.lnk"), "C:\\Program Files\\Kestrova\\KVRemind.exe");
    const QString apps = win::startmenu::applicationsFolder();
    write(apps + q("/other.desktop"));
    win::startmenu::sync();
    const QString other = QFileInfo(win::startmenu::entryPath(q("Other"), q("Other"))).fileName();
    // Three entries plus other.desktop make four; KVRemind.lnk, still holding x, adds none.
    ASSERT_EQ(QDir(apps).entryList(QDir::Files).size(), 4);

    run(q("Kestrova"));
    EXPECT_EQ(QDir(apps).entryList(QDir::Files, QDir::Name),
              (QStringList{other, q("other.desktop")}));
    EXPECT_EQ(kvtest::readAll(apps + q("/other.desktop")), QByteArray("x"));
}

// Six letters decide admission, but the whole text names the registry key. kestrovax passes as
// kestro, yet no entry has that name: the entry box appears and the group, never read, is refused
// too, while settings and files still go. Kestr has five letters and fails the comparison.
TEST_F(Uninstaller, TheArgumentIsCheckedOnSixLettersWithoutRegardToCase) {
    struct Case {
        const char* commandLine;
        QStringList boxes;
        bool removes;
    } cases[] = {
        {"KESTROVA", {ConfirmBox}, true},
        {"kestrovax", {ConfirmBox, EntryBox, GroupBox}, true},
        {"Kestr", {q("Invalid parameter."), AbortedBox}, false},
        {"", {q("Invalid parameter."), AbortedBox}, false},
        {"Other", {q("Invalid parameter."), AbortedBox}, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.commandLine);
        // A removing case leaves nothing for the next one, so files, shortcuts and registry are
        // laid down anew. Without clearing the boxes, prompts() would also hold those of earlier
        // cases.
        TearDown();
        machine.boxes.clear();
        SetUp();
        run(q(t.commandLine));
        EXPECT_EQ(machine.prompts(), t.boxes);
        EXPECT_EQ(bool(window), t.removes);
        EXPECT_EQ(left() == kept(), t.removes);
        EXPECT_EQ(settingsExist(), !t.removes);
    }
}

TEST_F(Uninstaller, AnsweringNoChangesNothing) {
    // Answers the confirmation. RemoveApplication is then not called, so the 11 removable and 4
    // kept files must all still be there, 15 in total.
    machine.answers = {vb::vbNo};
    run(q("Kestrova"));
    EXPECT_EQ(machine.prompts(), (QStringList{ConfirmBox, AbortedBox}));
    EXPECT_FALSE(window);
    EXPECT_TRUE(entryExists());
    EXPECT_TRUE(settingsExist());
    EXPECT_TRUE(QFileInfo::exists(programs + q("/Kestrova/Kestrova.lnk")));
    EXPECT_EQ(left().size(), std::size(RemovedFiles) + std::size(KeptFiles));
}

TEST_F(Uninstaller, ASecondRunReportsEntryAndGroupAndPassesMissingFilesOver) {
    run(q("Kestrova"));
    machine.boxes.clear();
    run(q("Kestrova"));
    // The entry went in the first run and ShellGroup with it, so both steps fail and report. The
    // absent settings key stays silent because the result of deleting it is ignored, and
    // file-not-found shows no box.
    EXPECT_EQ(machine.prompts(), (QStringList{ConfirmBox, EntryBox, GroupBox}));
    EXPECT_TRUE(window);
    EXPECT_EQ(left(), kept());
}

// The group name is the registry's: it is trimmed, and a name that is not one folder under
// the programs is refused without touching anything outside the group.
TEST_F(Uninstaller, TheGroupNameMustNameOneFolderUnderThePrograms) {
    struct Case {
        const char* group;
        bool removed;
    } cases[] = {
        {nullptr, false},     {"", false},
        {"   ", false},       {".", false},
        {"..", false},        {" .. ", false},
        {"..\\..", false},    {"Kestrova\\..", false},
        {"../Other", false},  {"C:\\WINDOWS", false},
        {" Kestrova ", true}, {"KESTROVA", true},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.group ? t.group : "<no value>");
        TearDown();
        machine.boxes.clear();
        SetUp();
        // SetUp has already stored ShellGroup as Kestrova. Without deleting the key first, the
        // case with no value would find that leftover and remove the group.
        win::RegDeleteKeyA(win::HKEY_LOCAL_MACHINE, UninstallKeyPath() + q("\\Kestrova"));
        writeEntry(t.group ? q(t.group) : QString());
        run(q("Kestrova"));
        EXPECT_EQ(machine.prompts().contains(GroupBox), !t.removed);
        EXPECT_EQ(QFileInfo::exists(programs + q("/Kestrova")), !t.removed);
        // Joined to the path, Kestrova\.. would mean Programs and .. would mean the Start Menu
        // folder. Hence the checks on a neighbouring group, on a file above Programs and on the
        // Windows folder itself.
        EXPECT_TRUE(QFileInfo::exists(programs + q("/Other/Other.lnk")));
        EXPECT_TRUE(QFileInfo::exists(c + q("/WINDOWS/Start Menu/keep.lnk")));
        EXPECT_TRUE(QFileInfo::exists(c + q("/WINDOWS")));
        // The removal goes on either way.
        EXPECT_FALSE(entryExists());
        EXPECT_EQ(left(), kept());
    }
}

TEST_F(Uninstaller, PatternsMatchInTheProgramFolderOnlyNeverTheCurrentFolder) {
    // Both names match a pattern, *.dbf and *.txt, so they would vanish if a pattern were resolved
    // against the current folder.
    write(c + q("/elsewhere/qdb.dbf"));
    write(c + q("/elsewhere/notes.txt"));
    ASSERT_TRUE(win::machine::setCurrentDirectory(q("C:\\elsewhere")));
    run(q("Kestrova"));
    EXPECT_EQ(left(), kept());
    EXPECT_TRUE(QFileInfo::exists(c + q("/elsewhere/qdb.dbf")));
    EXPECT_TRUE(QFileInfo::exists(c + q("/elsewhere/notes.txt")));
}

TEST_F(Uninstaller, AProgramFolderThatCannotBeListedDeletesNothingAnywhere) {
    write(c + q("/elsewhere/qdb.dbf"));
    ASSERT_TRUE(win::machine::setCurrentDirectory(q("C:\\elsewhere")));
    // This folder is not created, so listableFolder refuses it. Path-not-found has no text of its
    // own and gives the general box, once rather than for each of the 13 patterns.
    win::machine::setProgramFolder(c + q("/gone"));
    run(q("Kestrova"));
    EXPECT_EQ(machine.prompts(), (QStringList{ConfirmBox, OtherBox}));
    EXPECT_TRUE(QFileInfo::exists(c + q("/elsewhere/qdb.dbf")));
    EXPECT_EQ(left().size(), std::size(RemovedFiles) + std::size(KeptFiles));
    // The steps before the files still ran.
    EXPECT_FALSE(entryExists());
    EXPECT_FALSE(settingsExist());
    EXPECT_FALSE(QFileInfo::exists(programs + q("/Kestrova")));
}

TEST_F(Uninstaller, AFileThatCannotBeDeletedIsReportedAndTheNextPatternsRun) {
    // Without write permission, deleting QDB.DBF raises an error inside the *.dbf step. The files
    // checked below belong to later patterns, Kestrova.exe and *.txt; kvab.dbf shares the failing
    // pattern and is not checked.
    QFile::setPermissions(app + q("/QDB.DBF"), QFileDevice::ReadOwner);
    run(q("Kestrova"));
    EXPECT_EQ(machine.prompts(), (QStringList{ConfirmBox, OtherBox}));
    // Index 0 is the confirmation, so the error box is at 1.
    EXPECT_EQ(machine.boxes.at(1).buttons, vb::vbCritical | vb::vbOKOnly);
    EXPECT_TRUE(QFileInfo::exists(app + q("/QDB.DBF")));
    EXPECT_FALSE(QFileInfo::exists(app + q("/Kestrova")));
    EXPECT_FALSE(QFileInfo::exists(app + q("/dump.txt")));
}

} // namespace
