// Every window of the four programs as the user meets it: each control that shows lies
// inside its container's inside (the window's client area, a frame, a tab, a picture box's
// inner area), on every tab the user can bring to the front. A control that the design
// places partly outside on purpose is named in its row with the reason.
#include "organizer/core/DataFile.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/education/frmEditCourse.h"
#include "organizer/education/frmEditFinance.h"
#include "organizer/education/frmSetup.h"
#include "organizer/education/frmSummary.h"
#include "organizer/mainwin/frmAddressBook.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/frmOptions.h"
#include "organizer/mainwin/frmProgress.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"
#include "organizer/session/frmEndSession.h"
#include "organizer/session/frmNewSession.h"
#include "organizer/session/frmTaskList.h"
#include "platform/forms/ControlHandlers.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/Twips.h"
#include "reminder/TaskList.h"
#include "setup/DiskSpace.h"
#include "setup/PathDialog.h"
#include "setup/RemoteServerDetails.h"
#include "setup/SetupGlobals.h"
#include "setup/SetupWindows.h"
#include "setup/WizardDialogs.h"
#include "tests/organizer/session/SessionFixture.h"
#include "uninstall/Uninstall.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <vector>

namespace {

using kvtest::q;
using Controls = std::vector<const QWidget*>;

class WindowFit;

struct WindowCase {
    const char* name;   // the test's name: the window and what it shows
    const char* window; // the window's designed name
    // Opens the window as its program does; a modal one has gone again when this returns.
    std::function<void(WindowFit&)> open;
    // The controls the design places partly outside their container, and why.
    std::function<Controls(forms::Form&)> outside;
    const char* note;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFit : public kvtest::SessionTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A window the test makes and keeps until its end.
    template <class W> W& own(std::unique_ptr<W> window) {
        W& w = *window;
        owned.push_back(std::move(window));
        return w;
    }
    // The organizer's main window in the view the settings choose.
    static void showMain(kv::Byte toolbar, kv::Byte stripOnly) {
        kv::ProgramSettings.Toolbar = toolbar;
        kv::ProgramSettings.StripOnly = stripOnly;
        kv::MainForm().Show();
    }

private:
    std::vector<std::unique_ptr<forms::Form>> owned;
};

void WindowFit::SetUp() {
    SessionTest::SetUp();
    // The reminder finds the data file where the organizer's settings name it.
    kv::ProgramSettings.DataSource = machine.programFolder() + q("\\data.qdb");
    kv::SaveProgramSettings();

    // The setup as its start-up leaves it, with a list that offers TCP/IP for a remote server.
    const QString windows = machine.root() + q("/drive_c/WINDOWS");
    QDir().mkpath(windows);
    QFile list(windows + q("/SETUP.LST"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Setup]\nTitle=Kestrova\nProtocol1=ncacn_ip_tcp,TCP/IP\n");
    list.close();
    QFile ini(machine.root() + q("/machine.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Network]\nProtocolSequences=ncacn_ip_tcp\n");
    ini.close();
    kvsetup::SetupListPath = q("C:\\WINDOWS\\SETUP.LST");
    kvsetup::AppName = q("Kestrova");
    kvsetup::SetupTitle = q("Kestrova Setup");
    kvsetup::DestDir = q("C:\\KV\\");
    kvsetup::DriveLetters = q("CD");
    kvsetup::DriveSpaceTable = {{40 * 1024 * 1024, 3 * 1024 * 1024, 512},
                                {2 * 1024 * 1024, 1024 * 1024, 512}};
    kvsetup::setEndSetupHandler([](forms::Form*, int&) {});
    kvsetup::InstallWizardDialogs();
}

void WindowFit::TearDown() {
    kvsetup::CloseStatusMessage();
    kvsetup::CloseCopyDialog();
    kvsetup::setSequenceSteps({});
    kvsetup::setEndSetupHandler({});
    kvsetup::DriveSpaceTable.clear();
    kvsetup::DriveLetters.clear();
    owned.clear();
    SessionTest::TearDown();
}

QString describe(const QWidget& control) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(&control))
        text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(&control))
        text = l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(&control))
        text = g->title();
    const QRect r = control.geometry();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5 x %6")
        .arg(QString::fromLatin1(control.metaObject()->className()), text.left(40))
        .arg(forms::pixelsToTwips(r.x()))
        .arg(forms::pixelsToTwips(r.y()))
        .arg(forms::pixelsToTwips(r.width()))
        .arg(forms::pixelsToTwips(r.height()));
}

