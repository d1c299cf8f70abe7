/*
 * Drives the organizer's main window with simulated mouse, menu and window events and checks what
 * the user would see and what gets stored. Each test calls start(), which runs kv::Main and makes
 * the window active, so settings that must be read at startup are stored before it, and dates or
 * credits are set after it. Windows opened from the navigator come from factories registered by
 * provideWorkspaces(), and opened() tells which of them are showing. The tests share the global
 * state in kv with the program, while the fixture's machine records message boxes and program ends
 * and supplies queued answers.
 */
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/frmProgress.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "tests/organizer/core/OrganizerTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

namespace {

// The caption while no session is set; with one, CaptionTest expects the session name after it,
// joined by a dash.
const QString MainTitle = QStringLiteral("Kestrova\u2122");
// Colours here have blue in the high byte and red in the low one, so this is blue 80, green 80 and
// red 0 in hex. Read as red-green-blue it would be olive.
constexpr long Teal = 0x00808000L;

// A workspace window as its module will provide it: it reads StartPage when it loads and
// notes what the user saw meanwhile.
class Workspace : public forms::Form {
public:
    // Everything is sampled in the constructor, once per window. The caller must therefore have
    // set StartPage and shown the progress box before the factory runs, and a window that is
    // merely shown again keeps its first values.
    explicit Workspace(const QString& caption)
        : forms::Form(QStringLiteral("frmWorkspace"), kv::OrganizerWindowClass),
          startPage(kv::StartPage) {
        setCaption(caption);
        Move(0, 0, 3000, 2000);
        // loaded() gives null when no progress box is loaded. The cursor is looked at last, so the
        // flag becomes true only with the box visible and the hourglass on the main window at the
        // same moment.
        const kv::frmProgress* progress = kv::ProgressForm.loaded();
        progressShown =
            progress && progress->isVisible() && kv::MainForm().cursor().shape() == Qt::WaitCursor;
    }
    int startPage;
    bool progressShown = false;
};

class MainWindowTest : public kvtest::OrganizerTest {
protected:
    // The windows are destroyed before the base class tears down. Left to the map's own destructor
    // they would outlive that teardown, because a fixture's members go only after TearDown has
    // returned.
    void TearDown() override {
        workspaces.clear();
        OrganizerTest::TearDown();
    }

    // The organizer starts and its main window is the active one; the user has shown the
    // toolbar before (a first start has it hidden).
    kv::frmMain& start(bool toolbar = true) {
        // Stored before kv::Main, since the window takes its toolbar state from the settings as it
        // starts. With false nothing is written, so a test can keep a value it stored itself or
        // leave the setting absent.
        if (toolbar)
            storeValue(QString(), "Toolbar", "1");
        kv::Main(QString());
        kv::frmMain& main = kv::MainForm();
        main.activateWindow();
        // Sets Qt's idea of the active window directly, without waiting for a window manager to
        // grant the request above. The events this causes are then delivered before the test goes
        // on.
        QApplication::setActiveWindow(&main);
        QCoreApplication::processEvents();
        return main;
    }

    // The modules of the workspace windows provide them.
    void provideWorkspaces() {
        // Each entry pairs a window the navigator can ask for with the caption its substitute
        // gets.
        const std::pair<kv::Workspace, const char*> windows[] = {
            {kv::Workspace::Setup, "General Information Sheet"},
            {kv::Workspace::Current, "Current Session"},
            {kv::Workspace::Summary, "Summary"},
            {kv::Workspace::NewSession, "New session"}};
        for (const auto& [which, caption] : windows) {
            // The factory builds its window on the first request and returns the same one
            // afterwards; the fixture's map keeps ownership and the caller gets a reference. The
            // names are captured with initialisers because a lambda cannot portably capture
            // structured bindings in C++17.
            kv::provideWorkspace(which, [this, which = which, caption = caption]() -> forms::Form& {
                std::unique_ptr<Workspace>& window = workspaces[which];
                if (!window)
                    window = std::make_unique<Workspace>(QString::fromLatin1(caption));
                return *window;
            });
        }
    }
    // Null when the window was never built and also when it was built but is hidden. It uses find,
    // so that asking does not add an empty entry to the map.
    Workspace* opened(kv::Workspace which) {
        auto it = workspaces.find(which);
        return it != workspaces.end() && it->second && it->second->isVisible() ? it->second.get()
                                                                               : nullptr;
    }

    // Takes text rather than dates, so that tests can also pass words and incomplete dates.
    // Leaving out the session clears CurSession, it does not keep the earlier one.
    static void setDates(const char* b0, const char* e0, const char* b2, const char* e2,
                         const char* session = "") {
        kv::SemesterDates.b0 = QString::fromLatin1(b0);
        kv::SemesterDates.e0 = QString::fromLatin1(e0);
        kv::SemesterDates.b2 = QString::fromLatin1(b2);
        kv::SemesterDates.e2 = QString::fromLatin1(e2);
        kv::SemesterDates.CurSession = QString::fromLatin1(session);
    }

