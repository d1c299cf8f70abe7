#pragma once
// The date picker: the one way the organizer lets the user choose a day. PickDate prepares the
// modal Calendar window for a purpose (semester begin and end on the information sheet,
// project and exam dates) and returns the day as "mm/dd/yy", or "" when the user cancels.
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"

#include <array>
#include <cstdint>
#include <functional>
#include <QString>

namespace kv {

// What PickDate and the Calendar window exchange. The limits and the caption keep their values
// between calls; every purpose sets all of them before the window shows.
extern QString PickedDate; // also hands a day from the task calendar to the task list
extern QString PickCaption;
extern std::int16_t PickMonthMin;
extern std::int16_t PickMonthMax;
extern std::int16_t PickYearMin;
extern std::int16_t PickYearMax;
// -1: a picked day is not tested against the current session. The information sheet's
// semester-date buttons set it; only the Current Session window's load sets it back to 0.
extern std::int16_t SkipSessionLimits;
// "Fall semester ", "Winter session ", "Spring semester ", "Summer session ".
extern std::array<QString, 4> SessionNames;

// The date text on the information sheet's semester-begin button of an index (0 Fall, 2
// Spring), from which the semester purposes take their years. The sheet installs it while it
// is open; without it the stored semester dates stand in.
extern std::function<QString(int index)> SemesterBeginCaption;

// Purposes 10 and 20 (semester begin and end, index 0 Fall or 2 Spring), 110 (index 1 project
// due and reminder dates, 2 turn-in date) and 120 (index 1 exam dates). Any other purpose or
// index, or a semester purpose without the begin date it needs, returns "" at once.
QString PickDate(int purpose, int index);

class Calendar : public forms::Form {
    Q_OBJECT
public:
    Calendar();
    ~Calendar() override;

    forms::Label cld_Month;
    forms::Label cld_Year;
    forms::ControlArray<forms::Label> cld_DayNameText; // 0..5: MON..SAT
    forms::ControlArray<forms::Label> cld_Day;         // 0..37; 0 and the Sundays are never shown
    forms::ScrollBar cld_Scroll;
    forms::ScrollBar cld_YearScroll;
    forms::Frame Frame1;
    forms::Label Label2;
    forms::CommandButton cld_Cancel;
    forms::Label Label1;
    forms::Label Label3;

private:
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void InitPickerMonthNames();
    void ShowBarLabels();
    void DrawPickerMonth(int month, int year);
    void cld_Scroll_Change();
    void cld_YearScroll_Change();
    void cld_Day_DblClick(int index);
    void cld_Cancel_Click();

    std::array<QString, 19> PickerMonthNames; // 1..12, then 13..18 repeat January to June
};

} // namespace kv
