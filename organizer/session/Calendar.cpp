/*
 * Lets the user choose one day from a month grid and hands it back as text. PickDate turns a
 * purpose into a caption and month and year limits, held in shared variables, then shows the
 * window modally and returns PickedDate once it has closed. The limits must be set before the
 * window loads, since Form_Load copies them into the two scroll bars. From then on the bars hold
 * the month and year in view: a change redraws the cells, and a double-click joins the bar values
 * with the cell's caption into a date.
 */
#include "organizer/session/Calendar.h"

#include "common/DateText.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "platform/forms/Colors.h"

namespace kv {

QString PickedDate;
QString PickCaption;
std::int16_t PickMonthMin = 1;
std::int16_t PickMonthMax = 12;
std::int16_t PickYearMin = 1990;
std::int16_t PickYearMax = 2010;
std::int16_t SkipSessionLimits = 0;
// Filled on each PickDate call, so the names are empty before the first one. Their trailing space
// lets preparePurpose append "start" or "end" directly.
std::array<QString, 4> SessionNames;
std::function<QString(int index)> SemesterBeginCaption;

namespace {

using forms::vbActiveTitleBar;
constexpr long DayCellText = 0x00800000L; // dark blue

constexpr int GridLeft = 120;
constexpr int GridTop = 600;
constexpr int CellPitchX = 510;
constexpr int CellPitchY = 390;
constexpr int CellWidth = 495;
constexpr int CellHeight = 375;

// Cell numbers count Sunday as the first day of a week, so 1, 8, 15, 22, 29 and 36 are Sundays.
// Cell 0 belongs to no day.
bool isPlaceholder(int index) {
    return index == 0 || index % 7 == 1;
}

forms::ControlArray<forms::Label> dayNameCells(QWidget* parent) {
    static const char* const names[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT"};
    forms::ControlArray<forms::Label> cells;
    for (int c = 0; c <= 5; ++c)
        cells.add(c, parent, GridLeft + c * CellPitchX, 360, CellWidth, 225,
                  QString::fromLatin1(names[c]));
    return cells;
}

// Cell i (2 to 37, not a Sunday) stands in column (i - 2) mod 7 and row (i - 2) div 7; the
// placeholders sit off the grid and never show.
forms::ControlArray<forms::Label> dayCells(QWidget* parent) {
    forms::ControlArray<forms::Label> cells;
    for (int i = 0; i <= 37; ++i) {
        const int column = isPlaceholder(i) ? 6 : (i - 2) % 7;
        const int row = isPlaceholder(i) ? 0 : (i - 2) / 7;
        cells.add(i, parent, GridLeft + column * CellPitchX, GridTop + row * CellPitchY, CellWidth,
                  CellHeight, QStringLiteral("off"));
    }
    return cells;
}

// A step of the window's preparation whose failure skips only that step.
template <class F> void step(F f) {
    try {
        f();
    } catch (const vb::RuntimeError&) {
    }
}

// The installed function wins over the stored dates. In the fallback any index other than 0 reads
// the Spring date.
QString semesterBeginCaption(int index) {
    if (SemesterBeginCaption)
        return SemesterBeginCaption(index);
    return index == 0 ? SemesterDates.b0 : SemesterDates.b2;
}

void setLimits(const QString& caption, int monthMin, int monthMax, int yearMin, int yearMax) {
    PickCaption = caption;
    PickMonthMin = static_cast<std::int16_t>(monthMin);
    PickMonthMax = static_cast<std::int16_t>(monthMax);
    PickYearMin = static_cast<std::int16_t>(yearMin);
    PickYearMax = static_cast<std::int16_t>(yearMax);
}

// The limits of a purpose; false for a purpose that has none.
bool preparePurpose(int purpose, int index) {
    const int thisYear = vb::Date().year();
    if (purpose == 110 && (index == 1 || index == 2)) {
        setLimits(index == 1 ? QStringLiteral("Project due date")
                             : QStringLiteral("Project turn-in date"),
                  1, 12, thisYear, thisYear + 1);
        return true;
    }
    if (purpose == 120 && index == 1) {
        setLimits(QStringLiteral("Exam date"), 1, 12, thisYear, thisYear + 1);
        return true;
    }
    // Rejects all remaining combinations before any limit is touched, so the code below can take
    // purpose as 10 or 20 and index as 0 or 2.
    if ((purpose != 10 && purpose != 20) || (index != 0 && index != 2))
        return false;
    const QString suffix = purpose == 10 ? QStringLiteral("start") : QStringLiteral("end");
    if (purpose == 10 && index == 0) {
        setLimits(SessionNames[0] + suffix, 1, 12, thisYear - 1, thisYear + 1);
        return true;
    }
    // The other semester dates follow the begin date already chosen on the sheet.
    const QDate begin = common::dateFromText(semesterBeginCaption(purpose == 10 ? 0 : index));
    // A begin date that cannot be read gives no year to count from; PickDate then returns an empty
    // text without showing the window.
    if (!begin.isValid())
        return false;
    // With a Fall begin in 2004, the Spring start is limited to January to March 2005 and the Fall
    // end to 2004 or 2005. With a Spring begin in January 2005, the Spring end is limited to March
    // (1 + 2) to July 2005.
    if (purpose == 10) // Spring begins in the first quarter after the Fall's year
        setLimits(SessionNames[2] + suffix, 1, 3, begin.year() + 1, begin.year() + 1);
    else if (index == 0)
        setLimits(SessionNames[0] + suffix, 1, 12, begin.year(), begin.year() + 1);
    else
        setLimits(SessionNames[2] + suffix, begin.month() + 2, 7, begin.year(), begin.year());
    return true;
}

} // namespace

QString PickDate(int purpose, int index) {
    SessionNames = {QStringLiteral("Fall semester "), QStringLiteral("Winter session "),
                    QStringLiteral("Spring semester "), QStringLiteral("Summer session ")};
    // Cleared first, so a refused purpose or a cancelled window cannot return a day left over from
    // an earlier pick.
    PickedDate.clear();
    if (!preparePurpose(purpose, index))
        return QString();
    // Modal to the whole organizer until a day is picked or Cancel pressed.
    Calendar window;
    window.Show(forms::Form::vbModal);
    return PickedDate;
}

// The limits are not read here but in Form_Load. Frame1 is declared before Label2 in the class,
// which Label2 needs because it is created inside the frame.
Calendar::Calendar()
    : forms::Form(QStringLiteral("Calendar"), OrganizerWindowClass),
      cld_Month(this, 120, 60, 1935, 255, QStringLiteral("Month")),
      cld_Year(this, 2160, 60, 1020, 255, QStringLiteral("Year")),
      cld_DayNameText(dayNameCells(this)), cld_Day(dayCells(this)),
      cld_Scroll(this, 120, 3000, 3060, 255, Qt::Horizontal),
      cld_YearScroll(this, 3270, 600, 255, 2325, Qt::Vertical), Frame1(this, 120, 3330, 2235, 615),
      Label2(&Frame1, 90, 210, 2055, 375,
             QStringLiteral("Double-click on chosen date to set it up")),
      cld_Cancel(this, 2475, 3450, 1050, 375, QStringLiteral("&Cancel")),
      Label1(this, 90, 2970, 3120, 315), Label3(this, 3240, 570, 315, 2385) {
    setBorderStyle(vbFixedToolWindow);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(0, 0, 3735, 4380);

    cld_Month.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    cld_Year.setDesignedFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    cld_Year.setAlignment(forms::Label::vbRightJustify);
    cld_DayNameText.forEach([](int, forms::Label& header) {
        header.setAlignment(forms::Label::vbCenter);
        header.setBackColor(vbActiveTitleBar);
        header.setForeColor(forms::vbWindowBackground);
    });
    cld_Day.forEach([](int index, forms::Label& cell) {
        cell.setBorderStyle(forms::Label::vbFixedSingle);
        cell.setBackColor(forms::vbWhite);
        cell.setForeColor(DayCellText);
        cell.setDesignedFont(QStringLiteral("Courier New"), 9.75, true);
        if (isPlaceholder(index))
            cell.setVisible(false);
    });
    // Borders drawn around the two bars; they stay behind them.
    for (forms::Label* border : {&Label1, &Label3}) {
        border->setBorderStyle(forms::Label::vbFixedSingle);
        border->lower();
    }

    cld_Scroll.onChange = [this] { cld_Scroll_Change(); };
    cld_YearScroll.onChange = [this] { cld_YearScroll_Change(); };
    cld_Day.bind(&forms::Label::onDblClick, [this](int index) { cld_Day_DblClick(index); });
    cld_Cancel.onClick = [this] { cld_Cancel_Click(); };
    onLoad = [this] { Form_Load(); };
    onQueryUnload = [this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); };
}

Calendar::~Calendar() = default;

// The order matters: month names first, because the labels read them, then the limits, then the
// values that should fit them. Today's month can lie outside the limits, for example October when
// the Spring start allows months 1 to 3; if a setter raises a RuntimeError for it, the remaining
// steps still run.
void Calendar::Form_Load() {
    CenterForm(*this);
    InitPickerMonthNames();
    cld_Scroll.setMin(PickMonthMin);
    cld_Scroll.setMax(PickMonthMax);
    cld_YearScroll.setMin(PickYearMin);
    cld_YearScroll.setMax(PickYearMax);
    const QDate today = vb::Date();
    step([&] { setCaption(PickCaption); });
    step([&] { cld_Scroll.setValue(today.month()); });
    step([&] { cld_YearScroll.setValue(today.year()); });
    step([&] { ShowBarLabels(); });
    step([&] { DrawPickerMonth(cld_Scroll.Value(), cld_YearScroll.Value()); });
}

void Calendar::InitPickerMonthNames() {
    for (int m = 1; m <= 12; ++m)
        PickerMonthNames[m] = common::monthName(m);
    for (int m = 13; m <= 18; ++m)
        PickerMonthNames[m] = PickerMonthNames[m - 12];
}

void Calendar::ShowBarLabels() {
    cld_Year.setCaption(QString::number(cld_YearScroll.Value()));
    const int month = cld_Scroll.Value();
    if (month >= 1 && month <= 18)
        cld_Month.setCaption(PickerMonthNames[month].toUpper());
}

// Places day d in cell w + d - 1. When the 1st is a Wednesday, w is 4: day 1 goes to cell 4, and
// day 5, a Sunday, falls on cell 8, which stays hidden. The largest case, a 31-day month starting
// on Saturday, ends at 7 + 31 - 1 = 37, the last cell.
void Calendar::DrawPickerMonth(int month, int year) {
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    const int w = first.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    for (int i = 1; i <= w; ++i)
        cld_Day[i].setVisible(false);
    int d = 1;
    // Runs until the date stops being valid, so month lengths and leap years need no table and d
    // ends one past the last day.
    for (; QDate(year, month, d).isValid(); ++d) {
        if (QDate(year, month, d).dayOfWeek() == Qt::Sunday)
            continue;
        forms::Label& cell = cld_Day[w + d - 1];
        cell.setCaption(QLatin1Char(' ') + QString::number(d));
        cell.setVisible(true);
    }
    // Starts at the first unused cell: with w = 4 and 31 days, d is now 32 and the cells from 4 +
    // 32 - 1 = 35 on are hidden.
    for (int i = w + d - 1; i <= 37; ++i)
        cld_Day[i].setVisible(false);
}

void Calendar::cld_Scroll_Change() {
    cld_Scroll.setMin(PickMonthMin);
    cld_Scroll.setMax(PickMonthMax);
    cld_YearScroll.setMin(PickYearMin);
    cld_YearScroll.setMax(PickYearMax);
    ShowBarLabels();
    DrawPickerMonth(cld_Scroll.Value(), cld_YearScroll.Value());
}

void Calendar::cld_YearScroll_Change() {
    ShowBarLabels();
    DrawPickerMonth(cld_Scroll.Value(), cld_YearScroll.Value());
}

void Calendar::cld_Day_DblClick(int index) {
    // The caption carries a leading space, hence the trim. A text that is no number gives 0, which
    // makes the date invalid, and the double-click is ignored.
    const int day = cld_Day[index].Caption().trimmed().toInt();
    const QDate date(cld_YearScroll.Value(), cld_Scroll.Value(), day);
    if (!date.isValid())
        return;
    if (SkipSessionLimits != -1) {
        // The session runs from its begin date through its end date, both included; without
        // both dates nothing can be within it.
        const QDate begin = common::dateFromText(SemesterDates.SessionBegin);
        const QDate end = common::dateFromText(SemesterDates.SessionEnd);
        if (!begin.isValid() || !end.isValid() || date < begin || date > end) {
            ShowMessage(1008);
            PickedDate.clear();
            return;
        }
    }
    // Must be set before Unload, because PickDate reads it as soon as the modal window has closed.
    PickedDate = common::toSlashDateText(date);
    Unload();
}

void Calendar::cld_Cancel_Click() {
    PickedDate.clear();
    Unload();
}

// The window has no control box: a pick or Cancel are the only ways out of it.
void Calendar::Form_QueryUnload(int& cancel, int unloadMode) {
    // Other unload modes leave cancel as it was, so the Unload calls above can go through.
    if (unloadMode == vbFormControlMenu)
        cancel = 1;
}

} // namespace kv