    static void click(QWidget& widget) {
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
    }
    // The pointer moves over a point of the window, as the mouse would move it there.
    static void hover(kv::frmMain& main, QWidget& widget, QPoint at = QPoint(-1, -1)) {
        // A negative x stands for the centre of the widget; y is not examined.
        if (at.x() < 0)
            at = widget.rect().center();
        // The move is sent to the native window and not to the widget, so Qt itself finds what
        // lies under the pointer and produces the enter and leave events. The point must therefore
        // be converted to the main window's coordinates.
        QTest::mouseMove(main.windowHandle(), widget.mapTo(&main, at));
        QCoreApplication::processEvents();
    }

    // Owns the windows the factories have built; a key appears once its window has been asked for.
    std::map<kv::Workspace, std::unique_ptr<Workspace>> workspaces;
};

// Buttons count from 1. Twelve of the eighteen have a tip; the other six, 3, 7, 10, 12, 16 and 17,
// must be separators.
TEST_F(MainWindowTest, ToolbarHasItsEighteenButtonsWithPicturesAndTips) {
    kv::frmMain& main = start();
    const std::map<int, QString> tips = {{1, "Program Options"},
                                         {2, "Help me..."},
                                         {4, "General information"},
                                         {5, "Current session"},
                                         {6, "Summary"},
                                         {8, "Address Book"},
                                         {9, "Summary Stats"},
                                         {11, "Kestrova info [InterNET]"},
                                         {13, "Run external editor"},
                                         {14, "Run E-mail client"},
                                         {15, "Run WWW Browser"},
                                         {18, "Position switch"}};
    ASSERT_EQ(main.tbrToolbar.ButtonCount(), 18);
    for (int index = 1; index <= 18; ++index) {
        const auto tip = tips.find(index);
        // Checks both directions at once: a button without a tip has to be a separator, and one
        // with a tip must not be.
        EXPECT_EQ(main.tbrToolbar.isSeparator(index), tip == tips.end()) << index;
        if (tip == tips.end())
            continue;
        EXPECT_EQ(main.tbrToolbar.Button(index).toolTip(), tip->second);
        // Drawn sharp for a screen of twice the density as well.
        const QPixmap picture = main.tbrToolbar.Button(index).icon().pixmap(QSize(16, 16), 2.0);
        // QIcon does not enlarge a picture beyond its source, so an icon holding only 16 by 16
        // pixels would come back at that size and fail here.
        EXPECT_EQ(picture.size(), QSize(32, 32)) << index;
        // A blank picture counts as all gray too, so this also catches icons that came out empty.
        EXPECT_FALSE(picture.toImage().allGray()) << index;
    }
    // One past the last button raises an error instead of returning some other button.
    EXPECT_THROW(main.tbrToolbar.Button(19), vb::RuntimeError);
}

TEST_F(MainWindowTest, MenusHoldTheirItemsWithTheirShortcuts) {
    kv::frmMain& main = start();
    // Lists a menu's entries in order, with a dash for each separator, so one comparison covers
    // texts, order and grouping. The ampersands are part of the text and mark the access keys.
    auto titles = [](const forms::Menu& menu) {
        QStringList list;
        for (const QAction* item : menu.popup()->actions())
            list << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return list;
    };
    EXPECT_EQ(titles(main.SHTFile), QStringList({"E&xit..."}));
    EXPECT_EQ(titles(main.SHTOptions),
              QStringList({"&Toolbar", "&Strip view", "-", "&Settings..."}));
    EXPECT_EQ(titles(main.SHTShortcuts), QStringList({"Summary", "Current session", "Setup"}));
    EXPECT_EQ(titles(main.SHSSetup),
              QStringList({"Add &taken course...", "Semester &dates...", "&User data..."}));
    EXPECT_EQ(titles(main.SHTHelp),
              QStringList({"&Author's Note...", "&KV Reminder...", "&Using help..."}));
    const std::pair<forms::Menu*, const char*> shortcuts[] = {
        {&main.SHEducation, "Ctrl+E"},   {&main.SHFinancialAid, "Ctrl+F"},
        {&main.SHStatsGraph, "Ctrl+G"},  {&main.SHCalendar, "Ctrl+L"},
        {&main.SHExams, "Ctrl+T"},       {&main.SHFinancialAid2, "Ctrl+A"},
        {&main.SHInstructors, "Ctrl+I"}, {&main.SHProjects, "Ctrl+P"},
        {&main.SHSchedule, "Ctrl+S"}};
    for (const auto& [item, keys] : shortcuts)
        EXPECT_EQ(item->action()->shortcut(), QKeySequence(QString::fromLatin1(keys))) << keys;
    // Separators count as entries in these two sizes.
    EXPECT_EQ(titles(main.SHSCurrent).size(), 6);
    EXPECT_EQ(titles(main.SHSSummary).size(), 3);
}

TEST_F(MainWindowTest, OpensInTheFullViewWithItsPicturesAndVersion) {
    kv::frmMain& main = start();
    EXPECT_EQ(main.Caption(), MainTitle);
    // Heights and positions are in twips. This is the full view with the toolbar showing; without
    // the toolbar it is 3365, and the strip view is 775.
    EXPECT_EQ(main.Height(), 3705);
    // The designed width is the inside's; the outer width adds the border.
    EXPECT_EQ(forms::pixelsToTwips(main.ClientArea()->width()), 6345);
    // 6435 less the 6345 inside leaves 90 twips for the left and right borders together.
    EXPECT_EQ(main.Width(), 6435);
    EXPECT_TRUE(main.SHTFile.action()->isVisible());
    EXPECT_EQ(main.cmdStrip.Caption(), QStringLiteral("St&rip"));
    EXPECT_EQ(main.lblVersion.Caption(), QStringLiteral("Version 2.0"));
    EXPECT_EQ(main.tabDataAccess.TabCaption(0), QStringLiteral("Organizer files"));
    EXPECT_EQ(main.tabDataAccess.TabCaption(1), QStringLiteral("About"));
    EXPECT_EQ(kv::OpenWorkspaceCount, 0);
    const qreal ratio = main.devicePixelRatioF();
    for (int i = 0; i < 3; ++i) {
        for (const forms::Image* image : {&main.imgNavigator[i], &main.imgShade[i]}) {
            EXPECT_FALSE(image->Picture().isNull()) << i;
            EXPECT_EQ(image->Picture().devicePixelRatio(), ratio);
            // The picture must hold as many device pixels as the screen uses for the control: at a
            // ratio of 2, an image 32 pixels wide needs a picture 64 wide. One drawn at plain size
            // would be stretched and blurred.
            EXPECT_EQ(image->Picture().size(), image->size() * ratio);
        }
        EXPECT_EQ(main.picNavFrame[i].BackColor(), Teal);
        // A visible shade on all three means that no navigator item starts out highlighted.
        EXPECT_TRUE(main.imgShade[i].Visible());
    }
    EXPECT_FALSE(main.imgOLLogo.Picture().isNull());
    EXPECT_FALSE(main.picKVIcon.Picture().isNull());
    EXPECT_FALSE(main.windowIcon().isNull());
    EXPECT_FALSE(main.fraHelpAll.Visible());
    EXPECT_EQ(main.fraHelpKVR.property("HelpContextID").toInt(), 102);
}

TEST_F(MainWindowTest, StripViewShowsTheToolbarAloneAndFullViewComesBackInPlace) {
    kv::frmMain& main = start();
    // The button switches between the two views, and its caption names the view it leads to, not
    // the current one.
    click(main.cmdStrip);
    EXPECT_EQ(main.Height(), 775);
    for (forms::Menu* menu : {&main.SHTFile, &main.SHTShortcuts, &main.SHTHelp, &main.SHTOptions})
        EXPECT_FALSE(menu->action()->isVisible());
    EXPECT_EQ(main.cmdStrip.Caption(), QStringLiteral("&Full View"));
    EXPECT_EQ(main.picToolbarFrame.Height(), 390);
    // The toolbar is all that the strip view shows, so it stays on and is stored as on.
    EXPECT_TRUE(main.SHToolbar.action()->isChecked());
    EXPECT_EQ(programValue(QString(), "StripOnly"), QStringLiteral("1"));
    EXPECT_EQ(programValue(QString(), "Toolbar"), QStringLiteral("1"));
    EXPECT_TRUE(main.picToolbarFrame.hasFocus());

    click(main.cmdExit); // out of sight in the strip view: nothing happens
    EXPECT_EQ(machine.ends, 0);
    EXPECT_TRUE(main.isVisible());

    // Moved while in the strip view, to show that going back to the full view restores the height
    // only, keeps the new place and stores it.
    main.Move(1500, 900);
    click(main.cmdStrip);
    EXPECT_EQ(main.Height(), 3705);
    EXPECT_EQ(main.Left(), 1500);
    EXPECT_EQ(main.Top(), 900);
    EXPECT_EQ(programValue("\\Windows\\Main", "WinX"), QStringLiteral("1500"));
    EXPECT_EQ(programValue("\\Windows\\Main", "WinY"), QStringLiteral("900"));
    EXPECT_EQ(programValue(QString(), "StripOnly"), QStringLiteral("0"));
    EXPECT_TRUE(main.SHTFile.action()->isVisible());
    EXPECT_EQ(main.cmdStrip.Caption(), QStringLiteral("St&rip"));

    main.SHStripView.action()->trigger(); // the menu item switches the same way
    EXPECT_EQ(main.Height(), 775);
}

TEST_F(MainWindowTest, ARememberedStripViewComesBackWithItsToolbar) {
    // The two settings contradict each other: strip view, but no toolbar. The strip view wins, and
    // the toolbar is switched on and stored as 1. start(false) is needed here, as start() would
    // overwrite the stored 0 and hide the conflict.
    storeValue(QString(), "StripOnly", "1");
    storeValue(QString(), "Toolbar", "0");
    kv::frmMain& main = start(false);
    EXPECT_EQ(main.Height(), 775);
    EXPECT_FALSE(main.SHTHelp.action()->isVisible());
    EXPECT_EQ(main.picToolbarFrame.Height(), 390);
    EXPECT_EQ(programValue(QString(), "Toolbar"), QStringLiteral("1"));
}

TEST_F(MainWindowTest, ToolbarOffMovesEverythingUpAndOnAgainBack) {
    kv::frmMain& main = start();
    main.SHToolbar.action()->trigger();
    EXPECT_FALSE(main.SHToolbar.action()->isChecked());
    EXPECT_EQ(programValue(QString(), "Toolbar"), QStringLiteral("0"));
    // Everything below the toolbar moves by 340 twips: the height goes from 3705 to 3365, the tabs
    // from 480 to 140 and the exit button from 2580 to 2240. The toolbar frame itself shrinks by
    // 330, from 390 to 60, and does not vanish.
    EXPECT_EQ(main.Height(), 3365);
    EXPECT_EQ(main.picToolbarFrame.Height(), 60);
    EXPECT_EQ(main.tabDataAccess.Top(), 140);
    EXPECT_EQ(main.imgOLLogo.Top(), 440);
    EXPECT_EQ(main.cmdExit.Top(), 2240);

    // The second switch must give back exactly the starting numbers; a rounding error in either
    // direction would show up as drift.
    main.SHToolbar.action()->trigger();
    EXPECT_TRUE(main.SHToolbar.action()->isChecked());
    EXPECT_EQ(programValue(QString(), "Toolbar"), QStringLiteral("1"));
    EXPECT_EQ(main.Height(), 3705);
    EXPECT_EQ(main.picToolbarFrame.Height(), 390);
    EXPECT_EQ(main.tabDataAccess.Top(), 480);
    EXPECT_EQ(main.imgOLLogo.Top(), 780);
    EXPECT_EQ(main.cmdExit.Top(), 2580);
}

TEST_F(MainWindowTest, TheFirstStartHasNoToolbarAndSavesEverySetting) {
    // Nothing is stored beforehand, so the values read below were written by the start itself.
    kv::frmMain& main = start(false);
    EXPECT_EQ(programValue(QString(), "Toolbar"), QStringLiteral("0"));
    EXPECT_EQ(programValue(QString(), "StripOnly"), QStringLiteral("0"));
    EXPECT_EQ(main.Height(), 3365);
    EXPECT_FALSE(main.SHToolbar.action()->isChecked());
    EXPECT_EQ(main.tabDataAccess.Top(), 140);
}

TEST_F(MainWindowTest, PositionSwitchGoesTopLeftThenTopRightThenTopLeft) {
    // The remembered place is in neither corner, so the first switch has to move the window. After
    // that the button alternates between left and right.
    storeValue("\\Windows\\Main", "WinX", "1500");
    storeValue("\\Windows\\Main", "WinY", "900");
    kv::frmMain& main = start();
    const std::pair<int, int> corners[] = {
        {0, 0}, {forms::screenWidth() - main.Width(), 0}, {0, 0}};
    for (const auto& [left, top] : corners) {
        main.tbrToolbar.Button(18).trigger();
        EXPECT_EQ(main.Left(), left);
        EXPECT_EQ(main.Top(), top);
    }
}

TEST_F(MainWindowTest, CloseEndsTheProgramInTheFullView) {
    kv::frmMain& main = start();
    click(main.cmdExit);
    EXPECT_EQ(machine.ends, 1);
}

// File, Exit is the way the program ends: the whole shutdown, as the close box runs it.
TEST_F(MainWindowTest, FileExitEndsTheProgramThroughTheShutdown) {
    // LastBackup gets a text that is no date, so any value written by the backup differs from it.
    storeValue(QString(), "BackupOnExit", "1");
    storeValue(QString(), "LastBackup", "earlier");
    kv::frmMain& main = start();
    main.Move(900, 600);
    // Written while the program is running, so its absence afterwards shows that the shutdown
    // removed it.
    writeFile("data.ldb", "lock");
    machine.boxes.clear();
    main.SHExit.action()->trigger();
    EXPECT_EQ(machine.ends, 1);
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(kv::MainDb);
    EXPECT_EQ(contents("data.kvb"), contents("data.qdb")) << "backed up";
    EXPECT_NE(programValue(QString(), "LastBackup"), QStringLiteral("earlier"));
    EXPECT_FALSE(exists("data.ldb"));
    // Leaving the program stores the window's place as well, not only a change of view.
    EXPECT_EQ(programValue("\\Windows\\Main", "WinX"), QStringLiteral("900"));
    EXPECT_EQ(programValue("\\Windows\\Main", "WinY"), QStringLiteral("600"));
}

// A workspace window that refuses to go (its save failed) keeps the program running.
class RefusingWorkspace : public forms::Form {
public:
    RefusingWorkspace() : forms::Form(QStringLiteral("frmCurrent"), kv::OrganizerWindowClass) {
        Move(0, 0, 3000, 2000);
        // Registering on load is how the shutdown comes to know of this window and ask it.
        // Unloading takes it off again, which matters because the test keeps the window on its
        // stack and a registered pointer would outlive it.
        onLoad = [this] { kv::registerWorkspaceWindow(this); };
        // A cancel value other than 0 refuses the unload. The handler also notes the reason it was
        // given and whether the data file was open, because a window can save only while it is.
        onQueryUnload = [this](int& cancel, int unloadMode) {
            modes << unloadMode;
            dataFileWasOpen = kv::MainDb != nullptr;
            cancel = refuse;
        };
        onUnload = [this](int&) { kv::unregisterWorkspaceWindow(this); };
    }
    // 1 refuses to close; the test sets 0 to let the window go.
    int refuse = 1;
    QList<int> modes;
    bool dataFileWasOpen = false;
};

TEST_F(MainWindowTest, AWorkspaceWindowThatStaysKeepsTheMainWindowAndTheDataFile) {
    kv::frmMain& main = start();
    RefusingWorkspace current;
    current.Show();
    // Three ways to leave: the close box, the menu item and the exit button. Each lambda has its
    // own type, so they are wrapped in std::function to fit in one list.
    for (auto close : {std::function<void()>([&] { main.windowHandle()->close(); }),
                       std::function<void()>([&] { main.SHExit.action()->trigger(); }),
                       std::function<void()>([&] { click(main.cmdExit); })}) {
        close();
        QCoreApplication::processEvents();
        EXPECT_EQ(machine.ends, 0);
        EXPECT_TRUE(main.isVisible());
        EXPECT_TRUE(main.Loaded());
        EXPECT_TRUE(kv::MainDb) << "the data file stays open";
        EXPECT_TRUE(current.isVisible());
    }
    // Each time asked as the end of the program, while the data file was open.
    EXPECT_EQ(current.modes, QList<int>({forms::Form::vbAppWindows, forms::Form::vbAppWindows,
                                         forms::Form::vbAppWindows}));
    EXPECT_TRUE(current.dataFileWasOpen);

    // Once the window agrees, the same menu item goes all the way through, so the earlier refusals
    // left nothing behind that blocks a later exit.
    current.refuse = 0;
    main.SHExit.action()->trigger();
    EXPECT_FALSE(current.isVisible());
    EXPECT_EQ(machine.ends, 1);
    EXPECT_FALSE(kv::MainDb);
}

// The fixed border: the user cannot size the window nor maximise it, whatever the desktop
// does.
TEST_F(MainWindowTest, TheMainWindowCannotBeResizedNorMaximised) {
    kv::frmMain& main = start();
    const QSize size = main.size();
    // Equal minimum and maximum sizes are what fix the window's size.
    EXPECT_EQ(main.minimumSize(), size);
    EXPECT_EQ(main.maximumSize(), size);
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // Resizing the native window bypasses the widget's own limits, much as a desktop could, so the
    // form has to restore its size when the event arrives.
    main.windowHandle()->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.size(), size);
    EXPECT_EQ(main.Height(), 3705);
    main.windowHandle()->setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.WindowState(), forms::Form::vbNormal);
    EXPECT_EQ(main.Height(), 3705) << "still the full view";
    // The exit button works only in the full view, so this also shows that the attempts above did
    // not switch the view.
    click(main.cmdExit);
    EXPECT_EQ(machine.ends, 1);
}

