// The statistics tab: the three reports' figures from the education file and the aid rows,
// sessions in time order, the latest sessions past the chart's room, the option boxes, and
// each chart as it looks, compared with the reference pictures kept beside this test.
#include "organizer/core/DbHelpers.h"
#include "organizer/education/StatsReports.h"
#include "tests/organizer/education/SummaryFixture.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

using kvtest::AidRow;
using kvtest::CourseRow;
using kvtest::q;

// Fills the data file through the Summary fixture and asks for the charts directly; only the tests
// of the tab itself open the window.
class StatsReportsTest : public kvtest::SummaryTest {
protected:
    // Grades are in tenths of a point, so 30 stands for 3.0, and 0 is a course without points.
    // Requirement 1 is a major course, which is why a test that leaves it out gets major courses
    // only.
    static void course(const char* session, int grade, int credits, int requirement = 1) {
        addFinished({"C 101", "Course", grade, credits, requirement, session});
    }
    static void aid(const char* session, const char* kind, int received) {
        // The counter lives as long as the test program, so IDs do not start at 1 in each test but
        // never repeat among rows added here.
        static int id = 0;
        addAid(++id, {"State U", kind, session, received});
    }
    static QStringList labels(const kv::StatsChart& c) {
        QStringList l;
        // The bound is inclusive on purpose: the chart keeps one label more than it has points,
        // and that closing place is "-" with the value 0.
        for (int i = 0; i <= c.numPoints; ++i)
            l << c.labels[std::size_t(i)];
        return l;
    }
    // A set that does not exist makes at() throw, so the test fails there instead of reading past
    // the end.
    static std::vector<int> values(const kv::StatsChart& c, std::size_t set = 0) {
        return c.sets.at(set).values;
    }
    // Opens the Summary on page 3. Tests that need the Graph button call SummaryForm() afterwards
    // and get this same window.
    kv::SummaryStatsTab& statsTab() {
        kv::frmSummary& w = openSummary(3);
        return w.Statistics;
    }
};

// A half goes to the even digit: 7.25 gives 7.2 and 7.35 gives 7.4. The half is judged on the
// decimal number as written, not on its binary value: 2.675 is held as slightly less than that,
// and plain rounding of the double would give 2.67 instead of 2.68.
TEST_F(StatsReportsTest, OneRoundingRuleForTheAverages) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    for (const Case c : {Case{7.25, 1, "7.2"}, Case{7.35, 1, "7.4"}, Case{15, 1, "15.0"},
                         Case{0.05, 1, "0.0"}, Case{2.625, 2, "2.62"}, Case{2.675, 2, "2.68"},
                         Case{6.5, 0, "6"}, Case{7.5, 0, "8"}, Case{1234.4, 0, "1234"}})
        EXPECT_EQ(kv::RoundedText(c.value, c.decimals), q(c.text)) << c.value;
}

TEST_F(StatsReportsTest, CreditsPerSessionInTimeOrder) {
    course("1995 Fall", 30, 15);
    course("1996 Spring", 30, 15);
    auto c = kv::EarnedCreditsChart({});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->numPoints, 2);
    // A label is the last two digits of the year and the first letter of the season.
    EXPECT_EQ(labels(*c), QStringList({"95-F", "96-S", "-"}));
    // One above the highest bar, which is 15.
    EXPECT_EQ(c->maxY, 16);
    ASSERT_EQ(c->sets.size(), 1u);
    EXPECT_EQ(c->sets[0].legend, q("All credits"));
    EXPECT_EQ(c->sets[0].average, q("15.0"));
    EXPECT_EQ(values(*c), std::vector<int>({15, 15, 0}));

    // Major and Core with every course a major one: one set, no Core set.
    c = kv::EarnedCreditsChart({false, true, true, false});
    // The flags stand for all, major, core and elective in this order.
    ASSERT_TRUE(c);
    ASSERT_EQ(c->numSets, 1);
    EXPECT_EQ(c->sets[0].legend, q("Major req."));
    EXPECT_EQ(kv::SetColour(0), 0x00C0FFL);

    // A requirement without rows only: the axes without bars.
    c = kv::EarnedCreditsChart({false, false, false, true});
    // A chart is still returned because the file has courses; only a file without rows gives none.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->numSets, 0);
}

