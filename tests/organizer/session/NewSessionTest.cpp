/*
 * Drives the New session dialog with mouse clicks against a clock set for the case, and checks
 * which of the four options are enabled, what reaches the stored semester dates and what the main
 * window shows. The fixture writes four dates, a test sets the day with today, opens the dialog,
 * and picks with select, which also reports whether the dialog went away. SemesterDates,
 * CurrentSession and ChosenSession are globals that outlast a dialog, so they are reset between
 * tests and, where a loop needs it, between cases. Rows of finished courses bring up the warning
 * question.
 */
#include "organizer/core/Messages.h"
#include "organizer/session/frmNewSession.h"
#include "tests/organizer/session/SessionFixture.h"
#include "tests/support/HiveReplaces.h"

#include <array>
#include <QMap>

namespace {

using kvtest::q;

// The escape is the trade mark sign, so the caption checks also cover a character outside ASCII.
const QString Product = q("Kestrova\u2122");

// No session in progress; the organizer's four semester dates as given.
class NewSessionTest : public kvtest::SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // A choice outlives its dialog, so one left by an earlier test would be taken by a Select
        // without a click.
        kv::ChosenSession.clear();
        kv::ProgramSettings.MainTitle = Product;
        setDates("09/01/94", "12/20/94", "01/20/95", "05/15/95");
    }
    void TearDown() override {
        // A test may end with its dialog still open. Deleting null does nothing, so this also
        // serves when Select or Cancel has closed it.
        delete kv::NewSessionForm.loaded();
        kv::ChosenSession.clear();
        SessionTest::TearDown();
    }

    static void setDates(const char* b0, const char* e0, const char* b2, const char* e2) {
        // Starting from an empty record also drops CurSession. The dates stay plain text, which
        // lets a case pass one that is no date.
        kv::SemesterDates = {};
        kv::SemesterDates.b0 = q(b0);
        kv::SemesterDates.e0 = q(e0);
        kv::SemesterDates.b2 = q(b2);
        kv::SemesterDates.e2 = q(e2);
        // A loop would otherwise begin its next case with the session that the previous case
        // started.
        kv::CurrentSession.clear();
        // The checks read the dates back through LoadSemesterDates, so memory and store must agree
        // before the dialog opens.
        kv::SaveSemesterDates();
    }
    void today(const QDate& day) { machine.setNow(QDateTime(day, QTime(10, 0))); }

    // The dialog as the navigator shows it.
    static kv::frmNewSession& open() {
        // The call gives the form's current instance. select reaches the dialog by the same call,
        // so tests need not pass it on.
        kv::frmNewSession& dialog = kv::NewSessionForm();
        dialog.show();
        return dialog;
    }
    // The index runs Fall, Winter, Spring, Summer, the same order as in the expected arrays.
    static std::array<bool, 4> offered(const kv::frmNewSession& dialog) {
        std::array<bool, 4> enabled{};
        for (int i = 0; i <= 3; ++i)
            enabled[std::size_t(i)] = dialog.optSession[i].Enabled();
        return enabled;
    }
    // A click on the option's button, where a user clicks it.
    static void choose(forms::OptionButton& option) {
        // Without a position QTest clicks the centre of the widget, so the point near the left
        // edge at half height is given explicitly.
        QTest::mouseClick(&option, Qt::LeftButton, {}, QPoint(6, option.height() / 2));
    }
    // Clicks the option (when given), then Select; true when the dialog closed.
    static bool select(std::optional<int> option) {
        // QPointer turns null when the dialog is destroyed, so the close can be seen without
        // touching a deleted object.
        QPointer<kv::frmNewSession> dialog(&kv::NewSessionForm());
        // With nullopt no option is touched, and Select works with whatever ChosenSession already
        // holds.
        if (option)
            choose(dialog->optSession[*option]);
        click(dialog->cmdSelect);
        // A deferred deletion waits for an event loop that the test does not run; sending those
        // events here completes it before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    static QStringList storedDates() {
        // Read from the store and not from kv::SemesterDates, so a change that stayed in memory
        // would show.
        const kv::SemesterDatesRecord d = kv::LoadSemesterDates();
        return {d.b0, d.e0, d.b2, d.e2};
    }
    // The session is given year first, as "1994 Fall", while the dialog names the same session
    // "Fall 1994".
    void addFinished(const char* completed) {
        execute(QStringLiteral("INSERT INTO [COURSE - Finished] VALUES (%1, \"C1\", \"Course\", "
                               "\"Unknown\", 30, 3, 3, %2, 0, \" \");")
                    .arg(++finishedRows)
                    .arg(kv::Quote(q(completed))));
    }
    // gtest builds a new fixture for each test, so the numbering starts again at 1, and several
    // rows in one test get different numbers.
    int finishedRows = 0;
};

