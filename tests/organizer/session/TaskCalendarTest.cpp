#include "common/DateText.h"
#include "organizer/session/frmTaskList.h"
#include "platform/forms/Colors.h"
#include "tests/organizer/session/SessionFixture.h"

#include <QTimer>

namespace {

using namespace kvtest;

constexpr long Yellow = 61695;
const QString NothingDue =
    QStringLiteral("Error: 1015\r\nNo items scheduled or due for this date.");

class TaskCalendar : public SessionTest {
protected:
    kv::frmCurrent& openCalendar() { return open(5); }

    static void showMonth(kv::frmCurrent& w, int month, int year) {
        w.TaskCalendar.cld_YearScroll.setValue(year);
        w.TaskCalendar.cld_Scroll.setValue(month);
    }
    // The visible cell showing the day of the shown month; nullptr when none does.
    static forms::Label* cell(kv::frmCurrent& w, int day) {
        for (int i = 1; i <= 37; ++i) {
            forms::Label& c = w.TaskCalendar.cld_Day[i];
            if (c.Visible() && c.Caption() == QString::number(day))
                return &c;
        }
        return nullptr;
    }
    static bool shaded(kv::frmCurrent& w, int day) {
        forms::Label* c = cell(w, day);
        return c && c->BackColor() == forms::vbActiveTitleBar;
    }

    struct TaskListSeen {
        QString date, rtf, text;
    };
    // Clicks the day's cell; what the task list showed, when it opened.
    static std::optional<TaskListSeen> clickDay(kv::frmCurrent& w, int day) {
        std::optional<TaskListSeen> seen;
        // Goes with the call, so that no later test meets it when no list opened.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&seen] {
            if (kv::frmTaskList* list = kv::TaskListForm.loaded(); list && list->isVisible()) {
                seen = TaskListSeen{list->todo_Date.Caption(), list->todo_List.TextRTF(),
                                    list->todo_List.Text()};
                list->todo_CloseBtn.click();
            }
        });
        timer.start(0);
        forms::Label* c = cell(w, day);
        if (!c)
            return std::nullopt;
        click(*c);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seen;
    }
};

// The grid's shape: Sunday first, the 1st of a Sunday month top left, a 31-day month that
// begins on a Saturday ending in the sixth row.
TEST_F(TaskCalendar, MonthsLieSundayFirst) {
    kv::frmCurrent& w = openCalendar();
    kv::CalendarTab& t = w.TaskCalendar;
    EXPECT_EQ(t.cld_Month.Caption(), QStringLiteral("OCTOBER"));
    EXPECT_EQ(t.cld_Year.Caption(), QStringLiteral("2026"));
    EXPECT_EQ(t.cld_Minimum.Caption(), QStringLiteral("2025"));
    EXPECT_EQ(t.cld_Maximum.Caption(), QStringLiteral("2027"));
    const struct {
        int month, year, firstCell, lastDay, lastCell;
    } cases[] = {
        {11, 2026, 1, 30, 30}, // 1 November 2026 is a Sunday
        {8, 2026, 7, 31, 37},  // 1 August 2026 is a Saturday
        {2, 2027, 2, 28, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month);
        showMonth(w, c.month, c.year);
        EXPECT_EQ(cell(w, 1), &t.cld_Day[c.firstCell]);
        EXPECT_EQ(cell(w, c.lastDay), &t.cld_Day[c.lastCell]);
        for (int i = 1; i < c.firstCell; ++i)
            EXPECT_FALSE(t.cld_Day[i].Visible()) << i;
        for (int i = c.lastCell + 1; i <= 37; ++i)
            EXPECT_FALSE(t.cld_Day[i].Visible()) << i;
    }
    // The year bar's limits come from today whatever it was set to.
    t.cld_YearScroll.setMin(1990);
    t.cld_YearScroll.setValue(1990);
    EXPECT_EQ(t.cld_YearScroll.Min(), 2025);
    EXPECT_EQ(t.cld_YearScroll.Value(), 2025);
}

// Open projects and exams shade their days, today is yellow, a taken exam and "Set" shade
// nothing, and the dates are compared as days across the year's end.
TEST_F(TaskCalendar, OpenItemsShadeTheirDays) {
    addRow({"Essay", "Cells", "Gotta do it", "Biology", "10 20 26", "Set", "", "", "", "", "PR"});
    addRow({"Midterm", "", "Final", "Biology", "10 20 26", "Set", "", "", "", "0", "EX"});
    addRow({"Quiz", "", "Choice", "Biology", "10 22 26", "Set", "", "", "A", "-1", "EX"});
    addRow({"Draft", "x", "Choice", "Biology", "Set", "Set", "", "", "", "", "PR"});
    addRow({"Lab", "y", "Choice", "Biology", "10 14 26", "Set", "", "", "", "", "PR"});
    addRow({"Report", "z", "Choice", "Biology", "01 05 27", "Set", "", "", "", "", "PR"});
    kv::frmCurrent& w = openCalendar();
    EXPECT_TRUE(shaded(w, 20));
    EXPECT_FALSE(shaded(w, 22));
    EXPECT_EQ(cell(w, 22)->BackColor(), forms::vbWindowBackground);
    EXPECT_TRUE(shaded(w, 14));
    EXPECT_EQ(cell(w, 14)->ForeColor(), Yellow);
    EXPECT_EQ(cell(w, 20)->ForeColor(), forms::vbWindowBackground);
    showMonth(w, 1, 2027);
    EXPECT_TRUE(shaded(w, 5));
    EXPECT_FALSE(shaded(w, 14));
    EXPECT_EQ(w.TaskCalendar.DueDates.size(), 3u);
}

