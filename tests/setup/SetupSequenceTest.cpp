/*
 * Drives the whole setup run from its command line to its exit code, with the dialogs replaced by
 * steps that note their names. A case writes the SETUP.LST it needs, queues the answers to message
 * boxes, calls run() and then reads exits, dialogs, the boxes and the files on drive C:. DestDir,
 * SetupTitle and the installed steps live outside the fixture, so they carry over unless reset.
 * The remaining cases check the group file's name and the setup's own windows without a run.
 */
#include "platform/forms/MsgBox.h"
#include "platform/forms/Twips.h"
#include "platform/machine/Machine.h"
#include "platform/registry/Registry.h"
#include "setup/CopyEngine.h"
#include "setup/DiskSpace.h"
#include "setup/SetupWindows.h"
#include "tests/setup/SetupFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QApplication>

using kvtest::q;
using kvtest::readAll;
using namespace kvsetup;

namespace {

class SetupSequence : public kvtest::SetupTest {
protected:
    // The base comes first because it prepares the drive folder that the files go into. Both
    // source files match the sizes in the list: "organizer" has 9 bytes and "help" has 4.
    void SetUp() override {
        SetupTest::SetUp();
        qunsetenv("TMP");
        qunsetenv("TEMP");
        writeFile(c + q("/WINDOWS/ST.LOG"), "");
        writeFile(c + q("/WINDOWS/ST6UNST.EXE"), "");
        writeFile(c + q("/SRC/KESTROVA.EXE"), "organizer");
        writeFile(c + q("/SRC/KV.HLP"), "help");
        list("[Setup]\nTitle=Kestrova\nDefaultDir=C:\\Kestrova\nAppExe=Kestrova.exe\n");
        // The path step stands for a user who picks another folder: it sets DestDir itself and
        // returns true to accept it. The letter passed to it is noted, so a case can tell how it
        // was called.
        setSequenceSteps({[this] { dialogs << q("welcome"); }, [this] { dialogs << q("begin"); },
                          [this](const QString& mode) {
                              dialogs << q("path ") + mode;
                              DestDir = q("C:\\Chosen");
                              return true;
                          },
                          [this] { dialogs << q("bye"); },
                          [this] { dialogs << q("register"); }});
    }
    // The steps hold this and the disk space answer may hold a case's local variable, so both are
    // dropped before those go away.
    void TearDown() override {
        setSequenceSteps({});
        setDiskSpaceWindow({});
        SetupTest::TearDown();
    }
    // Replaces any earlier list. The text passed in must end with a line feed, or the [Files]
    // header would run on in its last line.
    void list(const QString& setup) {
        writeFile(c + q("/WINDOWS/SETUP.LST"),
                  (setup + q("[Files]\n"
                             "File1=1,,KESTROVA.EXE,Kestrova.exe,$(AppPath),,,1/1/96,9\n"
                             "File2=1,,KV.HLP,Kv.hlp,$(AppPath),,,1/1/96,4\n"))
                      .toUtf8());
    }
    void run() {
        DestDir.clear(); // as a fresh run starts
        // Three fields parted by blanks: the source directory, the log file and the uninstall
        // program.
        RunSetupSequence(q("C:\\SRC\\ C:\\WINDOWS\\ST.LOG C:\\WINDOWS\\ST6UNST.EXE"));
    }
    QStringList dialogs;
};

TEST_F(SetupSequence, RunsFromTheCommandLineToTheFinish) {
    run();
    EXPECT_EQ(exits, (std::vector<int>{ExitSuccess}));
    // The path step is missing because the default directory could be used as it stood.
    EXPECT_EQ(dialogs, (QStringList{q("welcome"), q("begin"), q("register")}));
    EXPECT_EQ(SourceDir, q("C:\\SRC\\"));
    EXPECT_EQ(SetupTitle, q("Kestrova Setup"));
    // The list says C:\Kestrova; the run adds the backslash.
    EXPECT_EQ(DestDir, q("C:\\Kestrova\\"));
    EXPECT_EQ(readAll(c + q("/Kestrova/Kestrova.exe")), QByteArray("organizer"));
    EXPECT_EQ(readAll(c + q("/Kestrova/Kv.hlp")), QByteArray("help"));
    EXPECT_EQ(AppExeDir, q("C:\\Kestrova\\"));
    EXPECT_TRUE(ProgramGroupMade);
    // The log went beside the program with the run's actions in it.
    EXPECT_TRUE(QFileInfo::exists(c + q("/Kestrova/Kestrova.LOG")));
    // An unexpected box would fail the case, and its prompt is printed to show what went wrong.
    EXPECT_TRUE(machine.boxes.empty()) << machine.prompts().join(q(" | ")).toStdString();
}

TEST_F(SetupSequence, AListWithoutTitleEndsWithTheEmptyTitle) {
    list(q("[Setup]\nDefaultDir=C:\\Kestrova\n"));
    run();
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, q("The SETUP.LST file is corrupt or could not be found."));
    // The title text is "|1 Setup", so an empty title leaves the blank in front.
    EXPECT_EQ(SetupTitle, q(" Setup"));
    EXPECT_TRUE(dialogs.isEmpty());
}