// The four semester dates as text, the answer waiting for the prompt, whether the workspace
// factories are registered, and whether the information sheet should open as a result.
struct MissingDatesCase {
    const char* b0;
    const char* e0;
    const char* b2;
    const char* e2;
    int answer;
    bool provided;
    bool setupOpens;
};

class MissingDatesTest : public MainWindowTest,
                         public ::testing::WithParamInterface<MissingDatesCase> {};

TEST_P(MissingDatesTest, CurrentSessionAsksToSetTheDatesFirst) {
    const MissingDatesCase& c = GetParam();
    if (c.provided)
        provideWorkspaces();
    kv::frmMain& main = start();
    setDates(c.b0, c.e0, c.b2, c.e2);
    // Disabled beforehand, so that finding the item enabled later proves that the click did it.
    main.SHDates.setEnabled(false);
    // The answer has to be queued before the click, because the prompt comes up and is answered
    // while the click is being handled.
    machine.answers.push_back(c.answer);
    click(main.lblNavigator[1]);
    // An assertion that stops the test, since the lines below read the first box.
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              QStringLiteral("Semester dates are not set or set incorrectly.\r\nUntil this is "
                             "corrected no session can be initialized.\r\n\r\nDo you wish to set "
                             "them up now?\r\n"));
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbYesNo | vb::vbCritical);
    EXPECT_EQ(machine.boxes[0].title, QStringLiteral("System Message"));
    EXPECT_EQ(kv::MsgAnswer, c.answer);
    EXPECT_TRUE(main.SHDates.action()->isEnabled());
    Workspace* setup = opened(kv::Workspace::Setup);
    EXPECT_EQ(setup != nullptr, c.setupOpens);
    if (setup) {
        EXPECT_EQ(setup->startPage, 2) << "the sheet opens on its semester dates";
    }
    // Setting up the dates does not lead on to a session: neither session window opens, even when
    // the answer was yes.
    EXPECT_FALSE(opened(kv::Workspace::NewSession));
    EXPECT_FALSE(opened(kv::Workspace::Current));
    EXPECT_FALSE(kv::ProgressForm.loaded());
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor) << "the hourglass is gone";
}

