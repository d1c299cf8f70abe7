// A whole session lived through the real windows: started from the main window, filled with
// courses, a project, an exam and aid, ended with the dump, and the next session started.
#include "organizer/session/frmEndSession.h"
#include "organizer/session/frmNewSession.h"
#include "tests/organizer/session/CourseRows.h"
#include "tests/organizer/session/SessionFixture.h"

namespace {

using namespace kvtest;

const QString Product = QStringLiteral("Kestrova\u2122");

// Leaves the program with semester dates but no session. The Provide calls come before the first
// click on the navigator, through which the test opens both windows.
class SessionCycle : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        kv::ChosenSession.clear();
        // 14 October 1996 lies between the Fall begin 09/03/96 and the Fall end 12/20/96, when
        // Fall and Winter are on offer: option 0 is Fall 1996 and option 1 is Winter 1997.
        machine.setNow(QDateTime(QDate(1996, 10, 14), QTime(10, 0)));
        kv::SemesterDates = {};
        kv::SemesterDates.b0 = QStringLiteral("09/03/96");
        kv::SemesterDates.e0 = QStringLiteral("12/20/96");
        kv::SemesterDates.b2 = QStringLiteral("01/21/97");
        kv::SemesterDates.e2 = QStringLiteral("05/16/97");
        // With no session the navigator's entry opens the New session dialog; with one it opens
        // the Current Session window.
        kv::CurrentSession.clear();
        kv::SaveSemesterDates();
        kv::ProgramSettings.MainTitle = Product;
        kv::ProvideCurrentSessionWindow();
        kv::ProvideNewSessionWindow();
    }
    void TearDown() override {
        // An assertion that fails midway can leave either dialog open; delete accepts null when it
        // has gone.
        delete kv::NewSessionForm.loaded();
        delete kv::EndSessionForm.loaded();
        kv::ChosenSession.clear();
        SessionTest::TearDown();
    }
    // Carries out the deletions that closing windows have posted, so the next step does not meet a
    // window on its way out.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The navigator's Current Session item with no session: the dialog, the option, Select.
    static void startSession(kv::frmMain& main, int option) {
        click(main.lblNavigator[1]);
        // loaded does not create the dialog, so null here means that the click opened nothing.
        kv::frmNewSession* dialog = kv::NewSessionForm.loaded();
        ASSERT_NE(dialog, nullptr);
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(dialog->isVisible());
        forms::OptionButton& choice = dialog->optSession[option];
        QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(6, choice.height() / 2));
        click(dialog->cmdSelect);
        settle();
    }
    static kv::frmCurrent& currentWindow(kv::frmMain& main) {
        click(main.lblNavigator[1]);
        kv::frmCurrent& w = *kv::CurrentForm.loaded();
        w.activateWindow();
        // Typed keys need an active window, and this call sets one without waiting for a window
        // manager.
        QApplication::setActiveWindow(&w);
        return w;
    }
    static void enterCourse(kv::frmCurrent& w, const char* description, const char* catalog,
                            const char* code, const char* instructor) {
        // The tab goes first, because cmdNew and cmdApply are shared and work on the tab in front.
        chooseTab(w.SSTab1, 0);
        click(w.cmdNew);
        kv::ScheduleTab& s = w.Schedule;
        type(s.cbxShdDescription, QString::fromLatin1(description));
        type(s.tbxShdInternal, QString::fromLatin1(catalog));
        type(s.tbxShdCode, QString::fromLatin1(code));
        type(s.tbxShdCredits, QStringLiteral("3"));
        // The instructor is picked from the list, written last name, comma, first name, so the
        // entry has to exist before the course is entered.
        choose(s.cbxShdInstructor, QString::fromLatin1(instructor));
        // One index ties the day's check box to its two time fields, so it must be the same in all
        // three lines. The times are typed without a colon.
        click(s.chkShdDay[1]);
        type(s.tbxShdFrom[1], QStringLiteral("900"));
        type(s.tbxShdTo[1], QStringLiteral("1050"));
        click(w.cmdApply);
    }
    static void enterAid(kv::frmCurrent& w, const char* institution, const char* kind,
                         const char* amount) {
        kv::FinancialAidTab& t = w.FinancialAid;
        // Back in front after the date picker, as the desktop brings it.
        QApplication::setActiveWindow(&w);
        chooseTab(w.SSTab1, 4);
        click(t.cmdFANew);
        type(t.cbxFASource, QString::fromLatin1(institution));
        choose(t.cbxFAType, QString::fromLatin1(kind));
        // "Current" is stored as the session it stands for, year first: the final check finds
        // "1996 Fall" in both rows.
        choose(t.cbxFASession, QStringLiteral("Current"));
        type(t.tbxFAAmount, QString::fromLatin1(amount));
        type(t.tbxFAContact, QStringLiteral("desk"));
        click(t.cmdFAAdd);
    }
};

