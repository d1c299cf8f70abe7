/*
 * Presses the main window's toolbar buttons and menu items and checks what comes out: programs
 * started, links opened, help topics asked for, workspace windows, the address book and the
 * options window. The fixture's ShellRecorder holds what went to the desktop, while message boxes
 * gather in machine.boxes. A test first puts programs and stored settings in place, then calls
 * start(), which runs the organizer and empties the boxes, so later counts begin at zero.
 * provideWorkspaces() registers providers that hand out windows owned by the fixture.
 */
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/Commands.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "organizer/mainwin/frmAddressBook.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/frmOptions.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/ShellOpen.h"
#include "tests/organizer/core/OrganizerTest.h"
#include "tests/platform/shell/ShellRecorder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <vector>

namespace {

using kvtest::q;

const QString NoClient = q("Error during execution or no client assigned.\r\nUse Options panel to "
                           "specify custom client.");

// A workspace window as its module provides it: it notes the tab it was asked to open on.
class Workspace : public forms::Form {
public:
    Workspace() : forms::Form(q("frmWorkspace"), kv::OrganizerWindowClass) {
        // The page is read on loading and not on construction, because the fixture reuses one
        // object: after Unload the next opening loads it again and picks up the new page.
        onLoad = [this] { startPage = kv::StartPage; };
        Move(0, 0, 3000, 2000);
    }
    int startPage = -1;
};

// The organizer started on a fresh machine; programs, links and help are recorded.
class CommandsTest : public kvtest::OrganizerTest {
protected:
    void TearDown() override {
        // The windows go before the base class takes its part down. Deleting the null that
        // loaded() gives for an absent form does nothing.
        workspaces.clear();
        delete kv::OptionsForm.loaded();
        delete kv::AddressBookForm.loaded();
        OrganizerTest::TearDown();
    }
    kv::frmMain& start() {
        storeValue(QString(), q("Toolbar"), q("1"));
        kv::Main(QString());
        machine.boxes.clear();
        return kv::MainForm();
    }
    void provideWorkspaces() {
        for (kv::Workspace which :
             {kv::Workspace::Setup, kv::Workspace::Current, kv::Workspace::Summary}) {
            // The lambda copies which but reaches the map through the fixture. The window is made
            // on the first request; later requests get the same object, which the map goes on
            // owning.
            kv::provideWorkspace(which, [this, which]() -> forms::Form& {
                std::unique_ptr<Workspace>& window = workspaces[which];
                if (!window)
                    window = std::make_unique<Workspace>();
                return *window;
            });
        }
    }
    // An executable on drive C:; its Linux path.
    QString makeProgram(const QString& relative) {
        // For example Windows/notepad becomes drive_c/Windows/notepad below the machine's root. A
        // setting names it as C:\Windows\notepad.exe, though the file itself has no .exe.
        const QString path = machine.root() + q("/drive_c/") + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    QStringList prompts() const {
        QStringList list;
        for (const vb::MsgBoxCall& box : machine.boxes)
            list << box.prompt;
        return list;
    }
    std::map<kv::Workspace, std::unique_ptr<Workspace>> workspaces;
    kvtest::ShellRecorder shell;
    std::vector<win::ProgramStart>& starts = shell.starts;
    std::vector<QUrl>& opened = shell.opened;
    std::vector<win::HelpCall>& help = shell.help;
};

TEST_F(CommandsTest, ExternalProgramSettingsRunOrSayWhyNot) {
    const QString notepad = makeProgram(q("Windows/notepad"));
    struct Case {
        const char* setting;
        const char* message; // "" none
        bool started;
    };
    // A setting ends in one of two ways: one program started and no box, or one box and no start.
    // Kestrova's own path gets its own message, and a setting of blanks counts as an empty one.
    const Case cases[] = {
        {"C:\\Windows\\notepad.exe /a.txt", "", true},
        {"C:\\Program Files\\Kestrova\\Kestrova.exe", "Kestrova already running.", false},
        {"C:\\Data.qdb\\browser.exe", "Could not execute program or file.",
         false},
        {"C:\\Windows\\KVAB.exe", "Could not execute program or file.", false},
        {"C:\\Windows\\missing.exe", "Could not execute program or file.", false},
        {"", "Error during execution or no client assigned.", false},
        {"   ", "Error during execution or no client assigned.", false},
    };
    for (const Case& c : cases) {
        machine.boxes.clear();
        starts.clear();
        kv::RunProgramSetting(q(c.setting));
        EXPECT_EQ(starts.size(), c.started ? 1u : 0u) << c.setting;
        if (*c.message) {
            ASSERT_EQ(machine.boxes.size(), 1u) << c.setting;
            EXPECT_TRUE(machine.boxes[0].prompt.contains(q(c.message))) << c.setting;
        } else {
            EXPECT_TRUE(machine.boxes.empty()) << c.setting;
        }
    }
    // The last line of the table left starts empty, so the single entry here comes from this call
    // and its parts can be looked at.
    kv::RunProgramSetting(q("C:\\Windows\\notepad.exe /a.txt"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, notepad);
    EXPECT_EQ(starts[0].arguments, QStringList({"/a.txt"}));
    // The program starts in the root of drive C:, not in its own folder Windows. Canonical paths
    // are compared so that two spellings of one directory match.
    EXPECT_EQ(QDir(starts[0].workingDirectory).canonicalPath(),
              QDir(machine.root() + q("/drive_c")).canonicalPath());
    EXPECT_FALSE(kv::IsForeignProgram(q("C:\\KV\\QDB.DBF")));
    EXPECT_TRUE(kv::IsForeignProgram(q("C:\\Windows\\notepad.exe")));
}

TEST_F(CommandsTest, ToolbarRunsTheProgramsOfTheOptions) {
    const QString editor = makeProgram(q("Tools/editor"));
    const QString mail = makeProgram(q("Tools/mailer"));
    // Stored ahead of start(), so they are in place when the organizer runs. What follows the
    // program's name has to arrive as a separate argument.
    storeValue(q("\\App"), q("Editor"), q("C:\\Tools\\editor.exe /notes.txt"));
    storeValue(q("\\App"), q("Mail"), q("C:\\Tools\\mailer.exe"));
    kv::frmMain& main = start();
    main.tbrToolbar.onButtonClick(13);
    main.tbrToolbar.onButtonClick(14);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].program, editor);
    EXPECT_EQ(starts[0].arguments, QStringList({"/notes.txt"}));
    EXPECT_EQ(starts[1].program, mail);
    EXPECT_TRUE(starts[1].arguments.isEmpty());
    main.tbrToolbar.onButtonClick(15); // no browser set
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].endsWith(NoClient));
    main.tbrToolbar.onButtonClick(11);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), kv::InfoPageAddress);
}