TEST_F(TaskCalendar, TodayWithoutItemsIsYellow) {
    kv::frmCurrent& w = openCalendar();
    EXPECT_EQ(cell(w, 14)->BackColor(), Yellow);
    EXPECT_EQ(clickDay(w, 14), std::nullopt);
    EXPECT_EQ(prompts(), QStringList{NothingDue});
}

// More open due days than the design's fixed list held are all kept.
TEST_F(TaskCalendar, AnyNumberOfDueDays) {
    for (int d = 0; d < 80; ++d) {
        const QDate day = QDate(2026, 9, 1).addDays(d);
        addRow({QStringLiteral("P%1").arg(d), "t", "Choice", "Biology",
                common::toSpacedDateText(day), "Set", "", "", "", "", "PR"});
    }
    kv::frmCurrent& w = openCalendar();
    EXPECT_EQ(w.TaskCalendar.DueDates.size(), 80u);
    showMonth(w, 11, 2026);
    for (int day = 1; day <= 19; ++day)
        EXPECT_TRUE(shaded(w, day)) << day;
    EXPECT_FALSE(shaded(w, 20));
}

// A shaded day lists every item due that day, a taken exam too, each with its rule; the
// stored values come through escaped and read back unchanged.
TEST_F(TaskCalendar, TheTaskListShowsTheDaysItems) {
    addRow({"Essay", "Cells {and} C:\\tissue", "Gotta do it", "Biologie \u00e9t\u00e9", "11 05 26",
            "Set", "", "", "", "", "PR"});
    addRow({"Midterm", "", "Final", "Biology", "11 05 26", "Set", "", "", "", "-1", "EX"});
    addRow({"Other", "", "Final", "Biology", "11 06 26", "Set", "", "", "", "0", "EX"});
    kv::frmCurrent& w = openCalendar();
    showMonth(w, 11, 2026);
    ASSERT_TRUE(shaded(w, 5));
    const auto seen = clickDay(w, 5);
    ASSERT_TRUE(seen) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen->date, QStringLiteral("Thu, Nov 05 2026"));
    EXPECT_TRUE(seen->rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl")));
    EXPECT_TRUE(seen->rtf.endsWith(QStringLiteral("\\rtf0}")));
    EXPECT_TRUE(seen->rtf.contains(QStringLiteral("Cells \\{and\\} C:\\\\tissue")));
    EXPECT_EQ(seen->rtf.count(QString(49, QLatin1Char('_')) + QStringLiteral(" \\par\\par ")), 2);
    const QString rtf = seen->rtf;
    EXPECT_LT(rtf.indexOf(QStringLiteral("[PROJECT]")), rtf.indexOf(QStringLiteral("[TEST/EXAM]")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("[SCHEDULED]")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("[DUE]")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("Other")));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("Cells {and} C:\\tissue")));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("Biologie \u00e9t\u00e9")));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("Thu, Nov 05 2026")));
    EXPECT_TRUE(machine.boxes.empty());
    EXPECT_EQ(kv::TaskListForm.loaded(), nullptr);
}

// The calendar follows Apply and Remove on the Exam tab.
TEST_F(TaskCalendar, FollowsApplyAndRemove) {
    addCourse(QStringLiteral("Biology"));
    addRow({"Midterm", "", "Final", "Biology", "10 20 26", "Set", "", "", "", "0", "EX"});
    addRow({"Final", "", "Final", "Biology", "10 21 26", "Set", "", "", "", "0", "EX"});
    kv::frmCurrent& w = openCalendar();
    ASSERT_TRUE(shaded(w, 20));
    ASSERT_TRUE(shaded(w, 21));
    chooseTab(w.SSTab1, 3);
    choose(w.Exam.cbxExmDescription, QStringLiteral("Biology"));
    choose(w.Exam.cbxExmSubject, QStringLiteral("Midterm"));
    machine.answers.push_back(vb::vbOK);
    click(w.cmdRemove);
    EXPECT_FALSE(shaded(w, 20));
    EXPECT_TRUE(shaded(w, 21));
    choose(w.Exam.cbxExmSubject, QStringLiteral("Final"));
    click(w.Exam.chkExmTaken);
    click(w.cmdApply);
    EXPECT_FALSE(shaded(w, 21));
    chooseTab(w.SSTab1, 5);
    EXPECT_TRUE(w.TaskCalendar.DueDates.empty());
}

} // namespace
