#pragma once
// The Calendar tab: one month with the days on which open projects and exams are due shaded
// and today marked; a shaded day opens the task list of that day. New and Remove do not serve
// it.
#include "organizer/session/SessionTab.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"

#include <array>
#include <QDate>
#include <vector>

namespace kv {

class CalendarTab : public SessionTab {
public:
    CalendarTab(frmCurrent& window, QWidget* page);

    bool offersNew() const override { return false; }
    void shown() override { Refresh(); }

    // The window's load: month names, due dates, both bars at today, the month drawn.
    void windowLoaded();
    // Due dates read again and the bars' month drawn: the tab shown, a project or exam
    // applied or removed.
    void Refresh();

    void InitMonthNames();
    void LoadOpenDueDates();
    bool IsOpenDueDate(const QDate& date) const;
    void DrawTaskCalendar(int month, int year);

    // The distinct days on which an open project or exam is due, in date order; any number.
    std::vector<QDate> DueDates;
    std::array<QString, 13> TaskMonthNames; // 1..12

    forms::Frame fraCalCalendar;
    forms::Label cld_Month;
    forms::Label cld_Year;
    forms::ControlArray<forms::Label> lblCalCalendarHeadDay; // 6: SUN
    forms::ControlArray<forms::Label> cld_DayNameText;       // 0..5: MON..SAT
    forms::ControlArray<forms::Label> cld_Day;               // 1..37; 0 never shows
    forms::Label lblCalJanuary;
    forms::ScrollBar cld_Scroll;
    forms::Label lblCalDecember;
    forms::Label cld_Minimum;
    forms::ScrollBar cld_YearScroll;
    forms::Label cld_Maximum;
    forms::Label lblCalCalendarFrameMonth;
    forms::Label lblCalCalendarFrameYear;
    forms::Frame fraCalendarLegend;
    forms::Label shpCalLegendNothing;
    forms::Label lblCalLegendNothing;
    forms::Label shpCalLegendToday;
    forms::Label lblCalLegendToday;
    forms::Label shpCalLegendDue;
    forms::Label lblCalLegendDue;
    forms::Label lblCalPromptClick;
    forms::Label lblCalPromptShaded;
    forms::Label lblCalPromptToView;

private:
    void cld_Scroll_Change();
    void cld_YearScroll_Change();
    void setYearLimits();
    void cld_Day_Click(int index);
};

} // namespace kv