TEST_F(StatsReportsTest, SessionsSortByYearThenSeasonNotByTheirText) {
    // In text order Fall comes before Spring and Winter, and 2000 after 1999 anyway.
    for (const char* s : {"1999 Winter", "1998 Fall", "1998 Spring", "1998 Summer", "1998 Winter"})
        course(s, 30, 3);
    // A second course in a session adds to the same bar: 3 + 9 = 12.
    course("1998 Fall", 30, 9);
    auto c = kv::EarnedCreditsChart({});
    ASSERT_TRUE(c);
    // Spring and Summer both shorten to S, so these labels cannot tell the two apart. The full
    // names read by the statement below do.
    EXPECT_EQ(labels(*c), QStringList({"98-W", "98-S", "98-S", "98-F", "99-W", "-"}));
    EXPECT_EQ(values(*c), std::vector<int>({3, 3, 3, 12, 3, 0}));
    EXPECT_LT(kv::SessionOrder(q("1998 Fall")), kv::SessionOrder(q("1999 Winter")));
    // Only the year followed by the season, spelled with its capital, has a place in the order;
    // other texts give -1.
    EXPECT_EQ(kv::SessionOrder(q("Fall 1998")), -1);
    EXPECT_EQ(kv::SessionOrder(q("1998 fall")), -1);

    // The statement sorts the rows the same way.
    QStringList rows;
    // SessionOrder and SessionOrderBy hold the same rule twice, once for texts in memory and once
    // for the statement. A change to one needs the same change in the other, and this comparison
    // shows when they part. Grouping leaves one row for 1998 Fall, which has two courses.
    for (auto rs = kv::OpenRecords(QStringLiteral("SELECT [Completed] FROM [COURSE - Finished] "
                                                  "GROUP BY [Completed] ORDER BY ") +
                                   kv::SessionOrderBy(q("Completed")) + ';');
         !rs->EOF(); rs->MoveNext())
        rows << rs->Fields(0).toString();
    EXPECT_EQ(rows, QStringList({"1998 Winter", "1998 Spring", "1998 Summer", "1998 Fall",
                                 "1999 Winter"}));
}

TEST_F(StatsReportsTest, PastTwentySessionsTheLatestAreShownAndTheLegendSaysSo) {
    for (int year = 1990; year < 1997; ++year)
        for (const char* season : {"Winter", "Spring", "Summer", "Fall"})
            course(QStringLiteral("%1 %2").arg(year).arg(q(season)).toLatin1().constData(), 30,
                   year - 1980);
    auto c = kv::EarnedCreditsChart({});
    ASSERT_TRUE(c);
    // Seven years of four seasons make 28 sessions. The first 8, all of 1990 and 1991, are left
    // out, so the chart starts at 1992 Winter.
    EXPECT_EQ(c->sessions, 28);
    EXPECT_EQ(c->sessionsShown, 20);
    EXPECT_EQ(c->numPoints, 20);
    EXPECT_EQ(c->labels[0], q("92-W"));
    EXPECT_EQ(c->labels[19], q("96-F"));
    EXPECT_EQ(c->labels[20], q("-"));
    // Credits are the year less 1980, so 1996 has the highest bar with 16, and the axis ends one
    // above it.
    EXPECT_EQ(c->maxY, 17);

    kv::SummaryStatsTab& tab = statsTab();
    // The caption is checked after Graph is clicked, because the legend is written when the chart
    // is drawn.
    kvtest::click(kv::SummaryForm().btnGraph);
    EXPECT_EQ(tab.fraStatsLegend.Caption(), q("Legend (the latest 20 of 28 sessions)"));
}

TEST_F(StatsReportsTest, ASessionTextNotOfTheSessionFormHasNoPlace) {
    course("1996 Fall", 30, 3);
    course("Fall 1996", 30, 4);
    auto c = kv::EarnedCreditsChart({});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->numPoints, 2);
    EXPECT_EQ(labels(*c), QStringList({"96-F", "-", "-"}));
    EXPECT_EQ(values(*c), std::vector<int>({3, 0, 0}));
    // The misplaced session has no bar, and its 4 credits are not in the sum, but it still counts
    // as a session: 3 / 2 = 1.5.
    EXPECT_EQ(c->sets[0].average, q("1.5"));
}