// What a control's container shows of it: a picture box its inner area, counted from the
// corner its controls are placed from; any other container (the client area, a frame, a
// tab) the whole of itself.
QRect insideOf(const QWidget& container) {
    if (auto* box = dynamic_cast<const forms::PictureBox*>(&container))
        return QRect(QPoint(0, 0), box->contentsRect().size());
    return container.rect();
}

// The controls of the window the user sees now that reach past their container.
QList<const QWidget*> controlsOutside(const forms::Form& window) {
    QList<const QWidget*> found;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!dynamic_cast<const forms::ControlHandlers*>(w) || !w->isVisibleTo(&window))
            continue;
        if (!insideOf(*w->parentWidget()).contains(w->geometry()))
            found << w;
    }
    return found;
}

// Looks at the window with its tab in front, then with each other tab the user can choose.
QList<const QWidget*> controlsOutsideOnEveryTab(forms::Form& window) {
    QList<const QWidget*> found = controlsOutside(window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        auto* tabs = dynamic_cast<forms::TabControl*>(w);
        if (!tabs || !tabs->isVisibleTo(&window))
            continue;
        const int front = tabs->Tab();
        for (int tab = 0; tab < tabs->Tabs(); ++tab) {
            if (tab == front || !tabs->TabEnabled(tab))
                continue;
            tabs->setTab(tab);
            found << controlsOutside(window);
        }
        tabs->setTab(front);
    }
    return found;
}

forms::Form* shownWindow(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<forms::Form*>(top);
            form && form->isVisible() && form->Name() == name)
            return form;
    return nullptr;
}

TEST_P(WindowFit, EveryShownControlLiesInsideItsContainer) {
    const WindowCase& c = GetParam();
    bool looked = false;
    int waits = 0;
    // Runs once the window is on screen, inside the modal loop of a modal one.
    std::function<void()> look = [&] {
        forms::Form* window = shownWindow(QString::fromLatin1(c.window));
        if (!window) {
            if (++waits < 50)
                QTimer::singleShot(0, look);
            return;
        }
        looked = true;
        const Controls designed = c.outside ? c.outside(*window) : Controls{};
        QSet<const QWidget*> outside;
        for (const QWidget* w : controlsOutsideOnEveryTab(*window)) {
            if (outside.contains(w))
                continue;
            outside << w;
            if (std::find(designed.begin(), designed.end(), w) == designed.end())
                ADD_FAILURE() << c.window << ": " << describe(*w).toStdString()
                              << " reaches past the inside of its container, "
                              << forms::pixelsToTwips(insideOf(*w->parentWidget()).width()) << " x "
                              << forms::pixelsToTwips(insideOf(*w->parentWidget()).height())
                              << " twips";
        }
        // A designed exception that fits is no exception: the note would be wrong.
        for (const QWidget* w : designed)
            EXPECT_TRUE(outside.contains(w)) << c.window << ": " << describe(*w).toStdString()
                                             << " fits, yet the row says " << c.note;
        window->Hide();
    };
    QTimer::singleShot(0, look);
    c.open(*this);
    while (!looked && waits < 50)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(looked) << c.window << " never showed";
}

kv::frmMain& mainWindow(forms::Form& window) {
    return dynamic_cast<kv::frmMain&>(window);
}

