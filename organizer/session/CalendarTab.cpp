/*
 * Shows one month as a grid whose colours carry the state. LoadOpenDueDates reads the due days
 * into DueDates; DrawTaskCalendar looks up each day there and colours its cell; cld_Day_Click
 * later tells a due day by that same colour and passes it to the task list in PickedDate. The two
 * scroll bars hold the month and year in view. windowLoaded has to come first, since it fills the
 * month names, the dates and the bar limits; afterwards Refresh reads the dates again, while a bar
 * change redraws from those already read.
 */
#include "organizer/session/CalendarTab.h"

#include "common/DateText.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/session/Calendar.h"
#include "organizer/session/frmCurrent.h"
#include "organizer/session/frmTaskList.h"
#include "platform/forms/Colors.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace kv {

namespace {

using forms::Label;
using forms::vbActiveTitleBar;
using tabs::controls;
using tabs::DayPrefixes;
using tabs::text;

constexpr long CalendarHeading = 0x000000C0L; // dark red
constexpr long TodayYellow = 61695;

// The task calendar's cell i (1 to 37) stands in column (i - 1) mod 7, Sunday first.
int taskCellLeft(int index) {
    // The max puts cell 0 on the place of cell 1. Cell 10 gives column 2 and left edge 120 + 2 *
    // 870 = 1860; in taskCellTop it gives row 1 and top edge 960 + 600 = 1560.
    return 120 + std::max(0, index - 1) % 7 * 870;
}
int taskCellTop(int index) {
    return 960 + std::max(0, index - 1) / 7 * 600;
}

} // namespace

CalendarTab::CalendarTab(frmCurrent& window, QWidget* page)
    : SessionTab(window, 5), fraCalCalendar(page, 120, 480, 6255, 5430, text("Task Calendar")),
      cld_Month(&fraCalCalendar, 120, 270, 4680, 315, text("Month")),
      cld_Year(&fraCalCalendar, 4920, 270, 1215, 315, text("Year")),
      lblCalCalendarHeadDay(controls<Label>(
          6, 6,
          [this](auto& a, int i) { a.add(i, &fraCalCalendar, 120, 645, 855, 255, text("SUN")); })),
      cld_DayNameText(controls<Label>(0, 5,
                                      [this](auto& a, int c) {
                                          // SUN has its own array at column 0, so weekday c stands
                                          // one column further right and takes prefix c + 1.
                                          a.add(c, &fraCalCalendar, 120 + (c + 1) * 870, 645, 855,
                                                255, text(DayPrefixes[c + 1]));
                                      })),
      cld_Day(controls<Label>(0, 37,
                              [this](auto& a, int i) {
                                  a.add(i, &fraCalCalendar, taskCellLeft(i), taskCellTop(i), 855,
                                        585);
                              })),
      lblCalJanuary(&fraCalCalendar, 120, 4710, 915, 255, text("January")),
      cld_Scroll(&fraCalCalendar, 1080, 4710, 4095, 255, Qt::Horizontal),
      lblCalDecember(&fraCalCalendar, 5235, 4710, 915, 255, text("December")),
      cld_Minimum(&fraCalCalendar, 120, 5085, 915, 255),
      cld_YearScroll(&fraCalCalendar, 1080, 5085, 4095, 255, Qt::Horizontal),
      cld_Maximum(&fraCalCalendar, 5235, 5085, 915, 255),
      lblCalCalendarFrameMonth(&fraCalCalendar, 1050, 4680, 4155, 315),
      lblCalCalendarFrameYear(&fraCalCalendar, 1050, 5055, 4155, 315),
      fraCalendarLegend(page, 6495, 480, 2715, 1455, text("Legend")),
      shpCalLegendNothing(&fraCalendarLegend, 120, 330, 255, 255),
      lblCalLegendNothing(&fraCalendarLegend, 495, 345, 2100, 225, text("Nothing scheduled")),
      shpCalLegendToday(&fraCalendarLegend, 120, 690, 255, 255),
      lblCalLegendToday(&fraCalendarLegend, 495, 705, 2100, 225, text("Today")),
      shpCalLegendDue(&fraCalendarLegend, 120, 1050, 255, 255),
      lblCalLegendDue(&fraCalendarLegend, 495, 1065, 2100, 225, text("Some item(s) due")),
      lblCalPromptClick(page, 6495, 2055, 2715, 225, text("Click on a")),
      lblCalPromptShaded(page, 6495, 2280, 2715, 225, text("Shaded")),
      lblCalPromptToView(page, 6495, 2505, 2715, 435, text("date to view scheduled content.")) {
    for (Label* heading : {&cld_Month, &cld_Year}) {
        heading->setForeColor(CalendarHeading);
        heading->setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    }
    cld_Month.setAlignment(Label::vbCenter);
    cld_Year.setAlignment(Label::vbRightJustify);
    auto dayHeader = [](int, Label& header) {
        header.setAlignment(Label::vbCenter);
        header.setBackColor(vbActiveTitleBar);
        header.setForeColor(forms::vbWindowBackground);
    };
    lblCalCalendarHeadDay.forEach(dayHeader);
    cld_DayNameText.forEach(dayHeader);
    cld_Day.forEach([](int index, Label& cell) {
        cell.setBorderStyle(Label::vbFixedSingle);
        cell.setAlignment(Label::vbCenter);
        cell.setDesignedFont(QStringLiteral("Courier New"), 15.75, true);
        cell.setBackColor(forms::vbWindowBackground);
        if (index == 0)
            cell.setVisible(false);
    });
    cld_Scroll.setLargeChange(3);
    cld_Maximum.setAlignment(Label::vbRightJustify);
    lblCalDecember.setAlignment(Label::vbRightJustify);
    for (Label* border : {&lblCalCalendarFrameMonth, &lblCalCalendarFrameYear}) {
        border->setBorderStyle(Label::vbFixedSingle);
        border->lower();
    }
    // The legend uses the same colour constants as DrawTaskCalendar; a colour changed in one place
    // must change in the other.
    shpCalLegendNothing.setBackColor(forms::vbWindowBackground);
    shpCalLegendToday.setBackColor(TodayYellow);
    shpCalLegendDue.setBackColor(vbActiveTitleBar);
    for (Label* square : {&shpCalLegendNothing, &shpCalLegendToday, &shpCalLegendDue})
        square->setBorderStyle(Label::vbFixedSingle);
    lblCalPromptShaded.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true, false, true);
    lblCalPromptShaded.setForeColor(vbActiveTitleBar);

    cld_Scroll.onChange = [this] { cld_Scroll_Change(); };
    cld_YearScroll.onChange = [this] { cld_YearScroll_Change(); };
    cld_Day.bind(&Label::onClick, [this](int index) { cld_Day_Click(index); });
}