// One bad date out of four is enough: an empty one, the word Set, or one without a year. Yes and
// no are both tried, since only yes may open the sheet.
INSTANTIATE_TEST_SUITE_P(
    Dates, MissingDatesTest,
    ::testing::Values(
        MissingDatesCase{"08/26/96", "12/15/96", "", "05/10/97", vb::vbYes, true, true},
        MissingDatesCase{"08/26/96", "12/15/96", "", "05/10/97", vb::vbNo, true, false},
        MissingDatesCase{"Set", "12/15/96", "01/13/97", "05/10/97", vb::vbYes, true, true},
        MissingDatesCase{"08/26/96", "12/15/96", "01/13/97", "5/19", vb::vbNo, true, false},
        // the sheet's module not there yet: the prompt, and nothing opens
        MissingDatesCase{"", "", "", "", vb::vbYes, false, false}));

TEST_F(MainWindowTest, CurrentSessionWithDatesOpensTheNewSessionDialogOrTheSession) {
    provideWorkspaces();
    kv::frmMain& main = start();
    setDates("08/26/96", "12/15/96", "01/13/97", "05/10/97");
    main.SHDates.setEnabled(false);
    // All dates are good and no session is set, so the click leads straight to the new session
    // dialog without a prompt.
    click(main.lblNavigator[1]);
    EXPECT_TRUE(machine.boxes.empty());
    ASSERT_TRUE(opened(kv::Workspace::NewSession));
    EXPECT_TRUE(opened(kv::Workspace::NewSession)->progressShown);
    EXPECT_TRUE(main.SHDates.action()->isEnabled());
    EXPECT_FALSE(opened(kv::Workspace::Current));
    EXPECT_FALSE(kv::ProgressForm.loaded());

    // opened() counts visible windows only, so hiding the dialog lets the last check show that it
    // was not brought up again.
    opened(kv::Workspace::NewSession)->hide();
    // With a session named, the same command opens that session and turns the dates item off. It
    // is given through the toolbar this time, which must behave like the navigator label.
    setDates("08/26/96", "12/15/96", "01/13/97", "05/10/97", "Fall 1996");
    main.tbrToolbar.Button(5).trigger();
    ASSERT_TRUE(opened(kv::Workspace::Current));
    EXPECT_EQ(opened(kv::Workspace::Current)->startPage, 0);
    EXPECT_FALSE(main.SHDates.action()->isEnabled());
    EXPECT_FALSE(opened(kv::Workspace::NewSession));
}