TEST_F(CommandsTest, AddressBookButtonOpensTheBuiltInBookOnlyForTheExactWord) {
    kv::frmMain& main = start();
    // An empty setting and the exact word both mean the built-in book. The setting is changed in
    // memory, since start() has already run.
    for (const char* builtIn : {"", "Kestrova"}) {
        kv::ProgramSettings.AddrBook = q(builtIn);
        main.tbrToolbar.onButtonClick(8);
        ASSERT_NE(kv::AddressBookForm.loaded(), nullptr) << builtIn;
        EXPECT_TRUE(kv::AddressBookForm.loaded()->isVisible()) << builtIn;
        EXPECT_EQ(kv::AddressBookForm.loaded()->Caption(), q("Address Book"));
        kv::AddressBookForm.loaded()->Unload();
        // Carries out any deletion still posted, so that the next pass begins without a loaded
        // book.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(machine.boxes.empty());
    // Another case is someone else's program, which here cannot be found.
    kv::ProgramSettings.AddrBook = q("kestrova");
    main.tbrToolbar.onButtonClick(8);
    EXPECT_EQ(kv::AddressBookForm.loaded(), nullptr);
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts().value(0).contains(q("Could not execute program or file.")));
}

TEST_F(CommandsTest, ShortcutsOpenTheirWindowsOnTheirTabs) {
    provideWorkspaces();
    kv::frmMain& main = start();
    // Menu item, the window it opens and the tab it asks for. Within one window no tab comes
    // twice, so an item wired to its neighbour's tab is noticed.
    const std::tuple<forms::Menu*, kv::Workspace, int> items[] = {
        {&main.SHEducation, kv::Workspace::Summary, 1},
        {&main.SHFinancialAid, kv::Workspace::Summary, 2},
        {&main.SHStatsGraph, kv::Workspace::Summary, 3},
        {&main.SHCalendar, kv::Workspace::Current, 5},
        {&main.SHExams, kv::Workspace::Current, 3},
        {&main.SHFinancialAid2, kv::Workspace::Current, 4},
        {&main.SHInstructors, kv::Workspace::Current, 1},
        {&main.SHProjects, kv::Workspace::Current, 2},
        {&main.SHSchedule, kv::Workspace::Current, 0},
        {&main.SHAddTransfer, kv::Workspace::Setup, 1},
        {&main.SHDates, kv::Workspace::Setup, 2},
        {&main.SHUser, kv::Workspace::Setup, 0},
    };
    for (const auto& [item, which, page] : items) {
        item->action()->trigger();
        ASSERT_TRUE(workspaces[which]) << page;
        EXPECT_TRUE(workspaces[which]->isVisible());
        EXPECT_EQ(workspaces[which]->startPage, page) << item->Caption().toStdString();
        // Unloaded so that the next item for this window loads it afresh; on an open window
        // startPage would keep its old value.
        workspaces[which]->Unload();
    }
    // An open window comes forward on the tab it shows.
    main.SHSchedule.action()->trigger();
    // SHExams asks for tab 3, but the window is already open on tab 0, from SHSchedule, and stays
    // there.
    main.SHExams.action()->trigger();
    EXPECT_EQ(workspaces[kv::Workspace::Current]->startPage, 0);
    main.SHEducation.action()->trigger();
    main.tbrToolbar.onButtonClick(9);
    EXPECT_EQ(workspaces[kv::Workspace::Summary]->startPage, 1);
    EXPECT_TRUE(machine.boxes.empty());
}