void CalendarTab::InitMonthNames() {
    for (int m = 1; m <= 12; ++m)
        TaskMonthNames[size_t(m)] = common::monthName(m);
}

void CalendarTab::windowLoaded() {
    // Lives until the method ends. The bar handlers draw nothing while window.IsLoading is set,
    // which leaves one draw, at the end, once names, dates, limits and values are all in place.
    frmCurrent::Loading loading(window);
    InitMonthNames();
    LoadOpenDueDates();
    const QDate today = vb::Date();
    cld_Scroll.setMin(1);
    cld_Scroll.setMax(12);
    setYearLimits();
    cld_Scroll.setValue(today.month());
    cld_YearScroll.setValue(today.year());
    cld_Month.setCaption(TaskMonthNames[size_t(cld_Scroll.Value())].toUpper());
    cld_Year.setCaption(QString::number(cld_YearScroll.Value()));
    DrawTaskCalendar(cld_Scroll.Value(), cld_YearScroll.Value());
}

void CalendarTab::Refresh() {
    LoadOpenDueDates();
    DrawTaskCalendar(cld_Scroll.Value(), cld_YearScroll.Value());
}

// A read that fails half way leaves a shorter list, which is still put in order because the sort
// stands after the catch.
void CalendarTab::LoadOpenDueDates() {
    DueDates.clear();
    try {
        // An item counts as open when TurnedIn is empty text or "0". A Null there equals neither
        // in SQL, so such a row is left out.
        auto rs = OpenRecords(QStringLiteral("SELECT DISTINCT [DueDate] ") +
                              QStringLiteral("FROM [PROJECT] ") +
                              QStringLiteral("WHERE ( [TurnedIn] = \"\" OR [TurnedIn] = \"0\" );"));
        for (; !rs->EOF(); rs->MoveNext()) {
            const jet::Value due = rs->Fields(0);
            // "Set" and what reads as no date fall on no day.
            const QDate date = due.isNull() ? QDate() : common::dateFromText(due.toString());
            if (date.isValid())
                DueDates.push_back(date);
        }
    } catch (const vb::RuntimeError&) {
        // What was read so far stays.
    }
    // IsOpenDueDate's binary search relies on this order. DISTINCT compares stored values, so two
    // texts that read as the same day can both arrive; unique drops the second, and needs equal
    // dates side by side.
    std::sort(DueDates.begin(), DueDates.end());
    DueDates.erase(std::unique(DueDates.begin(), DueDates.end()), DueDates.end());
}