TEST_F(MainWindowTest, SummaryOpenAlreadyGetsTheFocusAndNoWarningWithoutSession) {
    provideWorkspaces();
    kv::frmMain& main = start();
    click(main.lblNavigator[2]);
    Workspace* summary = opened(kv::Workspace::Summary);
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->progressShown);
    // A value the constructor would not set here. If the window were built anew, StartPage would
    // replace it.
    summary->startPage = -1; // what the window shows now
    // The main window becomes active again first, otherwise the summary would still have the focus
    // and the check below would prove nothing.
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    main.tbrToolbar.Button(6).trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened(kv::Workspace::Summary), summary) << "the same window";
    EXPECT_EQ(summary->startPage, -1) << "it was not loaded again";
    EXPECT_EQ(QApplication::activeWindow(), summary);
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_FALSE(kv::ProgressForm.loaded());
}

struct CreditCase {
    const char* session;
    int major, core, free;
    bool warned;
};

class CreditWarningTest : public MainWindowTest,
                          public ::testing::WithParamInterface<CreditCase> {};

TEST_P(CreditWarningTest, SummaryWarnsOfMissingCreditRequirementsDuringASession) {
    provideWorkspaces();
    kv::frmMain& main = start();
    // The warning depends on this variable, which is separate from the CurSession that setDates()
    // fills.
    kv::CurrentSession = QString::fromLatin1(GetParam().session);
    kv::SchoolData.R_Major = kv::Byte(GetParam().major);
    kv::SchoolData.R_Core = kv::Byte(GetParam().core);
    kv::SchoolData.R_Free = kv::Byte(GetParam().free);
    click(main.lblNavigator[2]);
    if (GetParam().warned) {
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.boxes[0].prompt,
                  QStringLiteral("Credit requirements to complete the program are not entered "
                                 "correctly or at all.\rYou should go to 'General Information "
                                 "Sheet' and specify them so that Kestrova can provide you with "
                                 "an accurate information."));
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbOKOnly | vb::vbInformation);
        EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Warning..."));
    } else {
        EXPECT_TRUE(machine.boxes.empty());
    }
    // The warning only informs: the summary opens with it or without it.
    EXPECT_TRUE(opened(kv::Workspace::Summary));
}