// A list that names no file to install is a damaged list: the setup ends with its box before
// the first dialog, and nothing is made (no folder, no group, no entry in the registry).
TEST_F(SetupSequence, AListWithoutFilesIsDamagedAndInstallsNothing) {
    const struct {
        const char* name;
        const char* files; // what follows [Setup]
    } cases[] = {
        {"no [Files] section", ""},
        {"an empty [Files] section", "[Files]\n"},
        {"an empty first line", "[Files]\nFile1=\n"},
        {"no first line", "[Files]\nFile2=1,,KV.HLP,Kv.hlp,$(AppPath),,,1/1/96,4\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The fixture lives through all four rounds, so what the round before recorded must go
        // first.
        exits.clear();
        dialogs.clear();
        machine.boxes.clear();
        writeFile(
            c + q("/WINDOWS/SETUP.LST"),
            QByteArray("[Setup]\nTitle=Kestrova\nDefaultDir=C:\\Kestrova\nAppExe=Kestrova.exe\n") +
                k.files);
        run();
        EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.boxes[0].prompt,
                  q("The SETUP.LST file is corrupt or could not be found."));
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbCritical | vb::vbOKOnly);
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(c + q("/Kestrova")));
        EXPECT_FALSE(QFileInfo::exists(c + q("/WINDOWS/Start Menu/Programs/Kestrova")));
        win::HKEY key = 0;
        // Opening does not create a key, so a failure here proves that the run did not make it.
        EXPECT_NE(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                                   q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"),
                                   &key),
                  win::ERROR_SUCCESS);
        EXPECT_NE(win::RegOpenKeyA(win::HKEY_LOCAL_MACHINE,
                                   q("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
                                   &key),
                  win::ERROR_SUCCESS);
    }
}

TEST_F(SetupSequence, ADestinationThatIsAFileAsksForAnother) {
    // A file with the folder's name blocks the default directory. OK in the box leads to the path
    // step, whose C:\Chosen then takes the place of the default.
    writeFile(c + q("/Kestrova"), "a file");
    machine.answers = {vb::vbOK};
    run();
    EXPECT_EQ(dialogs.mid(0, 2), (QStringList{q("welcome"), q("path D")}));
    EXPECT_EQ(DestDir, q("C:\\Chosen\\"));
    EXPECT_EQ(exits, (std::vector<int>{ExitSuccess}));
    EXPECT_TRUE(QFileInfo::exists(c + q("/Chosen/Kv.hlp")));
}

TEST_F(SetupSequence, CancellingTheDestinationQuestionFails) {
    // An empty default directory brings the question as well; Cancel ends the run before the path
    // step is reached.
    list(q("[Setup]\nTitle=Kestrova\nDefaultDir=\n"));
    machine.answers = {vb::vbCancel};
    run();
    EXPECT_EQ(exits, (std::vector<int>{ExitFailure}));
    EXPECT_EQ(dialogs, QStringList{q("welcome")});
}

TEST_F(SetupSequence, ChangeDriveGoesBackToTheBeginDialog) {
    // A file larger than any drive: C: is short.
    writeFile(c + q("/WINDOWS/SETUP.LST"),
              "[Setup]\nTitle=Kestrova\nDefaultDir=C:\\Kestrova\n[Files]\n"
              "File1=1,,KV.HLP,Kv.hlp,$(AppPath),,,1/1/96,999999999999999\n");
    int shown = 0;
    // The answer 2 goes back to the begin dialog, after which the space is checked again and the
    // window returns. The answer 1 goes on despite the shortage, and the copy succeeds because the
    // size in the list is far above the file's real 4 bytes.
    setDiskSpaceWindow([&] { return ++shown == 1 ? 2 : 1; });
    run();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(dialogs.count(q("begin")), 2);
    EXPECT_EQ(exits, (std::vector<int>{ExitSuccess}));
}