const WindowCase Cases[] = {
    // The organizer.
    {"MainFullView", "frmMain", [](WindowFit&) { WindowFit::showMain(1, 0); }, {}, ""},
    {"MainFullViewWithoutToolbar", "frmMain", [](WindowFit&) { WindowFit::showMain(0, 0); },
     [](forms::Form& w) {
         return Controls{&mainWindow(w).tbrToolbar, &mainWindow(w).cmdStrip};
     },
     "with the toolbar off the strip is 60 twips high and hides the toolbar and Strip button"},
    {"MainStripView", "frmMain", [](WindowFit&) { WindowFit::showMain(1, 1); },
     [](forms::Form& w) {
         return Controls{&mainWindow(w).tabDataAccess, &mainWindow(w).imgOLLogo,
                         &mainWindow(w).cmdExit};
     },
     "the strip view shows the toolbar strip alone"},
    {"Progress", "frmProgress", [](WindowFit&) { kv::ShowProgress(); }, {}, ""},
    {"Options", "frmOptions", [](WindowFit&) { kv::OptionsForm().Show(); }, {}, ""},
    {"AddressBook", "frmAddressBook", [](WindowFit&) { kv::AddressBookForm().Show(); }, {}, ""},
    {"CurrentSession", "frmCurrent", [](WindowFit&) { kv::CurrentForm().Show(); }, {}, ""},
    {"EndSession", "frmEndSession", [](WindowFit&) { kv::EndSessionForm().Show(); }, {}, ""},
    {"TaskList", "frmTaskList", [](WindowFit&) { kv::TaskListForm().Show(); }, {}, ""},
    {"DatePicker", "Calendar", [](WindowFit&) { kv::PickDate(110, 1); }, {}, ""},
    {"NewSession",
     "frmNewSession",
     [](WindowFit&) {
         kv::SemesterDates.CurSession.clear();
         kv::CurrentSession.clear();
         kv::NewSessionForm().Show();
     },
     {},
     ""},
    {"InformationSheet", "frmSetup", [](WindowFit&) { kv::SetupForm().Show(); }, {}, ""},
    {"Summary", "frmSummary", [](WindowFit&) { kv::SummaryForm().Show(); }, {}, ""},
    {"EditCourse",
     "frmEditCourse",
     [](WindowFit&) { kv::EditCourseForm().Show(forms::Form::vbModal); },
     {},
     ""},
    {"EditFinance",
     "frmEditFinance",
     [](WindowFit&) { kv::EditFinanceForm().Show(forms::Form::vbModal); },
     {},
     ""},
    // The reminder.
    {"Reminder",
     "TaskList",
     [](WindowFit& t) { t.own(std::make_unique<reminder::TaskList>()).Show(); },
     {},
     ""},
    // The setup.
    {"SetupBackdrop",
     "frmSetupMain",
     [](WindowFit& t) {
         kvsetup::frmSetupMain& w = t.own(std::make_unique<kvsetup::frmSetupMain>());
         w.lblTopTitle0.setCaption(q("Kestrova 2.0"));
         w.lblTopTitle1.setCaption(q("Kestrova 2.0"));
         w.Move(0, 0, forms::screenWidth(), forms::screenHeight());
         w.Show();
     },
     {},
     ""},
    {"SetupStatusMessage",
     "frmMessage",
     [](WindowFit&) {
         kvsetup::ShowStatusMessage(q("Please wait while Setup initializes and checks the disk "
                                      "space the installation needs on your computer."));
     },
     {},
     ""},
    {"SetupCopy", "frmCopy", [](WindowFit&) { kvsetup::OpenCopyDialog(); }, {}, ""},
    {"SetupDiskSpace", "frmDskSpace", [](WindowFit&) { kvsetup::ShowDiskSpaceWindow(); }, {}, ""},
    {"SetupWelcome",
     "frmWelcome",
     [](WindowFit&) { kvsetup::CurrentSequenceSteps().welcome(); },
     {},
     ""},
    {"SetupBegin", "frmBegin", [](WindowFit&) { kvsetup::CurrentSequenceSteps().begin(); }, {}, ""},
    {"SetupPath", "frmPath", [](WindowFit&) { kvsetup::AskForPath(q("D")); }, {}, ""},
    {"SetupRemoteServer",
     "frmRemoteServerDetails",
     [](WindowFit& t) {
         QString address, protocol;
         t.own(std::make_unique<kvsetup::frmRemoteServerDetails>())
             .GetServerDetails(q("C:\\KV\\X.VBR"), address, protocol);
     },
     {},
     ""},
    {"SetupRemoteServerAddressKnown",
     "frmRemoteServerDetails",
     [](WindowFit& t) {
         QString address = q("srv"), protocol;
         t.own(std::make_unique<kvsetup::frmRemoteServerDetails>())
             .GetServerDetails(q("C:\\KV\\X.VBR"), address, protocol);
     },
     {},
     ""},
    {"SetupBye", "frmBye", [](WindowFit&) { kvsetup::CurrentSequenceSteps().bye(); }, {}, ""},
    // The uninstaller.
    {"Uninstall",
     "frmUninstall",
     [](WindowFit& t) { t.own(std::make_unique<uninstall::frmUninstall>()).Show(); },
     {},
     ""},
    {"UninstallComplete",
     "frmUninstall",
     [](WindowFit& t) {
         uninstall::frmUninstall& w = t.own(std::make_unique<uninstall::frmUninstall>());
         w.Show();
         uninstall::ShowRemovalComplete(w);
     },
     {},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Windows, WindowFit, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