TEST_F(StatsReportsTest, AidPerSessionAndKind) {
    course("1996 Spring", 30, 3);
    aid("1996 Fall", "Scholarship", 800);
    aid("1996 Fall", "State Aid", 300);

    // A session of aid only: a place in the aid report, none in the credit report.
    EXPECT_EQ(kv::EarnedCreditsChart({})->numPoints, 1);
    auto c = kv::FinancialAidChart({});
    ASSERT_TRUE(c);
    EXPECT_EQ(labels(*c), QStringList({"96-S", "96-F", "-"}));
    // Kinds without rows get no set. The averages divide by both sessions, also the one without
    // aid: 300 / 2 = 150.0 and 800 / 2 = 400.0. The doubled ampersand in the legend shows as a
    // single one, since a caption takes one alone as a shortcut mark.
    ASSERT_EQ(c->numSets, 2);
    EXPECT_EQ(c->sets[0].legend, q("Fed && State aid"));
    EXPECT_EQ(c->sets[0].average, q("150.0"));
    EXPECT_EQ(c->sets[1].legend, q("Scholarships"));
    EXPECT_EQ(c->sets[1].average, q("400.0"));
    EXPECT_EQ(values(*c, 1), std::vector<int>({0, 800, 0}));
    EXPECT_EQ(c->maxY, 1000);
    EXPECT_EQ(c->unit, 100);

    // With no kind chosen the report falls back to a single set for all aid: 800 + 300 = 1100 in
    // one session, an average of 550 over two, written without a decimal here.
    c = kv::FinancialAidChart({false, false, false, false});
    ASSERT_TRUE(c);
    ASSERT_EQ(c->numSets, 1);
    EXPECT_EQ(c->sets[0].legend, q("All aid"));
    EXPECT_EQ(c->sets[0].average, q("550"));
    EXPECT_EQ(values(*c), std::vector<int>({0, 1100, 0}));
}

TEST_F(StatsReportsTest, GradePointsAndSessionsWithoutThem) {
    course("1996 Spring", 40, 3);
    course("1996 Spring", 30, 3);
    course("1996 Fall", 20, 3);
    auto c = kv::GradePointsChart();
    ASSERT_TRUE(c);
    EXPECT_EQ(values(*c), std::vector<int>({35, 20, 0}));
    // The average is taken over the sessions, not the courses: 35 and 20 give 27.5 tenths, shown
    // as 2.75. Over the three courses it would be 3.00.
    EXPECT_EQ(c->sets[0].average, q("GPA  2.75"));
    EXPECT_EQ(c->maxY, 42);

    // Passed and Failed carry no points: no value for the session and none in the average.
    course("1997 Winter", 0, 3);
    course("1997 Winter", 0, 0);
    course("1996 Fall", 0, 3);
    c = kv::GradePointsChart();
    ASSERT_TRUE(c);
    // The course without points added to 1996 Fall leaves its value at 20; counted as a zero it
    // would have halved it. 1997 Winter keeps its place on the axis with 0.
    EXPECT_EQ(values(*c), std::vector<int>({35, 20, 0, 0}));
    EXPECT_EQ(c->sets[0].average, q("GPA  2.75"));

    execute(QStringLiteral("UPDATE [COURSE - Finished] SET [Grade] = 0;"));
    c = kv::GradePointsChart();
    ASSERT_TRUE(c);
    EXPECT_EQ(values(*c), std::vector<int>({0, 0, 0, 0}));
    // With no session left to average there is nothing to divide by, and a dash takes the place of
    // the number. The chart itself is still returned.
    EXPECT_EQ(c->sets[0].average, q("GPA  -"));
}

TEST_F(StatsReportsTest, NoDataLeavesThePictureClearAndTheLegendHidden) {
    EXPECT_FALSE(kv::EarnedCreditsChart({}));
    EXPECT_FALSE(kv::FinancialAidChart({}));
    EXPECT_FALSE(kv::GradePointsChart());
    kv::SummaryStatsTab& tab = statsTab();
    kvtest::click(kv::SummaryForm().btnGraph);
    // Graph may be clicked without data; the first legend line is then hidden instead of showing
    // an empty set.
    EXPECT_FALSE(tab.lblLegend[0]->Visible());
    EXPECT_FALSE(tab.lblAverage[0]->Visible());
}