// The steps build on one another: a course needs its instructor, the project and the exam need a
// course, and a session without courses cannot be ended.
TEST_F(SessionCycle, FromFall1996IntoWinter1997) {
    kv::frmMain& main = kv::MainForm();
    main.show();
    startSession(main, 0);
    EXPECT_EQ(kv::CurrentSession, QStringLiteral("Fall 1996"));
    EXPECT_EQ(main.Caption(), Product + QStringLiteral("-Fall 1996"));

    {
        kv::frmCurrent& w = currentWindow(main);
        chooseTab(w.SSTab1, 1);
        click(w.cmdNew);
        choose(w.Instructor.cbxInsTitle, QStringLiteral("Dr."));
        type(w.Instructor.tbxInsFirst, QStringLiteral("Ada"));
        type(w.Instructor.cbxInsLast, QStringLiteral("Lovelace"));
        click(w.cmdApply);
        enterCourse(w, "Calculus I", "101", "MATH101", "Lovelace,Ada");
        // "Assigned, None" is the entry for no instructor, and the archive later shows its last
        // name, "Assigned".
        enterCourse(w, "History", "303", "HIS", "Assigned, None");
        EXPECT_EQ(generalRows(machine).size(), 2);
        // The course lists of the other tabs are filled when the window loads.
        ASSERT_TRUE(closeWindow(w));
    }

    kv::frmCurrent& w = currentWindow(main);
    chooseTab(w.SSTab1, 2);
    choose(w.Project.cbxPrjDescription, QStringLiteral("Calculus I"));
    click(w.cmdNew);
    type(w.Project.cbxPrjIdentifier, QStringLiteral("Essay"));
    // The braces must come through the store and the dump unchanged, which the check of the file
    // text confirms.
    type(w.Project.tbxPrjTopic, QStringLiteral("Limits {and} series"));
    choose(w.Project.cbxPrjImportance, QStringLiteral("Gotta do it"));
    pickDateWith(w.Project.btnPrjDueDate, QDate(1996, 10, 30));
    click(w.cmdApply);
    chooseTab(w.SSTab1, 3);
    choose(w.Exam.cbxExmDescription, QStringLiteral("History"));
    click(w.cmdNew);
    type(w.Exam.cbxExmSubject, QStringLiteral("Midterm"));
    // Takes the first entry whatever its text, as no later check depends on the exam's importance.
    choose(w.Exam.cbxExmImportance, w.Exam.cbxExmImportance.List(0));
    pickDateWith(w.Exam.btnExmDueDate, QDate(1996, 11, 4));
    click(w.cmdApply);
    // The project and the exam are rows of the same table.
    EXPECT_EQ(rows().size(), 2u);

    chooseTab(w.SSTab1, 5);
    // 1 October 1996 is a Tuesday: the 30th is in cell 32.
    EXPECT_EQ(w.TaskCalendar.cld_Day[32].Caption(), QStringLiteral("30"));
    // 30 October is the project's due date; the exam falls in November, outside the month shown.
    EXPECT_EQ(w.TaskCalendar.cld_Day[32].BackColor(), forms::vbActiveTitleBar);

    enterAid(w, "State Fund", "State Aid", "1200");
    enterAid(w, "City Bank", "Subsidized Loan", "800");
    EXPECT_EQ(w.FinancialAid.lbxFAItems.ListCount(), 2);
    // 1200 + 800 = 2000. Just the 800 is a subsidized loan, so it alone appears in the loan sum.
    // Leading blanks bring both texts to the same width.
    EXPECT_EQ(w.FinancialAid.lblFASummaryTotal.Caption(), QStringLiteral("  $2,000.00"));
    EXPECT_EQ(w.FinancialAid.lblFASummarySLoans.Caption(), QStringLiteral("    $800.00"));

    // From here on the list of prompts holds just the boxes that ending the session raises.
    machine.boxes.clear();
    chooseTab(w.SSTab1, 0);
    click(w.Schedule.cmdEndSession);
    kv::frmEndSession* dialog = kv::EndSessionForm.loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("End session Fall 1996"));
    // The check box starts off, so one click asks for the dump.
    dialog->end_DumpCheck.click();
    click(dialog->end_YesBtn);
    settle();
    // The prompt shows the folder with a backslash, while the file is read further down through
    // the Linux path of the same folder.
    const QString folder = machine.programFolder() + QLatin1Char('\\');
    EXPECT_EQ(
        prompts(),
        (QStringList{"Fall 1996 session has been ended.\rData rewritten successfully.",
                     "Fall 1996 project data has been dumped into\r" + folder + "prjFall6.txt"}));
    EXPECT_EQ(main.Caption(), Product);
    EXPECT_FALSE(main.SHSCurrent.Enabled());
    EXPECT_TRUE(main.SHDates.Enabled());

    // The clock has not moved and the dates outlast the session, so Winter is still on offer. The
    // finished courses belong to Fall, so no question gets in the way.
    startSession(main, 1);
    EXPECT_EQ(kv::CurrentSession, QStringLiteral("Winter 1997"));
    EXPECT_EQ(main.Caption(), Product + QStringLiteral("-Winter 1997"));

    // The archive keeps the last name alone, "Lovelace" from "Lovelace,Ada", and the session year
    // first.
    EXPECT_EQ(storedRows(machine, "SELECT Code, Description, Instructor, Grade, Credits, "
                                  "Requirement, Completed FROM \"COURSE - Finished\" ORDER BY ID;"),
              (QStringList{"MATH101|Calculus I|Lovelace|0|3|1|1996 Fall",
                           "HIS|History|Assigned|0|3|1|1996 Fall"}));
    EXPECT_TRUE(generalRows(machine).isEmpty());
    EXPECT_TRUE(rows().empty());
    // Financial aid stays in its table when the session ends, unlike the courses and the project
    // and exam items.
    EXPECT_EQ(storedRows(machine, "SELECT Kind, Applied, Received FROM \"FINANCIAL AID\" "
                                  "ORDER BY ID;"),
              (QStringList{"State Aid|1996 Fall|1200", "Subsidized Loan|1996 Fall|800"}));
    const QString dump = QString::fromLatin1(
        readAll(machine.programFolderLinux() + QStringLiteral("/prjFall6.txt")));
    EXPECT_TRUE(dump.startsWith(QStringLiteral(" *********************************")));
    EXPECT_TRUE(dump.contains(QStringLiteral(" Session: Fall 1996\r\n")));
    // Due dates are stored and dumped with blanks between the parts, so 30 October 1996 reads 10
    // 30 96.
    EXPECT_TRUE(
        dump.contains(QStringLiteral("[PROJECT ID]\r\nEssay\r\n[TOPIC]\r\nLimits {and} series\r\n"
                                     "[COURSE]\r\nCalculus I\r\n[DUE]\r\n10 30 96\r\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("[EXAM SUBJECT]\r\nMidterm\r\n[COURSE]\r\nHistory\r\n"
                                             "[DUE]\r\n11 04 96\r\n")));
    EXPECT_TRUE(dump.endsWith(QStringLiteral("***END OF DATA DUMP\r\n")));
    // Read as raw text, so the new session is seen as written to disk and not as the program loads
    // it.
    const QString hive = QString::fromUtf8(readAll(machine.root() + QStringLiteral("/user.reg")));
    EXPECT_TRUE(hive.contains(QStringLiteral("\"CurSession\"=\"Winter 1997\"")))
        << hive.toStdString();
}

} // namespace