// Each requirement is zero once while the other two are filled in, and each zero alone brings the
// warning. Without a session even three zeros stay silent.
INSTANTIATE_TEST_SUITE_P(Requirements, CreditWarningTest,
                         ::testing::Values(CreditCase{"Fall 1996", 30, 0, 12, true},
                                           CreditCase{"Fall 1996", 0, 40, 12, true},
                                           CreditCase{"Fall 1996", 30, 40, 0, true},
                                           CreditCase{"Fall 1996", 30, 40, 12, false},
                                           CreditCase{"", 0, 0, 0, false}));

TEST_F(MainWindowTest, GeneralInformationOpensOnItsFirstTab) {
    provideWorkspaces();
    kv::frmMain& main = start();
    // A page left over from an earlier opening; the button must reset it to 0 before the sheet is
    // built.
    kv::StartPage = 3;
    main.tbrToolbar.Button(4).trigger();
    ASSERT_TRUE(opened(kv::Workspace::Setup));
    EXPECT_EQ(opened(kv::Workspace::Setup)->startPage, 0);
    EXPECT_TRUE(opened(kv::Workspace::Setup)->progressShown);
}

TEST_F(MainWindowTest, WithoutTheWorkspaceModulesTheNavigatorOpensNothing) {
    kv::frmMain& main = start();
    // Good dates keep the middle label from asking about missing ones, so the empty list of boxes
    // concerns only the absent windows.
    setDates("08/26/96", "12/15/96", "01/13/97", "05/10/97");
    const QWidgetList before = QApplication::topLevelWidgets();
    for (int i = 0; i < 3; ++i)
        click(main.lblNavigator[i]);
    EXPECT_TRUE(machine.boxes.empty());
    QWidgetList visible;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &main)
            visible << w;
    EXPECT_TRUE(visible.isEmpty());
    EXPECT_FALSE(kv::ProgressForm.loaded());
}