// The name is kept up to and including its dot and GRP is put after it, so a program name without
// a dot leaves GRP alone. The title serves when there is no program name.
TEST(SetupGroupFile, IsNamedAfterTheProgramOrTheTitle) {
    EXPECT_EQ(ProductGroupFile(q("Kestrova.exe"), q("Kestrova")), q("Kestrova.GRP"));
    EXPECT_EQ(ProductGroupFile(q(""), q("Kv.Setup")), q("Kv.GRP"));
    EXPECT_EQ(ProductGroupFile(q("KESTROVA"), q("Kestrova")), q("GRP"));
}

TEST(SetupWindows, CentredInTheUpperPartOfTheScreen) {
    frmMessage tall;
    tall.Move(0, 0, 3000, forms::screenHeight() * 2);
    CentreOnScreen(tall);
    // A window taller than the screen is not held at the top edge: its middle stays in place and
    // its top goes above the screen.
    EXPECT_LT(tall.Top(), 0);
    frmCopy copy;
    CentreOnScreen(copy);
    // The halves are taken before the subtraction, and whole-number division makes that matter:
    // 650 / 2 - 301 / 2 is 175, while (650 - 301) / 2 is 174.
    EXPECT_EQ(copy.Left(), forms::screenWidth() / 2 - copy.Width() / 2);
    EXPECT_EQ(copy.Top(),
              int(std::lround(forms::screenHeight() * 0.85)) / 2 - copy.Height() / 2);
}

// Without the second argument the ends are held back: 0 shows as 1% and 0.996, which would round
// to 100, as 99%. With it, 0% and 100% can appear, so a bar that is still running never looks
// finished.
TEST(SetupWindows, TheProgressShowsItsPercentage) {
    frmCopy copy;
    copy.picStatus.DrawProgress(0, true);
    EXPECT_EQ(copy.picStatus.Text(), q("0%"));
    copy.picStatus.DrawProgress(0);
    EXPECT_EQ(copy.picStatus.Text(), q("1%"));
    copy.picStatus.DrawProgress(0.996);
    EXPECT_EQ(copy.picStatus.Text(), q("99%"));
    copy.picStatus.DrawProgress(1, true);
    EXPECT_EQ(copy.picStatus.Text(), q("100%"));
    // The bar is drawn without a fault at either end.
    EXPECT_FALSE(copy.picStatus.grab().isNull());
}

TEST_F(SetupSequence, TheStatusWindowCentresItsTextOnTheIcon) {
    ShowStatusMessage(q("Setup is checking for necessary disk space..."));
    frmMessage* w = StatusMessage();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // One line: two icon heights inside, the icon in the middle.
    EXPECT_EQ(w->imgMsg.Top(), w->imgMsg.Height() / 2);
    // Kept now because the next call reuses this window and changes the label's height.
    const int oneLine = w->lblMsg.Height();
    ShowStatusMessage(QString(q("A long status text that wraps. ")).repeated(12));
    EXPECT_EQ(StatusMessage(), w);
    EXPECT_GT(w->lblMsg.Height(), oneLine);
    // With a long text the inside is the text plus half an icon height. For a text of 900 and an
    // icon of 480 that is 1140, so the label starts at 570 - 450 = 120, a quarter icon from the
    // top.
    const int inner = w->lblMsg.Height() + w->imgMsg.Height() / 2;
    EXPECT_EQ(w->lblMsg.Top(), inner / 2 - w->lblMsg.Height() / 2);
    CloseStatusMessage();
    EXPECT_EQ(StatusMessage(), nullptr);
}

TEST_F(SetupSequence, TheDiskSpaceWindowListsEveryDrive) {
    DriveLetters = q("C");
    // Belongs to the letter at the same place in DriveLetters. The first number is the space free
    // and the second the space needed: 30 K needed less 10 K free leaves the 20 K in the last
    // column.
    DriveSpaceTable = {{10 * 1024, 30 * 1024, 512}};
    frmDskSpace window;
    window.Load();
    // One drive fills four entries; the count is asserted first because the lines below index into
    // them.
    ASSERT_EQ(window.rows.size(), 4u);
    EXPECT_EQ(window.rows[0]->Caption(), q("C:"));
    EXPECT_EQ(window.rows[1]->Caption(), q("30 K"));
    EXPECT_EQ(window.rows[2]->Caption(), q("10 K"));
    EXPECT_EQ(window.rows[3]->Caption(), q("20 K"));
    EXPECT_EQ(window.cmdInstall.Caption(), q("&Install Now"));
    window.cmdChgDrv.click();
    // The same 2 that sends the run back to the begin dialog.
    EXPECT_EQ(window.Result, 2);
}

} // namespace