// The cases walk through one academic year and put three days right on a boundary. The year in a
// name is not simply today's: Winter picked on 20 December 1994 becomes "Winter 1995".
TEST_F(NewSessionTest, OffersTheSessionsTheDatesAllowTodayAndStartsTheChosenOne) {
    const struct {
        const char* rule;
        QDate today;
        std::array<bool, 4> offered; // Fall, Winter, Spring, Summer
        int option;
        const char* session;
        const char* fallCaption;
    } cases[] = {
        {"before the Fall begin",
         {1994, 8, 15},
         {true, false, false, false},
         0,
         "Fall 1994",
         "Fall Semester"},
        {"the Fall end counts to the Fall",
         {1994, 12, 20},
         {true, true, false, false},
         1,
         "Winter 1995",
         "Fall Semester"},
        {"between the semesters",
         {1995, 1, 5},
         {false, true, true, false},
         2,
         "Spring 1995",
         "Fall Semester"},
        {"the Spring begin counts to the Winter",
         {1995, 1, 20},
         {false, true, true, false},
         2,
         "Spring 1995",
         "Fall Semester"},
        {"in the Spring",
         {1995, 3, 1},
         {false, false, true, true},
         3,
         "Summer 1995",
         "Fall Semester"},
        {"the Spring end counts to the Spring",
         {1995, 5, 15},
         {false, false, true, true},
         3,
         "Summer 1995",
         "Fall Semester"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The previous case has stored its session, so the dates are written again without one.
        setDates("09/01/94", "12/20/94", "01/20/95", "05/15/95");
        today(c.today);
        kv::frmNewSession& dialog = open();
        EXPECT_EQ(dialog.Caption(), q("New session"));
        EXPECT_EQ(offered(dialog), c.offered);
        EXPECT_EQ(dialog.optSession[0].Caption(), q(c.fallCaption));
        // An assertion, because a dialog left open would be carried into the next case.
        ASSERT_TRUE(select(c.option));
        const QString session = q(c.session);
        EXPECT_EQ(kv::LoadSemesterDates().CurSession, session);
        EXPECT_EQ(kv::CurrentSession, session);
        EXPECT_EQ(kv::MainForm().Caption(), Product + q("-") + session);
        // SHDates goes off once a session runs; after a No to the warning it is still enabled.
        EXPECT_FALSE(kv::MainForm().SHDates.Enabled());
        // No day in the table lies after the Spring end, 15 May 1995, so nothing rolls over and
        // the dates come back unchanged.
        EXPECT_EQ(storedDates(), (QStringList{"09/01/94", "12/20/94", "01/20/95", "05/15/95"}));
    }
    // The boxes add up over the whole loop. With no finished courses stored, neither a question
    // nor an error may have appeared.
    EXPECT_TRUE(machine.boxes.empty());
}

// Past the Spring end just Fall and Summer are open, and choosing either moves all four dates on
// by a year: 09/01/94 becomes 09/01/95 and 05/15/95 becomes 05/15/96.
TEST_F(NewSessionTest, AfterTheSpringEndTheNextFallIsOfferedAndTheDatesMoveOn) {
    const struct {
        const char* rule;
        std::array<const char*, 4> dates;
        QDate today;
        int option;
        const char* fallCaption;
        const char* session;
        std::array<const char*, 4> moved;
    } cases[] = {
        {"Fall of the next year",
         {"09/01/94", "12/20/94", "01/20/95", "05/15/95"},
         {1995, 6, 1},
         0,
         "Fall Semester - 1995",
         "Fall 1995",
         {"09/01/95", "12/20/95", "01/20/96", "05/15/96"}},
        {"Summer moves the dates as well",
         {"09/01/94", "12/20/94", "01/20/95", "05/15/95"},
         {1995, 6, 1},
         3,
         "Fall Semester - 1995",
         "Summer 1995",
         {"09/01/95", "12/20/95", "01/20/96", "05/15/96"}},
        // 29 February has no day in the next year: the last day of February stands for it.
        {"29 February into a common year",
         {"09/01/27", "12/20/27", "02/29/28", "05/15/28"},
         {2028, 6, 1},
         0,
         "Fall Semester - 2028",
         "Fall 2028",
         {"09/01/28", "12/20/28", "02/28/29", "05/15/29"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        setDates(c.dates[0], c.dates[1], c.dates[2], c.dates[3]);
        today(c.today);
        kv::frmNewSession& dialog = open();
        EXPECT_EQ(offered(dialog), (std::array<bool, 4>{true, false, false, true}));
        // The flag is set as soon as the dialog opens, while the moved dates are stored after
        // Select.
        EXPECT_TRUE(dialog.RollOver);
        EXPECT_EQ(dialog.optSession[0].Caption(), q(c.fallCaption));
        ASSERT_TRUE(select(c.option));
        EXPECT_EQ(kv::LoadSemesterDates().CurSession, q(c.session));
        EXPECT_EQ(storedDates(), (QStringList{c.moved[0], c.moved[1], c.moved[2], c.moved[3]}));
    }
}

// Two-digit years fall in a window from 1970 to 2069: 99 is 1999, 00 is 2000, 69 is 2069 and 70 is
// 1970. The test rolls the dates over at both places where this matters.
TEST_F(NewSessionTest, TwoDigitYearsOfTheDatesFollowTheOneYearWindow) {
    // 99 rolls over into 00, read as 2000: the dates stay in order and the next Fall follows.
    setDates("09/01/98", "12/20/98", "01/20/99", "05/15/99");
    today({1999, 6, 1});
    open();
    ASSERT_TRUE(select(0));
    EXPECT_EQ(storedDates(), (QStringList{"09/01/99", "12/20/99", "01/20/00", "05/15/00"}));
    // Ends the session by hand. The record in memory already holds the moved dates, so saving it
    // keeps them and clears just the session.
    kv::SemesterDates.CurSession.clear();
    kv::SaveSemesterDates();
    today({1999, 12, 1});
    // 1 December 1999 lies between 09/01/99 and 12/20/99, hence Fall and Winter. Were 00 read as
    // 1900, the Spring end would be past and the dialog would roll over again.
    EXPECT_EQ(offered(open()), (std::array<bool, 4>{true, true, false, false}));
    ASSERT_TRUE(select(1));
    EXPECT_EQ(kv::CurrentSession, q("Winter 2000"));

    // 69 is 2069, the window's last year; one year on, 70 reads as 1970, so after the Fall
    // end the Spring end already lies in the past and the dialog rolls over again.
    setDates("09/01/68", "12/20/68", "01/20/69", "05/15/69");
    today({2069, 6, 1});
    open();
    ASSERT_TRUE(select(0));
    EXPECT_EQ(kv::CurrentSession, q("Fall 2069"));
    EXPECT_EQ(storedDates(), (QStringList{"09/01/69", "12/20/69", "01/20/70", "05/15/70"}));
    kv::SemesterDates.CurSession.clear();
    kv::SaveSemesterDates();
    today({2069, 12, 27});
    kv::frmNewSession& dialog = open();
    EXPECT_EQ(offered(dialog), (std::array<bool, 4>{true, false, false, true}));
    // In these tests the year shown is one past that of the Fall begin: 94 gives 1995, 27 gives
    // 2028, and 69 gives 2070.
    EXPECT_EQ(dialog.optSession[0].Caption(), q("Fall Semester - 2070"));
}

TEST_F(NewSessionTest, ChosenSessionLastsTheRunAndNoChoiceStartsNoSession) {
    // Before the Fall begin Fall is the one option enabled, so option 0 is the choice used below.
    today({1994, 8, 15});
    // Nothing clicked in the whole run: no session starts and the caption ends in the dash.
    open();
    ASSERT_TRUE(select(std::nullopt));
    EXPECT_EQ(kv::LoadSemesterDates().CurSession, QString());
    EXPECT_EQ(kv::CurrentSession, QString());
    EXPECT_EQ(kv::MainForm().Caption(), Product + q("-"));

    // A choice followed by Cancel is still the one a later Select uses.
    kv::frmNewSession& dialog = open();
    choose(dialog.optSession[0]);
    // Taken before the click, because the reference is of no use once Cancel has destroyed the
    // dialog.
    QPointer<kv::frmNewSession> alive(&dialog);
    click(dialog.cmdClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(kv::LoadSemesterDates().CurSession, QString());
    kv::frmNewSession& again = open();
    EXPECT_FALSE(again.optSession[0].Value()); // a new dialog has nothing chosen
    // Nothing is clicked in this dialog, yet Select starts Fall 1994, the choice made in the
    // cancelled one.
    ASSERT_TRUE(select(std::nullopt));
    EXPECT_EQ(kv::CurrentSession, q("Fall 1994"));
}

TEST_F(NewSessionTest, SessionWithFinishedCoursesAsksFirst) {
    addFinished("1994 Fall");
    today({1994, 8, 15});
    // Compared word for word, with bare carriage returns between the lines, so a change of wording
    // in the dialog needs the same change here.
    const QString warning =
        q("Selected session Fall 1994 has some entries as completed.\r"
          "It has no affect on data however you may wish to review course list or Begin/End "
          "semester date assignment in setup.\rCreate session anyway? Say 'No' to review first.");

    // The question comes up inside the click on Select, so its answer has to be ready beforehand.
    machine.answers = {vb::vbNo};
    open();
    ASSERT_TRUE(select(0));
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, warning);
    EXPECT_EQ(machine.boxes[0].buttons, vb::vbYesNo | vb::vbInformation);
    EXPECT_EQ(machine.boxes[0].title, q("Warning..."));
    EXPECT_EQ(kv::LoadSemesterDates().CurSession, QString());
    EXPECT_EQ(kv::CurrentSession, QString());
    // After No the title has no dash, unlike after a Select without a choice, where the dash stays
    // at the end.
    EXPECT_EQ(kv::MainForm().Caption(), Product);
    EXPECT_TRUE(kv::MainForm().SHDates.Enabled());

    machine.answers = {vb::vbYes};
    open();
    ASSERT_TRUE(select(0));
    EXPECT_EQ(kv::CurrentSession, q("Fall 1994"));
    EXPECT_EQ(kv::MainForm().Caption(), Product + q("-Fall 1994"));
}

TEST_F(NewSessionTest, RolledOverDatesStaySavedAfterNo) {
    addFinished("1995 Fall");
    // 1 June 1995 is past the Spring end, so option 0 now means Fall 1995, which the finished row
    // "1995 Fall" matches.
    today({1995, 6, 1});
    machine.answers = {vb::vbNo};
    open();
    ASSERT_TRUE(select(0));
    EXPECT_EQ(kv::LoadSemesterDates().CurSession, QString());
    EXPECT_EQ(storedDates(), (QStringList{"09/01/95", "12/20/95", "01/20/96", "05/15/96"}));
}

// The question about finished courses comes before anything is stored, so a kill while it
// waits leaves the settings as they were; the answer is then stored in one write.
TEST_F(NewSessionTest, AsksBeforeAnyWriteAndStoresTheAnswerOnce) {
    const QStringList dates{"09/01/94", "12/20/94", "01/20/95", "05/15/95"};
    const QStringList moved{"09/01/95", "12/20/95", "01/20/96", "05/15/96"};
    const struct {
        const char* rule;
        QDate today;
        int answer;
        const char* session; // as stored afterwards
        // Refers to one of the two lists above, which live until the test ends.
        const QStringList& stored;
        int writes; // replaces of the hive after the answer
    } cases[] = {
        {"Yes stores the session", {1994, 8, 15}, vb::vbYes, "Fall 1994", dates, 1},
        // No session and the same dates: nothing to store.
        {"No stores nothing new", {1994, 8, 15}, vb::vbNo, "", dates, 0},
        {"Yes after the roll-over", {1995, 6, 1}, vb::vbYes, "Fall 1995", moved, 1},
        {"No after the roll-over keeps the moved dates", {1995, 6, 1}, vb::vbNo, "", moved, 1},
    };
    // Both rows are needed, since option 0 means Fall 1994 in August 1994 and Fall 1995 in June
    // 1995.
    addFinished("1994 Fall");
    addFinished("1995 Fall");
    const QString hive = machine.root() + q("/user.reg");
    kv::MainForm().show(); // its own first save is no part of the dialog's
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        setDates("09/01/94", "12/20/94", "01/20/95", "05/15/95");
        today(c.today);
        open();
        // Taken with the dialog already open, so a save made while opening does not count as one
        // made before the answer.
        const QByteArray before = kvtest::readAll(hive);
        kvtest::HiveReplaces replaces(machine.root());
        // If the watch did not run, the case that expects no write would pass without proving
        // anything.
        ASSERT_TRUE(replaces.watching());
        int asked = 0;
        // Runs while the question waits, the one moment when the state before the answer can be
        // seen. It captures locals of this pass, so each pass installs its own.
        vb::setMsgBoxResponder([&](const vb::MsgBoxCall& call) {
            ++asked;
            EXPECT_EQ(call.title, q("Warning..."));
            EXPECT_EQ(kvtest::readAll(hive), before) << "stored before the answer";
            EXPECT_TRUE(replaces.take().isEmpty());
            return c.answer;
        });
        ASSERT_TRUE(select(0));
        // Without this count, the checks inside the responder could be skipped unnoticed.
        EXPECT_EQ(asked, 1);
        const QMap<QString, int> written = replaces.take();
        // value gives 0 for a missing key, which suits the case without a write; the size check
        // then rules out replaces of any other file.
        EXPECT_EQ(written.value(q("user.reg")), c.writes);
        EXPECT_EQ(written.size(), c.writes ? 1 : 0);
        EXPECT_EQ(kv::LoadSemesterDates().CurSession, q(c.session));
        EXPECT_EQ(storedDates(), c.stored);
        EXPECT_EQ(kv::CurrentSession, q(c.session));
        // An empty name stands for no session, and the title is then the product alone.
        EXPECT_EQ(kv::MainForm().Caption(), *c.session ? Product + q("-") + q(c.session) : Product);
    }
}

TEST_F(NewSessionTest, DateThatIsNoDateIsReportedAndCancelStillCloses) {
    const struct {
        const char* rule;
        std::array<const char*, 4> dates;
        std::array<bool, 4> offered;
    } cases[] = {
        // The tests stop at the date that cannot be read; the options stay as built.
        {"Fall begin", {"Set", "12/20/94", "01/20/95", "05/15/95"}, {true, true, true, true}},
        {"Spring end", {"09/01/94", "12/20/94", "01/20/95", "13/45/95"}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        machine.boxes.clear();
        setDates(c.dates[0], c.dates[1], c.dates[2], c.dates[3]);
        // This day is after the Spring end, so readable dates would turn Winter and Spring off.
        // All four still enabled shows that the date tests gave up.
        today({1995, 6, 1});
        kv::frmNewSession& dialog = open();
        EXPECT_EQ(offered(dialog), c.offered);
        // The box comes while the dialog opens, before any click, and the dialog stays usable
        // behind it.
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.boxes[0].title, kv::MessageTitle);
        QPointer<kv::frmNewSession> alive(&dialog);
        click(dialog.cmdClose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(kv::LoadSemesterDates().CurSession, QString());
    }
}

} // namespace