// The path is walked in order and only the state at its end is checked, so {2, 40, 0} means label
// 2, then the bare window, then label 0, which must be the one lit.
struct HoverCase {
    const char* name;
    std::vector<int> path; // 0..2 a label, 10+i picture frame i, 20+i picture i, 30 tab, 40 window
    int highlighted;       // -1 none
};
// GoogleTest uses this to print the parameter of a failing case by name; without it the output
// would be the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const HoverCase& c) {
    return os << c.name;
}

class HoverTest : public MainWindowTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverTest, ThePointedItemLightsUpAndTheOthersStayShaded) {
    kv::frmMain& main = start();
    // The inside of the window, reached as the parent of the toolbar frame; step 40 points at a
    // spot on it.
    QWidget& client = *main.picToolbarFrame.parentWidget();
    for (int step : GetParam().path) {
        // The ranges are tested in rising order, so each branch needs only its upper limit: 12
        // fails the first test, passes the second and becomes frame 2, while 20 becomes picture 0.
        if (step < 3)
            hover(main, main.lblNavigator[step]);
        else if (step < 20)
            hover(main, main.picNavFrame[step - 10], QPoint(2, 2));
        else if (step < 30)
            hover(main, main.imgNavigator[step - 20]);
        else if (step == 30)
            hover(main, main.tabDataAccess,
                  main.tabDataAccess.rect().bottomRight() - QPoint(10, 10));
        else
            hover(main, client, QPoint(forms::twipsToPixels(4980), forms::twipsToPixels(650)));
    }
    // A highlight has three signs that must change together: the frame's colour, the hidden shade
    // and the label's border. With -1 no index matches, so all three items have to be plain.
    for (int i = 0; i < 3; ++i) {
        const bool lit = i == GetParam().highlighted;
        EXPECT_EQ(main.picNavFrame[i].BackColor(), lit ? forms::vbWindowBackground : Teal) << i;
        EXPECT_EQ(main.imgShade[i].Visible(), !lit) << i;
        EXPECT_EQ(main.lblNavigator[i].BorderStyle(), lit ? 1 : 0) << i;
    }
}

// Only the label lights an item. Moving on to the picture or frame of the same item puts the
// highlight out, just as moving to the tabs or the bare window does.
INSTANTIATE_TEST_SUITE_P(Paths, HoverTest,
                         ::testing::Values(HoverCase{"CurrentSession", {1}, 1},
                                           HoverCase{"SummaryAfterCurrentSession", {1, 2}, 2},
                                           HoverCase{"GeneralThenItsPicture", {0, 20}, -1},
                                           HoverCase{"SummaryThenItsFrame", {2, 12}, -1},
                                           HoverCase{"CurrentSessionThenTheTab", {1, 30}, -1},
                                           HoverCase{"SummaryThenTheWindow", {2, 40}, -1},
                                           HoverCase{"BackToGeneral", {2, 40, 0}, 0}));

