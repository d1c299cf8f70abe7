#pragma once
// The Calendar tab: the task calendar of due items. Its drawing and task list are still to
// come; the page holds its controls. New and Remove do not serve it.
#include "organizer/session/SessionTab.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"

namespace kv {

class CalendarTab : public SessionTab {
public:
    CalendarTab(frmCurrent& window, QWidget* page);

    bool offersNew() const override { return false; }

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
};

} // namespace kv