bool CalendarTab::IsOpenDueDate(const QDate& date) const {
    return std::binary_search(DueDates.begin(), DueDates.end(), date);
}

// Day d goes to cell w + d - 1. A 30-day month starting on Saturday has w = 7: day 1 is in cell 7,
// day 30 in cell 36, and cell 37 is hidden at the end. An invalid month or year leaves the old
// picture.
void CalendarTab::DrawTaskCalendar(int month, int year) {
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    const int w = first.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    for (int i = 1; i <= w; ++i)
        if (cld_Day[i].Visible())
            cld_Day[i].setVisible(false);
    const QDate today = vb::Date();
    const int days = first.daysInMonth();
    for (int d = 1; d <= days; ++d) {
        Label& cell = cld_Day[w + d - 1];
        const QDate day(year, month, d);
        const bool due = IsOpenDueDate(day);
        // Due wins over today for the background, and a day that is both shows today's yellow in
        // its text instead. The background is also what cld_Day_Click tests, so no other state may
        // use vbActiveTitleBar.
        const long back = due ? vbActiveTitleBar : day == today ? TodayYellow : forms::vbWindowBackground;
        const long fore = !due ? forms::vbButtonText : day == today ? TodayYellow : forms::vbWindowBackground;
        // A redraw of the same month touches only the cells that change.
        const QString caption = QString::number(d);
        if (cell.Caption() != caption)
            cell.setCaption(caption);
        if (cell.BackColor() != back)
            cell.setBackColor(back);
        if (cell.ForeColor() != fore)
            cell.setForeColor(fore);
        // Qt sets WA_SetCursor on a widget that has a cursor of its own, so this compares the hand
        // shown now with the one wanted.
        if (cell.testAttribute(Qt::WA_SetCursor) != due) {
            if (due)
                cell.setCursor(Qt::PointingHandCursor);
            else
                cell.unsetCursor();
        }
        if (!cell.Visible())
            cell.setVisible(true);
    }
    for (int i = w + days; i <= 37; ++i)
        if (cld_Day[i].Visible())
            cld_Day[i].setVisible(false);
}

// Today in 2009 gives a range of 2008 to 2010. The bar's end labels are set here too, so they
// cannot drift from its limits.
void CalendarTab::setYearLimits() {
    const int year = vb::Date().year();
    cld_YearScroll.setMin(year - 1);
    cld_YearScroll.setMax(year + 1);
    cld_Minimum.setCaption(QString::number(year - 1));
    cld_Maximum.setCaption(QString::number(year + 1));
}

// The limits come first because the value indexes TaskMonthNames, which has month entries just for
// 1 to 12.
void CalendarTab::cld_Scroll_Change() {
    cld_Scroll.setMin(1);
    cld_Scroll.setMax(12);
    cld_Month.setCaption(TaskMonthNames[size_t(cld_Scroll.Value())].toUpper());
    cld_Year.setCaption(QString::number(cld_YearScroll.Value()));
    if (!window.IsLoading)
        DrawTaskCalendar(cld_Scroll.Value(), cld_YearScroll.Value());
}

void CalendarTab::cld_YearScroll_Change() {
    setYearLimits();
    cld_Year.setCaption(QString::number(cld_YearScroll.Value()));
    if (!window.IsLoading)
        DrawTaskCalendar(cld_Scroll.Value(), cld_YearScroll.Value());
}

// The cell's colour is the mark of a due day here, so the database is not asked again. A caption
// without a number gives day 0 and an invalid date, which ends in the same message as a day with
// nothing due.
void CalendarTab::cld_Day_Click(int index) {
    Label& cell = cld_Day[index];
    const QDate day(cld_YearScroll.Value(), cld_Scroll.Value(), cell.Caption().trimmed().toInt());
    if (cell.BackColor() != vbActiveTitleBar || !day.isValid()) {
        ShowMessage(1015);
        return;
    }
    // Set before the task list is shown, since this variable is what carries the day over to it.
    PickedDate = common::toSpacedDateText(day);
    TaskListForm().Show(forms::Form::vbModal);
}

} // namespace kv