TEST_F(MainWindowTest, HighlightNavigatorIgnoresOtherModesAndIndexes) {
    kv::frmMain& main = start();
    main.HighlightNavigator(1, 1);
    // Valid indexes are 0 to 2, so 3 and -1 fall just outside, and the last pair has a valid index
    // with an unknown mode. Item 1 must stay lit through all of them.
    for (auto [mode, index] : {std::pair<int, int>{1, 3}, {1, -1}, {2, 0}}) {
        main.HighlightNavigator(std::int16_t(mode), std::int16_t(index));
        EXPECT_EQ(main.picNavFrame[1].BackColor(), forms::vbWindowBackground);
        EXPECT_EQ(main.lblNavigator[1].BorderStyle(), 1);
    }
    // Mode 1 without an index changes nothing, whereas mode 0 without one clears the highlight.
    main.HighlightNavigator(1);
    EXPECT_EQ(main.lblNavigator[1].BorderStyle(), 1);
    main.HighlightNavigator(0);
    EXPECT_EQ(main.picNavFrame[1].BackColor(), Teal);
}

struct CaptionCase {
    const char* session;
    QString main;
    QString minimised;
};

class CaptionTest : public MainWindowTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, MinimisedTheWindowShowsTheShortTitle) {
    // Stored before the start, because the session is loaded from the settings there and the first
    // caption already depends on it.
    storeValue("\\School Data", "CurSession", QString::fromLatin1(GetParam().session));
    kv::frmMain& main = start();
    EXPECT_EQ(main.Caption(), GetParam().main);
    main.setWindowState(forms::Form::vbMinimized);
    EXPECT_EQ(main.Caption(), GetParam().minimised);
    // Restoring must bring the long caption back; the short one serves the minimised window only.
    main.setWindowState(forms::Form::vbNormal);
    EXPECT_EQ(main.Caption(), GetParam().main);
}

// Without a session the minimised caption is a fixed text, otherwise the bare session name without
// the program's title.
INSTANTIATE_TEST_SUITE_P(Sessions, CaptionTest,
                         ::testing::Values(CaptionCase{"", MainTitle, "No session"},
                                           CaptionCase{"Fall 1996", MainTitle + " - Fall 1996",
                                                       "Fall 1996"}));

TEST_F(MainWindowTest, ActivationEnablesTheMenusOfTheSessionState) {
    kv::frmMain& main = start();
    EXPECT_FALSE(main.SHSCurrent.action()->isEnabled());
    EXPECT_TRUE(main.SHDates.action()->isEnabled());
    // The window has to lose activation first, as making the active window active again causes no
    // event. The session changes in between, so the menus can learn of it only from the new
    // activation.
    QApplication::setActiveWindow(nullptr);
    kv::SemesterDates.CurSession = QStringLiteral("Spring 1997");
    QApplication::setActiveWindow(&main);
    EXPECT_TRUE(main.SHSCurrent.action()->isEnabled());
    EXPECT_FALSE(main.SHDates.action()->isEnabled());
}

TEST_F(MainWindowTest, ShowMainWindowEnablesTheStripButtonWhenNoWorkspaceIsOpen) {
    kv::frmMain& main = start();
    main.cmdStrip.setEnabled(false);
    // The count is set by hand to act as an open workspace window, without creating one.
    kv::OpenWorkspaceCount = 1;
    kv::ShowMainWindow(0);
    EXPECT_FALSE(main.isVisible());
    kv::ShowMainWindow(1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.cmdStrip.isEnabled()) << "a workspace window is still open";
    // Only with the count at 0 does showing the main window enable the strip button again.
    kv::OpenWorkspaceCount = 0;
    kv::ShowMainWindow(1);
    EXPECT_TRUE(main.cmdStrip.isEnabled());
}

TEST_F(MainWindowTest, ProgressBoxIsCentredAndSaysToWait) {
    start();
    kv::ShowProgress();
    kv::frmProgress* progress = kv::ProgressForm.loaded();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->lblWait.Caption(),
              QStringLiteral("Accessing your records. Please wait..."));
    EXPECT_EQ(progress->Width(), 3915);
    // Centring may be off by up to one pixel, because twips are rounded to whole pixels on the
    // screen.
    EXPECT_NEAR(progress->Left(), (forms::screenWidth() - 3915) / 2, forms::TwipsPerPixel);
    EXPECT_EQ(kv::MainForm().cursor().shape(), Qt::WaitCursor);
    // Hiding unloads the box instead of just making it invisible, so the pointer fetched above
    // must not be used after this.
    kv::HideProgress();
    EXPECT_FALSE(kv::ProgressForm.loaded());
}

} // namespace