TEST_F(CommandsTest, HelpCommandsShowTheHelpFileWholeOrATopic) {
    kv::frmMain& main = start();
    main.SHAuthorsNote.action()->trigger();
    main.SHAboutKVReminder.action()->trigger();
    main.SHUsingHelp.action()->trigger();
    main.tbrToolbar.onButtonClick(2);
    ASSERT_EQ(help.size(), 4u);
    const QString file = windowsPath(q("kv.hlp"));
    // In the order of the four commands above: the author's note asks for the contents, the
    // reminder for topic 102, and the last menu item and toolbar button 2 both for topic 101.
    const std::pair<unsigned, int> wanted[] = {{win::HELP_CONTENTS, 0},
                                               {win::HELP_CONTEXTPOPUP, 102},
                                               {win::HELP_CONTEXTPOPUP, 101},
                                               {win::HELP_CONTEXTPOPUP, 101}};
    for (size_t i = 0; i < help.size(); ++i) {
        EXPECT_EQ(help[i].helpFile, file) << i;
        EXPECT_EQ(help[i].command, wanted[i].first) << i;
        EXPECT_EQ(help[i].topic, wanted[i].second) << i;
    }
    // The shipped help file has every topic the commands and windows ask for.
    machine.installShippedFile(q("kv.hlp"));
    for (int topic : {kv::HelpTopicGeneral, kv::HelpTopicUsingHelp, kv::HelpTopicReminder,
                      kv::HelpTopicAddressBook})
        EXPECT_FALSE(win::helpTopic(linuxPath(q("kv.hlp")), topic).isEmpty()) << topic;
    // Without it, the user is told.
    win::setHelpRecorder({});
    // The recorder was taken off first, so the command goes on to the file itself instead of being
    // noted down.
    QFile::remove(linuxPath(q("kv.hlp")));
    main.SHAuthorsNote.action()->trigger();
    EXPECT_EQ(prompts().size(), 1);
}

TEST_F(CommandsTest, OptionsOpenModalFromTheToolbarAndModelessFromTheMenu) {
    kv::frmMain& main = start();
    bool modal = false;
    // Queued before the click, because a modal window keeps onButtonClick from returning. The
    // timer fires inside that window's event loop, notes whether it is modal and unloads it, which
    // lets the click come back.
    QTimer::singleShot(0, [&modal] {
        kv::frmOptions* options = kv::OptionsForm.loaded();
        modal = options && options->isVisible() && QApplication::activeModalWidget() == options;
        if (options)
            options->Unload();
    });
    main.tbrToolbar.onButtonClick(1);
    EXPECT_TRUE(modal);
    main.SHOptions.action()->trigger();
    ASSERT_NE(kv::OptionsForm.loaded(), nullptr);
    EXPECT_TRUE(kv::OptionsForm.loaded()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(kv::OptionsForm.loaded()->Caption(), q("Kestrova options"));
    // Asked again while it is open, it only comes forward.
    main.tbrToolbar.onButtonClick(1);
    // Reaching this line shows that the second click did not wait: no timer is queued this time to
    // close a modal window.
    EXPECT_TRUE(kv::OptionsForm.loaded()->isVisible());
    EXPECT_TRUE(machine.boxes.empty());
}

} // namespace