TEST_F(StatsReportsTest, TheOptionBoxesKeepTheirRules) {
    kv::SummaryStatsTab& tab = statsTab();
    using forms::CheckBox;
    // Only the options of the chosen report are enabled; choosing another report moves that to its
    // own frame.
    EXPECT_TRUE(tab.fraStatsReportType0.isEnabled());
    EXPECT_FALSE(tab.fraStatsReportType1.isEnabled());
    tick(tab.optStats2);
    EXPECT_FALSE(tab.fraStatsReportType0.isEnabled());
    EXPECT_TRUE(tab.fraStatsReportType2.isEnabled());
    tick(tab.chkStatsGradeGPA);
    EXPECT_EQ(tab.chkStatsGradeGPA.Value(), CheckBox::vbChecked);
    EXPECT_FALSE(tab.chkStatsGradeMajor.isEnabled());

    tick(tab.optStats0);
    // All credits alone stays checked; a requirement clears it; the last one cleared brings
    // it back; All credits clears the requirements.
    tick(tab.chkStatsCreditAll);
    EXPECT_EQ(tab.chkStatsCreditAll.Value(), CheckBox::vbChecked);
    tick(tab.chkStatsCreditMajor);
    tick(tab.chkStatsCreditCore);
    EXPECT_EQ(tab.chkStatsCreditAll.Value(), CheckBox::vbUnchecked);
    tick(tab.chkStatsCreditMajor);
    // Core is still chosen, so All credits does not come back yet.
    EXPECT_EQ(tab.chkStatsCreditAll.Value(), CheckBox::vbUnchecked);
    tick(tab.chkStatsCreditCore);
    EXPECT_EQ(tab.chkStatsCreditAll.Value(), CheckBox::vbChecked);
    tick(tab.chkStatsCreditElective);
    tick(tab.chkStatsCreditAll);
    EXPECT_EQ(tab.chkStatsCreditElective.Value(), CheckBox::vbUnchecked);
    EXPECT_EQ(tab.chkStatsCreditAll.Value(), CheckBox::vbChecked);
}

// Each report as drawn, against its reference picture; KV_WRITE_REFERENCES=1 writes them anew.
TEST_F(StatsReportsTest, EachReportLooksAsItsReference) {
    // The rows are chosen to bring the special cases into the pictures: three requirements, a
    // session whose only course has no points (1996 Summer) and a session with aid but no courses
    // (1997 Winter).
    course("1995 Fall", 40, 15, 1);
    course("1995 Fall", 30, 3, 3);
    course("1996 Spring", 25, 12, 1);
    course("1996 Spring", 35, 6, 2);
    course("1996 Summer", 0, 3, 2);
    course("1996 Fall", 20, 9, 3);
    aid("1995 Fall", "Unsubsidized Loan", 1200);
    aid("1995 Fall", "Scholarship", 800);
    aid("1996 Spring", "Subsidized Loan", 1500);
    aid("1996 Fall", "State Aid", 300);
    aid("1997 Winter", "Federal Aid", 650);

    kv::SummaryStatsTab& tab = statsTab();
    kv::frmSummary& w = kv::SummaryForm();
    struct Case {
        const char* name;
        std::function<void()> choose;
    };
    // The cases run in order in one window and build on each other: the second ticks its
    // requirements while the credit report chosen by the first is still active. A new case has to
    // allow for what the earlier ones left ticked.
    const Case cases[] = {
        {"credits", [&] { tick(tab.optStats0); }},
        {"credits-requirements",
         [&] {
             tick(tab.chkStatsCreditMajor);
             tick(tab.chkStatsCreditCore);
             tick(tab.chkStatsCreditElective);
         }},
        {"aid", [&] { tick(tab.optStats1); }},
        {"grades", [&] { tick(tab.optStats2); }},
    };
    // The scale is part of the file name because the grabbed page has more pixels on a denser
    // screen. It is cut to a whole number, so 1.5 looks for the 1x picture.
    const qreal ratio = w.devicePixelRatioF();
    const QString dir = QStringLiteral(KV_TEST_SOURCE_DIR "/reports/");
    for (const Case& c : cases) {
        c.choose();
        kvtest::click(w.btnGraph);
        const QImage shot = w.tabSummaryMain.page(3)->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
        const QString file =
            dir + QStringLiteral("%1@%2x.png").arg(q(c.name)).arg(int(ratio));
        // In this mode nothing is compared, so the test passing says nothing about the pictures.
        if (qEnvironmentVariableIsSet("KV_WRITE_REFERENCES")) {
            shot.save(file);
            continue;
        }
        // A missing file loads as an empty image, so the size check fails for it as well. The
        // check has to end the test, because the loop reads both images by the coordinates of the
        // new one.
        const QImage reference = QImage(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(reference.size(), shot.size()) << file.toStdString();
        // Text edges may differ by anti-aliasing: a few pixels far off are allowed.
        int off = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb a = shot.pixel(x, y), b = reference.pixel(x, y);
                // The comparison adds 1 for a pixel whose red, green or blue differs by more than
                // 64, and 0 otherwise.
                off += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b))}) > 64;
            }
        // Half a percent of the pixels may be off: 600 in a picture of 400 by 300.
        EXPECT_LE(off, shot.width() * shot.height() / 200) << file.toStdString();
    }
}

} // namespace
