// The organizer on a real desktop, driven as a user drives it: its workspace windows opened
// from the main window's navigator, their boxes and the date picker answered with the
// keyboard and the mouse. After each, the window the user was working in is active again and
// holds the keyboard, and the user's next key stays there.
#include "organizer/app/Startup.h"
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/education/frmSetup.h"
#include "organizer/education/frmSummary.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"
#include "organizer/session/frmNewSession.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/MsgBox.h"
#include "tests/support/OrganizerGlobals.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WindowDriver.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>

namespace {

using kvtest::boxInFront;
using kvtest::isActive;
using kvtest::Once;
using kvtest::q;
using kvtest::standsAbove;
using kvtest::userClick;
using kvtest::userKey;
using kvtest::userType;
using kvtest::waitUntil;

class OrganizerOnTheDesktop : public kvtest::MachineTest {
protected:
    void SetUp() override {
        kvtest::resetOrganizerGlobals();
        machine.installShippedFiles();
        machine.setNow(QDateTime(QDate(2026, 10, 14), QTime(9, 30)));
        // The Fall 2026 session in progress, the credits the degree needs, removal locked.
        const char* const school[][2] = {{"b0", "09/01/26"}, {"e0", "12/18/26"},
                                         {"b2", "01/19/27"}, {"e2", "05/14/27"},
                                         {"CurSession", "Fall 2026"}, {"R_Core", "30"},
                                         {"R_Major", "60"},  {"R_Free", "30"}};
        for (const auto& [name, value] : school)
            setting(q("\\School Data"), name, value);
        setting(QString(), "DisableDelete", "1");
        // The program as it starts.
        kv::ProvideCurrentSessionWindow();
        kv::ProvideNewSessionWindow();
        kv::ProvideSetupWindow();
        kv::ProvideSummaryWindow();
        kv::Main(QString());
        ASSERT_TRUE(machine.boxes.empty()) << machine.prompts().join(q("|")).toStdString();
        // From here on the boxes are on screen, for the user to answer.
        vb::setMsgBoxResponder({});
        forms::setFileDialogResponder({});
        ASSERT_TRUE(kv::MainForm.loaded());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main(), 20000));
    }
    void TearDown() override {
        delete kv::SummaryForm.loaded();
        delete kv::SetupForm.loaded();
        kvtest::resetOrganizerGlobals();
    }

    static void setting(const QString& subKey, const char* name, const char* value) {
        QString text = q(value);
        kv::WriteProgramSetting(subKey, q(name), text);
    }
    static kv::frmMain& main() { return kv::MainForm(); }

    // Opens a workspace window with a click on its navigator picture, as the user does.
    template <class W> W& openFromTheNavigator(int picture, kv::WindowRef<W>& ref) {
        userClick(main().lblNavigator[picture]);
        EXPECT_TRUE(waitUntil([&] { return ref.loaded() && isActive(*ref.loaded()); }))
            << "the window opened is the active one: " << kvtest::whoIsActive();
        return ref();
    }
    static void userChooseTab(forms::TabControl& tabs, int tab) {
        QTabBar* bar = tabs.tabBar();
        userClick(*bar, bar->tabRect(tab).center());
        EXPECT_TRUE(waitUntil([&] { return tabs.Tab() == tab; }));
    }

    // `act` opens a box of `window`; the user answers it with `answer` (a key). Then the
    // window is active again, with the keyboard on `control`. The box stood above the window.
    static void expectBackAfterBox(QWidget& window, QWidget& control,
                                   const std::function<void()>& act, const QString& answer) {
        bool above = false;
        const Once answerBox([] { return boxInFront() != nullptr; },
                             [&] {
                                 above = standsAbove(*boxInFront(), window);
                                 userKey(answer);
                             });
        act();
        ASSERT_TRUE(waitUntil(
            [&] { return answerBox.ran() && !QApplication::activeModalWidget(); }))
            << "no box came";
        EXPECT_TRUE(above) << "the box stood above the window that opened it";
        EXPECT_TRUE(waitUntil([&] { return isActive(window); })) << kvtest::whoIsActive();
        EXPECT_EQ(QApplication::focusWidget(), &control);
    }
};

// a. The New button of the Project tab with no course chosen: "New Project" says so.
TEST_F(OrganizerOnTheDesktop, TheProjectTabIsBackAfterItsBox) {
    kv::frmCurrent& session = openFromTheNavigator(1, kv::CurrentForm);
    userChooseTab(session.SSTab1, 2);
    expectBackAfterBox(session, session.cmdNew, [&] { userClick(session.cmdNew); }, q("Return"));
}

