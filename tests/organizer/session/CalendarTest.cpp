#include "organizer/core/Messages.h"
#include "tests/organizer/session/SessionFixture.h"

#include <QApplication>
#include <QWindow>

namespace {

using kvtest::SessionTest;

// The day cells as the picker shows them: index and caption of each visible cell.
QStringList shownCells(const kv::Calendar& picker) {
    QStringList cells;
    for (int i = 0; i <= 37; ++i) {
        if (picker.cld_Day[i].Visible())
            cells << QStringLiteral("%1:%2").arg(i).arg(picker.cld_Day[i].Caption());
    }
    return cells;
}

TEST_F(SessionTest, PickerGridHasSixWeekdayColumnsAndNoSundays) {
    kv::PickMonthMin = 1;
    kv::PickMonthMax = 12;
    kv::PickYearMin = 2025;
    kv::PickYearMax = 2028;
    kv::Calendar picker;
    picker.Load(); // the limits come with the load
    const struct {
        const char* name;
        int year, month;
        const char* first; // first visible cell
        const char* last;  // last visible cell
        int shown;         // days shown (Sundays left out)
    } cases[] = {
        // 1 February 2026 is a Sunday: the first cell shown is Monday the 2nd, top left.
        {"begins on a Sunday", 2026, 2, "2: 2", "28: 28", 24},
        // 1 August 2026 is a Saturday: day 31, a Monday, alone in the sixth row.
        {"31 days from a Saturday", 2026, 8, "7: 1", "37: 31", 26},
        {"leap February", 2028, 2, "3: 1", "31: 29", 25},
        {"common February, the 28th a Sunday", 2027, 2, "2: 1", "28: 27", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picker.cld_YearScroll.setValue(c.year);
        picker.cld_Scroll.setValue(c.month);
        const QStringList cells = shownCells(picker);
        ASSERT_FALSE(cells.isEmpty());
        EXPECT_EQ(cells.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(cells.last(), QString::fromLatin1(c.last));
        EXPECT_EQ(cells.size(), c.shown);
        for (int sunday : {1, 8, 15, 22, 29, 36})
            EXPECT_FALSE(picker.cld_Day[sunday].Visible()) << sunday;
    }
    EXPECT_EQ(picker.cld_Month.Caption(), QStringLiteral("FEBRUARY"));
    EXPECT_EQ(picker.cld_Year.Caption(), QStringLiteral("2027"));
}

TEST_F(SessionTest, PickDateSetsCaptionAndLimitsPerPurpose) {
    kv::SemesterBeginCaption = [](int index) {
        return index == 0 ? QStringLiteral("09/02/26") : QStringLiteral("01/20/27");
    };
    const struct {
        int purpose, index;
        const char* caption;
        int monthMin, monthMax, yearMin, yearMax;
        int shownMonth, shownYear; // today (October 2026) or the nearest within the limits
    } cases[] = {
        {10, 0, "Fall semester start", 1, 12, 2025, 2027, 10, 2026},
        {10, 2, "Spring semester start", 1, 3, 2027, 2027, 3, 2027},
        {20, 0, "Fall semester end", 1, 12, 2026, 2027, 10, 2026},
        {20, 2, "Spring semester end", 3, 7, 2027, 2027, 7, 2027},
        {110, 1, "Project due date", 1, 12, 2026, 2027, 10, 2026},
        {110, 2, "Project turn-in date", 1, 12, 2026, 2027, 10, 2026},
        {120, 1, "Exam date", 1, 12, 2026, 2027, 10, 2026},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        bool shown = false;
        whenPickerShows([&](kv::Calendar& picker) {
            shown = true;
            EXPECT_EQ(picker.Caption(), QString::fromLatin1(c.caption));
            EXPECT_EQ(picker.cld_Scroll.Min(), c.monthMin);
            EXPECT_EQ(picker.cld_Scroll.Max(), c.monthMax);
            EXPECT_EQ(picker.cld_YearScroll.Min(), c.yearMin);
            EXPECT_EQ(picker.cld_YearScroll.Max(), c.yearMax);
            EXPECT_EQ(picker.cld_Scroll.Value(), c.shownMonth);
            EXPECT_EQ(picker.cld_YearScroll.Value(), c.shownYear);
            picker.cld_Cancel.click();
        });
        EXPECT_EQ(kv::PickDate(c.purpose, c.index), QString());
        EXPECT_TRUE(shown);
    }
}

TEST_F(SessionTest, PickDateWithoutAPurposeShowsNothing) {
    kv::PickedDate = QStringLiteral("09/07/26");
    const struct { int purpose, index; } cases[] = {{110, 3}, {30, 1}, {120, 2}, {10, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(kv::PickDate(c.purpose, c.index), QString()) << c.purpose << "/" << c.index;
        EXPECT_EQ(kv::PickedDate, QString());
    }
    // The Spring limits follow the Fall begin date: without one there is nothing to show.
    kv::SemesterBeginCaption = [](int) { return QStringLiteral("Set"); };
    EXPECT_EQ(kv::PickDate(10, 2), QString());
    EXPECT_EQ(kv::PickDate(20, 2), QString());
    // Nothing of it was put on screen.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<kv::Calendar*>(top), nullptr);
}

// The session runs from its begin date through its end date, both included.
TEST_F(SessionTest, PickedDayMustLieWithinTheSession) {
    const struct {
        const char* name;
        QDate day;
        short skip;
        const char* result;
    } cases[] = {
        {"the session's first day", QDate(2026, 9, 1), 0, "09/01/26"},
        {"the session's last day", QDate(2026, 12, 18), 0, "12/18/26"},
        {"a day within", QDate(2026, 10, 20), 0, "10/20/26"},
        {"the day before", QDate(2026, 8, 31), 0, ""},
        {"the day after", QDate(2026, 12, 19), 0, ""},
        {"outside, the test switched off", QDate(2027, 2, 3), -1, "02/03/27"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        machine.boxes.clear();
        kv::SkipSessionLimits = c.skip;
        bool stayedOpen = false;
        whenPickerShows([&](kv::Calendar& picker) {
            ASSERT_TRUE(doubleClickDay(picker, c.day));
            stayedOpen = picker.isVisible();
            if (stayedOpen) // a refused day leaves the picker for another choice
                picker.cld_Cancel.click();
        });
        const QString picked = kv::PickDate(120, 1);
        EXPECT_EQ(picked, QString::fromLatin1(c.result));
        const bool refused = picked.isEmpty();
        EXPECT_EQ(stayedOpen, refused);
        EXPECT_EQ(prompts(),
                  refused ? QStringList{QStringLiteral("Error: 1008\r\nChosen date exceeds session "
                                                       "limits and cannot be set.")}
                          : QStringList{});
    }
}

TEST_F(SessionTest, SessionWithoutDatesAcceptsNoDay) {
    kv::SemesterDates.SessionEnd = QStringLiteral("Set");
    whenPickerShows([](kv::Calendar& picker) {
        ASSERT_TRUE(doubleClickDay(picker, QDate(2026, 10, 20)));
        EXPECT_TRUE(picker.isVisible());
        picker.cld_Cancel.click();
    });
    EXPECT_EQ(kv::PickDate(110, 1), QString());
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.endsWith(
        QStringLiteral("Chosen date exceeds session limits and cannot be set.")));
}

// A small modal tool window without a control box: the desktop's close (Alt+F4) does not
// take it away, only a pick or Cancel do; the rest of the organizer waits meanwhile.
TEST_F(SessionTest, OnlyAPickOrCancelCloseThePicker) {
    bool checked = false;
    whenPickerShows([&](kv::Calendar& picker) {
        checked = true;
        EXPECT_EQ(QApplication::activeModalWidget(), &picker);
        EXPECT_EQ(picker.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(picker.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(picker.minimumSize(), picker.maximumSize());
        EXPECT_EQ(picker.Caption(), QStringLiteral("Exam date"));
        picker.windowHandle()->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(picker.isVisible());
        picker.cld_Cancel.click();
    });
    EXPECT_EQ(kv::PickDate(120, 1), QString());
    EXPECT_TRUE(checked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<kv::Calendar*>(top), nullptr) << "the picker is gone";
}

} // namespace
