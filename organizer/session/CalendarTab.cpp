#include "organizer/session/CalendarTab.h"

#include "platform/forms/Colors.h"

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
    shpCalLegendNothing.setBackColor(forms::vbWindowBackground);
    shpCalLegendToday.setBackColor(TodayYellow);
    shpCalLegendDue.setBackColor(vbActiveTitleBar);
    for (Label* square : {&shpCalLegendNothing, &shpCalLegendToday, &shpCalLegendDue})
        square->setBorderStyle(Label::vbFixedSingle);
    lblCalPromptShaded.setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true, false, true);
    lblCalPromptShaded.setForeColor(vbActiveTitleBar);
}

} // namespace kv