// b. The due-date picker of a new project, cancelled.
TEST_F(OrganizerOnTheDesktop, TheProjectTabIsBackAfterTheDatePicker) {
    kv::MainDb->Execute(q("INSERT INTO [COURSE - General] VALUES (101, \"C101\", 3, \"Biology\", "
                          "-1, \"0\", 1, \"0\");"),
                        jet::dbFailOnError);
    kv::frmCurrent& session = openFromTheNavigator(1, kv::CurrentForm);
    userChooseTab(session.SSTab1, 2);
    forms::ComboBox& course = session.Project.cbxPrjDescription;
    userClick(course);
    ASSERT_TRUE(waitUntil([&] { return course.view()->isVisible(); }));
    QAbstractItemView& list = *course.view();
    userClick(*list.viewport(),
              list.visualRect(list.model()->index(course.findText(q("Biology")), 0)).center());
    ASSERT_TRUE(waitUntil([&] { return course.Text() == q("Biology"); }));
    userClick(session.cmdNew);
    // The detail opens at the third letter of the new project's name.
    forms::ComboBox& name = session.Project.cbxPrjIdentifier;
    ASSERT_TRUE(waitUntil([&] { return name.isEnabled(); }));
    userClick(*name.lineEdit());
    userType(q("Essay"));
    ASSERT_TRUE(waitUntil([&] { return session.Project.btnPrjDueDate.isEnabled(); }));
    bool above = false;
    const Once cancel(
        [] { return qobject_cast<kv::Calendar*>(boxInFront()) != nullptr; },
        [&] {
            auto* picker = qobject_cast<kv::Calendar*>(boxInFront());
            above = standsAbove(*picker, session);
            userClick(picker->cld_Cancel);
        });
    userClick(session.Project.btnPrjDueDate);
    ASSERT_TRUE(waitUntil([&] { return cancel.ran() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(above);
    EXPECT_TRUE(waitUntil([&] { return isActive(session); }));
    EXPECT_EQ(QApplication::focusWidget(), &session.Project.btnPrjDueDate);
}

// c. A letter in the catalog box: error 1022. The Space after it goes to the catalog box
// (which refuses it with the same box), not to the main window's strip button.
TEST_F(OrganizerOnTheDesktop, TheUsersNextKeyAfterABoxStaysInTheCurrentSession) {
    kv::frmCurrent& session = openFromTheNavigator(1, kv::CurrentForm);
    userChooseTab(session.SSTab1, 0);
    userClick(session.cmdNew);
    ASSERT_TRUE(waitUntil([&] { return session.Schedule.tbxShdInternal.isEnabled(); }));
    QWidget& catalog = *session.Schedule.tbxShdInternal.editor();
    userClick(catalog);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &catalog; }));
    const int mainHeight = main().Height();
    for (const char* key : {"a", "space"})
        expectBackAfterBox(session, catalog, [&] { userKey(q(key)); }, q("Return"));
    EXPECT_EQ(main().Height(), mainHeight) << "the main window kept its view";
    EXPECT_EQ(kv::ReadProgramSetting(QString(), q("StripOnly")), q("0"));
    EXPECT_TRUE(session.Schedule.tbxShdInternal.Text().isEmpty());
}

// d. A box of the General Information Sheet (a space in a name) and one of the Summary (a
// removal while removal is locked).
TEST_F(OrganizerOnTheDesktop, TheSheetAndTheSummaryAreBackAfterTheirBoxes) {
    {
        kv::frmSetup& sheet = openFromTheNavigator(0, kv::SetupForm);
        QWidget& first = *sheet.tbxPrsFirst.editor();
        userClick(first);
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &first; }));
        expectBackAfterBox(sheet, first, [] { userKey(q("space")); }, q("Return"));
        userClick(sheet.cmdClose);
        ASSERT_TRUE(waitUntil([] { return !kv::SetupForm.loaded(); }));
    }
    kv::MainDb->Execute(q("INSERT INTO [COURSE - Finished] VALUES (1, \"BIO 101\", \"Biology\", "
                          "\"Smith\", 4, 3, 1, \"Spring 2026\", 0, \"\");"),
                        jet::dbFailOnError);
    kv::frmSummary& summary = openFromTheNavigator(2, kv::SummaryForm);
    userChooseTab(summary.tabSummaryMain, 1);
    forms::ListBox& courses = summary.Education.lbxEduCourse;
    ASSERT_EQ(courses.ListCount(), 1);
    userClick(*courses.viewport(), courses.visualItemRect(courses.item(0)).center());
    ASSERT_TRUE(waitUntil([&] { return summary.btnRemove.isEnabled(); }));
    expectBackAfterBox(summary, summary.btnRemove, [&] { userClick(summary.btnRemove); },
                       q("Return"));
}

// e. The Summary open already and chosen again from the navigator: the box that warns of the
// credits not set belongs to the main window, and then the Summary comes forward as the
// navigator asks, with the user's next key.
TEST_F(OrganizerOnTheDesktop, TheSummaryChosenAgainComesForwardAfterTheMainWindowsBox) {
    setting(q("\\School Data"), "R_Core", "0"); // read again as the Summary loads
    kv::SchoolData.R_Core = 0;
    const auto chooseSummary = [&] {
        const Once answer([] { return boxInFront() != nullptr; }, [] { userKey(q("Return")); });
        userClick(main().lblNavigator[2]);
        ASSERT_TRUE(waitUntil([&] { return answer.ran() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(waitUntil([] {
            return kv::SummaryForm.loaded() && isActive(*kv::SummaryForm.loaded());
        })) << kvtest::whoIsActive();
    };
    chooseSummary(); // opens it
    // Beside the main window, which the user clicks into again.
    kv::frmSummary& summary = kv::SummaryForm();
    summary.Move(main().Left() + main().Width() + 300, main().Top());
    userClick(main(), QPoint(4, 4));
    ASSERT_TRUE(waitUntil([] { return isActive(main()); }));
    chooseSummary(); // brings it forward
    // Where the next key lands.
    struct KeyWatch : QObject {
        KeyWatch() { qApp->installEventFilter(this); }
        ~KeyWatch() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* receiver, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && receiver->isWidgetType() && !landedIn)
                landedIn = static_cast<QWidget*>(receiver)->window();
            return false;
        }
        QPointer<QWidget> landedIn;
    } keys;
    userKey(q("shift"));
    ASSERT_TRUE(waitUntil([&] { return keys.landedIn != nullptr; }));
    EXPECT_EQ(keys.landedIn.data(), &summary) << kvtest::whoIsActive();
}

} // namespace
