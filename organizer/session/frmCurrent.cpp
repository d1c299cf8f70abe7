#include "organizer/session/frmCurrent.h"

#include "common/DateText.h"
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/WorkspaceWindows.h"
#include "organizer/session/Calendar.h"
#include "platform/forms/Colors.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/shell/ShellOpen.h"

#include <algorithm>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QStyle>

namespace kv {

WindowRef<frmCurrent> CurrentForm;

namespace {

using forms::CheckBox;
using forms::ComboBox;
using forms::CommandButton;
using forms::ControlArray;
using forms::Label;
using forms::OptionButton;
using forms::TextBox;

using forms::vbActiveTitleBar;
constexpr long CalendarHeading = 0x000000C0L; // dark red
constexpr long TodayYellow = 61695;

constexpr int ItemIdentifierLength = 40;

const char* const DayNames[] = {"",         "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
const char* const DayPrefixes[] = {"", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

template <class T, class Make> ControlArray<T> controls(int first, int last, Make make) {
    ControlArray<T> array;
    for (int i = first; i <= last; ++i)
        make(array, i);
    return array;
}

// Rows of the Schedule frame, one per weekday.
int scheduleRowTop(int day) {
    return 480 + (day - 1) * 465;
}

// The office hours: Monday to Wednesday on the left, Thursday to Saturday on the right.
int officeHoursLeft(int day) {
    return day <= 3 ? 120 : 1815;
}
int officeHoursTop(int day) {
    return 270 + (day - 1) % 3 * 645;
}

// The task calendar's cell i (1 to 37) stands in column (i - 1) mod 7, Sunday first.
int taskCellLeft(int index) {
    return 120 + std::max(0, index - 1) % 7 * 870;
}
int taskCellTop(int index) {
    return 960 + std::max(0, index - 1) / 7 * 600;
}

// The financial aid summary, one line per kind.
int aidSummaryTop(int line) {
    return 300 + line * 285;
}

QString textOf(const jet::Value& value) {
    return value.isNull() ? QString() : value.toString();
}

// The row of a project ("pr") or an exam ("ex"), its identifier compared without the blanks
// around it.
QString deleteStatement(const QString& kind, const QString& identifier, const QString& course) {
    return QStringLiteral("DELETE DISTINCTROW * FROM [PROJECT] ") +
           QStringLiteral("WHERE [Identifier]=") + Quote(identifier.trimmed()) + QLatin1Char(' ') +
           QStringLiteral("AND [Course]=") + Quote(course) + QLatin1Char(' ') +
           QStringLiteral("AND [Kind] LIKE ") +
           (kind.toLower() == QLatin1String("pr") ? QStringLiteral("\"pr\"")
                                                  : QStringLiteral("\"ex\"")) +
           QLatin1Char(';');
}

} // namespace

class frmCurrent::ByCode {
public:
    explicit ByCode(frmCurrent& window) : m_window(window) { ++m_window.m_byCode; }
    ~ByCode() { --m_window.m_byCode; }
    ByCode(const ByCode&) = delete;
    ByCode& operator=(const ByCode&) = delete;

private:
    frmCurrent& m_window;
};

struct frmCurrent::ItemTab {
    int tab;
    QString kind; // "PR" or "EX"
    int purpose;  // of the date picker
    ComboBox& identifier;
    ComboBox& course;
    ComboBox& importance;
    CommandButton& dueDate;
    CommandButton& remindDate;
    std::function<void(bool)> enableDetail;
};

frmCurrent::ItemTab frmCurrent::projectTab() {
    return {2,
            QStringLiteral("PR"),
            110,
            cbxPrjIdentifier,
            cbxPrjDescription,
            cbxPrjImportance,
            btnPrjDueDate,
            btnPrjRemindDate,
            [this](bool enabled) { EnableProjectDetail(enabled); }};
}

frmCurrent::ItemTab frmCurrent::examTab() {
    return {3,
            QStringLiteral("EX"),
            120,
            cbxExmSubject,
            cbxExmDescription,
            cbxExmImportance,
            btnExmDueDate,
            btnExmRemindDate,
            [this](bool enabled) { EnableExamDetail(enabled); }};
}

frmCurrent::frmCurrent()
    : forms::Form(QStringLiteral("frmCurrent"), OrganizerWindowClass),
      SSTab1(this, 120, 120, 9330, 6045,
             {QStringLiteral("Schedule"), QStringLiteral("Instructor"), QStringLiteral("Project"),
              QStringLiteral("Exam"), QStringLiteral("Financial Aid"), QStringLiteral("Calendar")}),

      fraShdGeneral(SSTab1.page(0), 120, 480, 5415, 1935, text("General")),
      lblShdDescription(&fraShdGeneral, 120, 270, 1095, 225, text("Description")),
      cbxShdDescription(&fraShdGeneral, 120, 480, 3375, 315),
      lblShdCatalog(&fraShdGeneral, 3615, 270, 735, 225, text("Catalog")),
      tbxShdInternal(&fraShdGeneral, 3615, 480, 735, 315),
      lblShdCode(&fraShdGeneral, 4455, 270, 855, 225, text("Code")),
      tbxShdCode(&fraShdGeneral, 4455, 480, 855, 315),
      lblShdCredits(&fraShdGeneral, 120, 900, 615, 225, text("Credits")),
      tbxShdCredits(&fraShdGeneral, 120, 1110, 615, 315),
      lblShdInstructor(&fraShdGeneral, 855, 900, 1095, 225, text("Instructor")),
      cbxShdInstructor(&fraShdGeneral, 855, 1110, 2640, 315),
      crs_Required(controls<OptionButton>(
          1, 3,
          [this](auto& a, int i) {
              static const char* const captions[] = {"", "Major requirement", "Free elective",
                                                     "Core requirement"};
              a.add(i, &fraShdGeneral, 3615, 900 + (i - 1) * 300, 1695, 255, text(captions[i]));
          })),
      fraShdSchedule(SSTab1.page(0), 120, 2535, 9090, 3375, text("Schedule")),
      lblShdFrom(&fraShdSchedule, 1560, 240, 735, 225, text("From")),
      lblShdTo(&fraShdSchedule, 2400, 240, 735, 225, text("To")),
      lblShdLocation(&fraShdSchedule, 3240, 240, 2640, 225, text("Location")),
      lblShdType(&fraShdSchedule, 6000, 240, 1575, 225, text("Type")),
      chkShdDay(controls<CheckBox>(1, 6,
                                   [this](auto& a, int d) {
                                       a.add(d, &fraShdSchedule, 120, scheduleRowTop(d), 1335, 315,
                                             text(DayNames[d]));
                                   })),
      tbxShdFrom(controls<TextBox>(1, 6,
                                   [this](auto& a, int d) {
                                       a.add(d, &fraShdSchedule, 1560, scheduleRowTop(d), 735, 315);
                                   })),
      tbxShdTo(controls<TextBox>(1, 6,
                                 [this](auto& a, int d) {
                                     a.add(d, &fraShdSchedule, 2400, scheduleRowTop(d), 735, 315);
                                 })),
      tbxShdBuilding(controls<TextBox>(1, 6,
                                       [this](auto& a, int d) {
                                           a.add(d, &fraShdSchedule, 3240, scheduleRowTop(d), 2640,
                                                 315);
                                       })),
      cbxShdLectureType(controls<ComboBox>(1, 6,
                                           [this](auto& a, int d) {
                                               a.add(d, &fraShdSchedule, 6000, scheduleRowTop(d),
                                                     1575, 315, ComboBox::vbComboDropdownList);
                                           })),
      fraShdSummary(SSTab1.page(0), 5655, 480, 3555, 1215, text("Summmary")),
      lblShdSession(&fraShdSummary, 120, 270, 1935, 225, text("Current session:")),
      crs_Session(&fraShdSummary, 2055, 270, 1380, 225),
      lblShdClasses(&fraShdSummary, 120, 555, 1935, 225, text("No. of classes attended:")),
      lblShdSummaryClasses(&fraShdSummary, 2055, 555, 1380, 225, text("0")),
      lblShdTotalCredits(&fraShdSummary, 120, 840, 1935, 225, text("Total No. of credits:")),
      lblShdSummaryCredits(&fraShdSummary, 2055, 840, 1380, 225, text("0")),
      fraShdEndSession(SSTab1.page(0), 5655, 1815, 3555, 615, text("End Session")),
      cmdEndSession(&fraShdEndSession, 120, 210, 1575, 315, text("End session")),

      fraInsGeneral(SSTab1.page(1), 120, 480, 5415, 2235, text("General")),
      lblInsTitle(&fraInsGeneral, 120, 270, 1095, 225, text("Title")),
      cbxInsTitle(&fraInsGeneral, 120, 480, 1095, 315, ComboBox::vbComboDropdownList),
      lblInsFirst(&fraInsGeneral, 1335, 270, 1455, 225, text("First")),
      tbxInsFirst(&fraInsGeneral, 1335, 480, 1455, 315),
      lblInsLast(&fraInsGeneral, 2910, 270, 2385, 225, text("Last")),
      cbxInsLast(&fraInsGeneral, 2910, 480, 2385, 315),
      lblInsDepartment(&fraInsGeneral, 120, 900, 2295, 225, text("Department")),
      cbxInsDepartment(&fraInsGeneral, 120, 1110, 2295, 315),
      lblInsBuilding(&fraInsGeneral, 120, 1530, 2655, 225, text("Building")),
      tbxInsBuilding(&fraInsGeneral, 120, 1740, 2655, 315),
      lblInsRoom(&fraInsGeneral, 2895, 1530, 855, 225, text("Room #")),
      tbxInsRoom(&fraInsGeneral, 2895, 1740, 855, 315),
      lblInsPhone(&fraInsGeneral, 2535, 900, 1695, 225, text("Phone")),
      tbxInsPhone(&fraInsGeneral, 2535, 1110, 1695, 315),
      lblInsExtension(&fraInsGeneral, 4350, 900, 945, 225, text("Ext.")),
      tbxInsExtension(&fraInsGeneral, 4350, 1110, 945, 315),
      tbxInstructorID(controls<TextBox>(0, 1,
                                        [this](auto& a, int i) {
                                            if (i == 0)
                                                a.add(0, &fraShdGeneral, 4455, 1110, 375, 315);
                                            else
                                                a.add(1, &fraInsGeneral, 3870, 1740, 375, 315);
                                        })),
      fraInsOfficeHours(SSTab1.page(1), 5655, 480, 3555, 2235, text("Office Hours")),
      lblInsDay(controls<Label>(1, 6,
                                [this](auto& a, int d) {
                                    a.add(d, &fraInsOfficeHours, officeHoursLeft(d),
                                          officeHoursTop(d), 1575, 225, text(DayNames[d]));
                                })),
      tbxInsFrom(controls<TextBox>(1, 6,
                                   [this](auto& a, int d) {
                                       a.add(d, &fraInsOfficeHours, officeHoursLeft(d),
                                             officeHoursTop(d) + 225, 735, 315);
                                   })),
      tbxInsTo(controls<TextBox>(1, 6,
                                 [this](auto& a, int d) {
                                     a.add(d, &fraInsOfficeHours, officeHoursLeft(d) + 840,
                                           officeHoursTop(d) + 225, 735, 315);
                                 })),
      fraInsNotes(SSTab1.page(1), 120, 2835, 9090, 3075, text("Comments/Notes")),
      tbxInsNotes(&fraInsNotes, 120, 270, 8850, 2655,
                  TextBox::MultiLine | TextBox::VerticalScrollBar),

      fraPrjGeneral(SSTab1.page(2), 120, 480, 9090, 1815, text("General")),
      lblPrjIdentifier(&fraPrjGeneral, 120, 270, 3255, 225,
                       text("Project identifier. Must be unique")),
      cbxPrjIdentifier(&fraPrjGeneral, 120, 480, 3255, 315, ComboBox::vbComboDropdown, true),
      lblPrjTopic(&fraPrjGeneral, 120, 900, 1095, 225, text("Topic")),
      tbxPrjTopic(&fraPrjGeneral, 120, 1110, 8850, 555, TextBox::MultiLine),
      lblPrjDescription(&fraPrjGeneral, 3495, 270, 3135, 225, text("Course name")),
      cbxPrjDescription(&fraPrjGeneral, 3495, 480, 3135, 315, ComboBox::vbComboDropdownList),
      lblPrjImportance(&fraPrjGeneral, 6750, 270, 2220, 225, text("Importance")),
      cbxPrjImportance(&fraPrjGeneral, 6750, 480, 2220, 315, ComboBox::vbComboDropdownList),
      fraPrjDetail(SSTab1.page(2), 120, 2415, 4455, 2055, text("Detail")),
      lblPrjDueDate(&fraPrjDetail, 120, 330, 2655, 225, text("This project is due by:")),
      btnPrjDueDate(&fraPrjDetail, 2895, 270, 1440, 375, text("Set")),
      lblPrjRemindDate(&fraPrjDetail, 120, 810, 2655, 225, text("Remind me on:")),
      btnPrjRemindDate(&fraPrjDetail, 2895, 750, 1440, 375, text("Set")),
      chkPrjTurnedIn(&fraPrjDetail, 120, 1260, 2745, 255, text("Project has been turned in on:")),
      tbxPrjTurnInDate(&fraPrjDetail, 2895, 1230, 1440, 315),
      lblPrjGrade(&fraPrjDetail, 120, 1680, 2655, 225, text("Grade/Points")),
      tbxPrjGrade(&fraPrjDetail, 2895, 1620, 1440, 315),
      fraPrjNotes(SSTab1.page(2), 4695, 2415, 4515, 3495, text("Notes")),
      tbxPrjNotes(&fraPrjNotes, 120, 270, 4275, 2295,
                  TextBox::MultiLine | TextBox::VerticalScrollBar),
      lblPrjExternalFile(&fraPrjNotes, 120, 2670, 4275, 225, text("Term paper or project file:")),
      tbxPrjExternalFile(&fraPrjNotes, 120, 2925, 3375, 315),
      cmdPrjBrowse(&fraPrjNotes, 3555, 2925, 375, 315, text("...")),
      imgPrjExternalFileExecute(&fraPrjNotes, 4020, 2895, 375, 375),

      fraExmGeneral(SSTab1.page(3), 120, 480, 9090, 1335, text("General")),
      lblExmSubject(&fraExmGeneral, 120, 270, 3255, 225, text("Subject/Section")),
      cbxExmSubject(&fraExmGeneral, 120, 480, 3255, 315),
      ex_NoList(&fraExmGeneral, 120, 930, 4215, 255,
                text("Do not list exams or tests already taken")),
      lblExmDescription(&fraExmGeneral, 3495, 270, 3135, 225, text("Course name")),
      cbxExmDescription(&fraExmGeneral, 3495, 480, 3135, 315, ComboBox::vbComboDropdownList),
      lblExmImportance(&fraExmGeneral, 6750, 270, 2220, 225, text("Importance")),
      cbxExmImportance(&fraExmGeneral, 6750, 480, 2220, 315, ComboBox::vbComboDropdownList),
      fraExmDetail(SSTab1.page(3), 120, 1935, 4455, 2055, text("Detail")),
      lblExmDueDate(&fraExmDetail, 120, 330, 2655, 225, text("Exam will be given on:")),
      btnExmDueDate(&fraExmDetail, 2895, 270, 1440, 375, text("Set")),
      lblExmRemindDate(&fraExmDetail, 120, 810, 2655, 225, text("Remind me on:")),
      btnExmRemindDate(&fraExmDetail, 2895, 750, 1440, 375, text("Set")),
      chkExmTaken(&fraExmDetail, 120, 1260, 2745, 255, text("Exam has been taken")),
      lblExmGrade(&fraExmDetail, 120, 1680, 2655, 225, text("Grade/Points:")),
      tbxExmGrade(&fraExmDetail, 2895, 1620, 1440, 315),
      fraExmNotes(SSTab1.page(3), 4695, 1935, 4515, 3495, text("Notes")),
      tbxExmNotes(&fraExmNotes, 120, 270, 4275, 2295,
                  TextBox::MultiLine | TextBox::VerticalScrollBar),
      lblExmExternalFile(&fraExmNotes, 120, 2670, 4275, 225, text("Related external file:")),
      tbxExmExternalFile(&fraExmNotes, 120, 2925, 3375, 315),
      cmdExmBrowse(&fraExmNotes, 3555, 2925, 375, 315, text("...")),
      imgExmExternalFileExecute(&fraExmNotes, 4020, 2895, 375, 375),

      fraFASource(SSTab1.page(4), 120, 480, 4335, 3135, text("Source")),
      lblFASourceList(&fraFASource, 120, 270, 4095, 435,
                      text("Financial aid has been received from the sources listed:")),
      lbxFAItems(&fraFASource, 120, 735, 4095, 2265),
      fraFADetail(SSTab1.page(4), 4575, 480, 4635, 5430, text("Detail information")),
      tbxFAItemID(&fraFADetail, 3870, 4995, 375, 315),
      cbxFASource(&fraFADetail, 120, 300, 4395, 315),
      lblFAAddress1(&fraFADetail, 120, 705, 4395, 225, text("Street address")),
      tbxFAAddress1(&fraFADetail, 120, 930, 4395, 315),
      lblFAAddress2(&fraFADetail, 120, 1335, 4395, 225, text("City, State, ZIP")),
      tbxFAAddress2(&fraFADetail, 120, 1560, 4395, 315),
      tbxFAPhone(&fraFADetail, 120, 2040, 2175, 315),
      lblFAExtension(&fraFADetail, 2415, 2085, 435, 225, text("Ext.")),
      tbxFAExtension(&fraFADetail, 2895, 2040, 855, 315),
      lblFAContact(&fraFADetail, 120, 2445, 4395, 225, text("Contact name")),
      tbxFAContact(&fraFADetail, 120, 2670, 4395, 315),
      lblFAType(&fraFADetail, 120, 3075, 4395, 225, text("Type of the source:")),
      cbxFAType(&fraFADetail, 120, 3300, 4395, 315, ComboBox::vbComboDropdownList),
      lblFASession(&fraFADetail, 120, 3705, 4395, 225, text("Money received applied towards:")),
      cbxFASession(&fraFADetail, 120, 3930, 2535, 315, ComboBox::vbComboDropdownList, true),
      lblFAAmount(&fraFADetail, 120, 4335, 2535, 225, text("Amount received:")),
      tbxFAAmount(&fraFADetail, 120, 4560, 2535, 315),
      cmdFANew(&fraFADetail, 2775, 4560, 855, 315, text("&New")),
      cmdFAAdd(&fraFADetail, 3690, 4560, 855, 315, text("&Add")),
      chkFAAllAid(SSTab1.page(4), 120, 3735, 4335, 255, text("List ALL financial aid")),
      fraFASummary(SSTab1.page(4), 120, 4095, 4335, 1815, text("FA Summary")),
      lblFAGrants(&fraFASummary, 120, aidSummaryTop(0), 2415, 225, text("State and Federal aid:")),
      lblFASummaryGrants(&fraFASummary, 2655, aidSummaryTop(0), 1560, 225, text("$0.00")),
      lblFAULoans(&fraFASummary, 120, aidSummaryTop(1), 2415, 225, text("Unsubsidized loans:")),
      lblFASummaryULoans(&fraFASummary, 2655, aidSummaryTop(1), 1560, 225, text("$0.00")),
      lblFASLoans(&fraFASummary, 120, aidSummaryTop(2), 2415, 225, text("Subsidized loans")),
      lblFASummarySLoans(&fraFASummary, 2655, aidSummaryTop(2), 1560, 225, text("$0.00")),
      lblFAScholarships(&fraFASummary, 120, aidSummaryTop(3), 2415, 225, text("Scholarships")),
      lblFASummaryScholarships(&fraFASummary, 2655, aidSummaryTop(3), 1560, 225, text("$0.00")),
      lblFATotal(&fraFASummary, 120, aidSummaryTop(4), 2415, 225, text("Total for this semester:")),
      lblFASummaryTotal(&fraFASummary, 2655, aidSummaryTop(4), 1560, 225, text("$0.00")),

      fraCalCalendar(SSTab1.page(5), 120, 480, 6255, 5430, text("Task Calendar")),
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
      fraCalendarLegend(SSTab1.page(5), 6495, 480, 2715, 1455, text("Legend")),
      shpCalLegendNothing(&fraCalendarLegend, 120, 330, 255, 255),
      lblCalLegendNothing(&fraCalendarLegend, 495, 345, 2100, 225, text("Nothing scheduled")),
      shpCalLegendToday(&fraCalendarLegend, 120, 690, 255, 255),
      lblCalLegendToday(&fraCalendarLegend, 495, 705, 2100, 225, text("Today")),
      shpCalLegendDue(&fraCalendarLegend, 120, 1050, 255, 255),
      lblCalLegendDue(&fraCalendarLegend, 495, 1065, 2100, 225, text("Some item(s) due")),
      lblCalPromptClick(SSTab1.page(5), 6495, 2055, 2715, 225, text("Click on a")),
      lblCalPromptShaded(SSTab1.page(5), 6495, 2280, 2715, 225, text("Shaded")),
      lblCalPromptToView(SSTab1.page(5), 6495, 2505, 2715, 435,
                         text("date to view scheduled content.")),

      cmdNew(this, 4665, 6285, 1125, 375, text("&New")),
      cmdRemove(this, 5895, 6285, 1125, 375, text("&Remove")),
      cmdApply(this, 7125, 6285, 1125, 375, text("&Apply")),
      cmdClose(this, 8355, 6285, 1125, 375, text("&Close")) {
    // Fixed single border without minimise and maximise buttons, and no task bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    Move(Left(), Top(), 9690, 7290);

    // Settings of the design.
    tbxShdCredits.setAlignment(TextBox::vbCenter);
    for (const char* kind : {"Lecture", "Exercise", "Lab"})
        cbxShdLectureType.forEach([kind](int, ComboBox& type) { type.AddItem(text(kind)); });
    chkShdDay.forEach([](int, CheckBox& day) { day.setEnabled(false); });
    for (const char* title : {"Mr.", "Ms.", "Mrs.", "Dr.", "Prof."})
        cbxInsTitle.AddItem(text(title));
    tbxInsFirst.setMaxLength(10);
    tbxInsBuilding.setMaxLength(25);
    tbxInsRoom.setMaxLength(5);
    tbxInsExtension.setMaxLength(5);
    tbxInstructorID.forEach([](int, TextBox& id) { id.setVisible(false); });
    tbxInstructorID[1].setText(QStringLiteral("-1"));

    cbxPrjIdentifier.setEnabled(false);
    tbxPrjTopic.setEnabled(false);
    tbxPrjTopic.setAlignment(TextBox::vbCenter);
    tbxPrjTopic.setMaxLength(100);
    for (const char* importance : {"Extreme", "Gotta do it", "Choice"})
        cbxPrjImportance.AddItem(text(importance));
    cbxPrjImportance.setEnabled(false);
    fraPrjDetail.setEnabled(false);
    for (TextBox* box : {&tbxPrjTurnInDate, &tbxPrjGrade}) {
        box->setEnabled(false);
        box->setBackColor(forms::vbButtonFace);
    }
    tbxPrjTurnInDate.setLocked(true); // a turn-in date comes from the picker only
    fraPrjNotes.setEnabled(false);
    tbxPrjExternalFile.setMaxLength(150);

    cbxExmSubject.setEnabled(false);
    ex_NoList.setLayoutDirection(Qt::RightToLeft);
    for (const char* importance : {"Extreme", "Gotta do it", "Choice", "Final", "Mid-Term"})
        cbxExmImportance.AddItem(text(importance));
    cbxExmImportance.setEnabled(false);
    fraExmDetail.setEnabled(false);
    tbxExmGrade.setEnabled(false);
    tbxExmGrade.setBackColor(forms::vbButtonFace);
    tbxExmGrade.setMaxLength(6);
    fraExmNotes.setEnabled(false);
    tbxExmExternalFile.setMaxLength(150);
    const QPixmap fileIcon = style()->standardPixmap(QStyle::SP_FileLinkIcon);
    for (forms::Image* open : {&imgPrjExternalFileExecute, &imgExmExternalFileExecute}) {
        open->setPicture(fileIcon);
        open->setStretch(true);
        open->setCursor(Qt::PointingHandCursor);
    }

    lbxFAItems.setDesignedFont(QStringLiteral("Courier New"), 8.25);
    tbxFAItemID.setVisible(false);
    tbxFAItemID.setText(QStringLiteral("-1"));
    tbxFAAddress1.setMaxLength(30);
    tbxFAAddress2.setMaxLength(35);
    tbxFAExtension.setMaxLength(5);
    tbxFAContact.setMaxLength(20);
    for (const char* kind :
         {"Unsubsidized Loan", "Subsidized Loan", "Federal Aid", "State Aid", "Scholarship"})
        cbxFAType.AddItem(text(kind));
    tbxFAAmount.setMaxLength(11);
    tbxFAAmount.setDesignedFont(QStringLiteral("Courier New"), 8.25, true);
    tbxFAAmount.setText(QStringLiteral("      $0.00"));
    cmdFAAdd.setEnabled(false);
    for (Label* value : {&lblFASummaryGrants, &lblFASummaryULoans, &lblFASummarySLoans,
                         &lblFASummaryScholarships, &lblFASummaryTotal}) {
        value->setAlignment(Label::vbRightJustify);
        value->setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    }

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

    cmdApply.setEnabled(false);

    // Events.
    SSTab1.onClick = [this](int previousTab) { SSTab1_Click(previousTab); };
    // The pointer over the tabs or over the window itself brings the window to the front.
    SSTab1.onMouseMove = [this](int, int, int, int) { SSTab1_MouseMove(); };
    onMouseMove = SSTab1.onMouseMove;
    cmdNew.onClick = [this] { cmdNew_Click(); };
    cmdRemove.onClick = [this] { cmdRemove_Click(); };
    cmdApply.onClick = [this] { cmdApply_Click(); };
    cmdClose.onClick = [this] { cmdClose_Click(); };

    cbxPrjDescription.onClick = [this] { cbxPrjDescription_Click(); };
    cbxPrjDescription.onKeyPress = [this](int& k) { cbxPrjDescription_KeyPress(k); };
    cbxPrjIdentifier.onKeyDown = [this](int& k, int s) { cbxPrjIdentifier_KeyDown(k, s); };
    cbxPrjIdentifier.onKeyPress = [this](int& k) { cbxPrjIdentifier_KeyPress(k); };
    cbxPrjIdentifier.onClick = [this] { cbxPrjIdentifier_Click(); };
    cbxPrjImportance.onClick = [this] { cbxPrjImportance_Click(); };
    cbxPrjImportance.onKeyPress = [this](int& k) { cbxPrjImportance_KeyPress(k); };
    tbxPrjTopic.onKeyDown = [this](int& k, int s) { tbxPrjTopic_KeyDown(k, s); };
    tbxPrjTopic.onKeyPress = [this](int& k) { tbxPrjTopic_KeyPress(k); };
    tbxPrjTopic.onChange = [this] { tbxPrjTopic_Change(); };
    btnPrjDueDate.onClick = [this] { btnPrjDueDate_Click(); };
    btnPrjRemindDate.onClick = [this] { btnPrjRemindDate_Click(); };
    btnPrjRemindDate.onKeyPress = [this](int& k) { btnPrjRemindDate_KeyPress(k); };
    chkPrjTurnedIn.onClick = [this] { chkPrjTurnedIn_Click(); };
    tbxPrjTurnInDate.onClick = [this] { tbxPrjTurnInDate_Click(); };
    tbxPrjTurnInDate.onKeyPress = [this](int& k) { tbxPrjTurnInDate_KeyPress(k); };
    tbxPrjGrade.onChange = [this] { tbxPrjGrade_Change(); };
    tbxPrjNotes.onChange = [this] { tbxPrjNotes_Change(); };
    tbxPrjExternalFile.onChange = [this] { tbxPrjExternalFile_Change(); };
    cmdPrjBrowse.onClick = [this] { cmdPrjBrowse_Click(); };
    imgPrjExternalFileExecute.onClick = [this] { imgPrjExternalFileExecute_Click(); };

    cbxExmDescription.onClick = [this] { cbxExmDescription_Click(); };
    cbxExmDescription.onKeyPress = [this](int& k) { cbxExmDescription_KeyPress(k); };
    ex_NoList.onClick = [this] { ex_NoList_Click(); };
    cbxExmSubject.onKeyDown = [this](int& k, int s) { cbxExmSubject_KeyDown(k, s); };
    cbxExmSubject.onKeyPress = [this](int& k) { cbxExmSubject_KeyPress(k); };
    cbxExmSubject.onClick = [this] { cbxExmSubject_Click(); };
    cbxExmImportance.onClick = [this] { cbxExmImportance_Click(); };
    cbxExmImportance.onKeyPress = [this](int& k) { cbxExmImportance_KeyPress(k); };
    btnExmDueDate.onClick = [this] { btnExmDueDate_Click(); };
    btnExmRemindDate.onClick = [this] { btnExmRemindDate_Click(); };
    chkExmTaken.onClick = [this] { chkExmTaken_Click(); };
    tbxExmGrade.onChange = [this] { tbxExmGrade_Change(); };
    tbxExmNotes.onChange = [this] { tbxExmNotes_Change(); };
    tbxExmExternalFile.onChange = [this] { tbxExmExternalFile_Change(); };
    cmdExmBrowse.onClick = [this] { cmdExmBrowse_Click(); };
    imgExmExternalFileExecute.onClick = [this] { imgExmExternalFileExecute_Click(); };

    Form_Load();
}

frmCurrent::~frmCurrent() = default;

void ProvideCurrentSessionWindow() {
    provideWorkspace(Workspace::Current, []() -> forms::Form& { return CurrentForm(); });
}

// --- The window ------------------------------------------------------------------------------

void frmCurrent::Form_Load() {
    setCaption(QStringLiteral("Current Session"));
    ++OpenWorkspaceCount;
    registerWorkspaceWindow(this);
    RestoreFormPosition(*this);
    IsLoading = true;

    const QString& session = SemesterDates.CurSession;
    const qsizetype blank = session.indexOf(QLatin1Char(' '));
    SessionPeriod =
        blank < 0 ? session : session.mid(blank + 1) + QLatin1Char(' ') + session.left(blank);
    crs_Session.setCaption(session);

    InitDayFieldNames();

    QVariant classes;
    QVariant credits;
    FillList(201, &cbxShdDescription, &classes, &credits);
    if (classes.isValid())
        lblShdSummaryClasses.setCaption(classes.toString());
    if (credits.isValid())
        lblShdSummaryCredits.setCaption(credits.toString());
    FillList(201, &cbxPrjDescription);
    FillList(201, &cbxExmDescription);
    FillList(202, &cbxShdInstructor);
    FillList(300, &cbxInsLast);
    FillList(301, &cbxInsDepartment);
    FillList(100, &cbxFASource);
    FillList(101, &cbxFASession);

    TabDirty.fill(false);
    TabLoaded.fill(false);
    IsLoading = false;
    // The picker tests dates against the session again, whatever the information sheet set.
    SkipSessionLimits = 0;

    // StartPage is read here only: a window already open keeps its tab.
    const int page = StartPage >= 0 && StartPage < SSTab1.Tabs() ? StartPage : 0;
    if (SSTab1.Tab() == page)
        SSTab1_Click(page);
    else
        SSTab1.setTab(page);
}

bool frmCurrent::Form_Unload() {
    SaveFormPosition(*this);
    const auto isDirty = [](bool dirty) { return dirty; };
    if (std::any_of(TabDirty.begin(), TabDirty.end(), isDirty)) {
        const int answer =
            vb::MsgBox(QStringLiteral("You possibly left unsaved data.") + QLatin1Char('\r') +
                           QStringLiteral("Save all changes first?"),
                       vb::vbYesNo | vb::vbQuestion, AppTitle);
        if (answer == vb::vbYes) {
            for (int tab = 0; tab <= 6; ++tab) {
                if (TabDirty[tab])
                    SaveTab(tab);
            }
            // A save that failed has said so; its input stays to be saved again.
            if (!m_unconditional && std::any_of(TabDirty.begin(), TabDirty.end(), isDirty))
                return false;
        }
    }
    unregisterWorkspaceWindow(this);
    --OpenWorkspaceCount;
    ShowMainWindow(1);
    return true;
}

void frmCurrent::UnloadUnconditionally() {
    m_unconditional = true;
    close();
}

void frmCurrent::closeEvent(QCloseEvent* event) {
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

void frmCurrent::changeEvent(QEvent* event) {
    forms::Form::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        update();
}

void frmCurrent::SSTab1_MouseMove() {
    if (!isActiveWindow())
        activateWindow();
}

void frmCurrent::SyncTabButtons() {
    const int tab = SSTab1.Tab();
    cmdApply.setEnabled(TabDirty[tab]);
    cmdRemove.setEnabled(TabLoaded[tab]);
}

void frmCurrent::InitDayFieldNames() {
    for (int d = 1; d <= 6; ++d) {
        const QString prefix = text(DayPrefixes[d]);
        DayFromColumns[d] = prefix + QStringLiteral("From");
        DayToColumns[d] = prefix + QStringLiteral("To");
        DayBuildingColumns[d] = prefix + QStringLiteral("Building");
        DayRoomColumns[d] = prefix + QStringLiteral("Room");
        DayKindColumns[d] = prefix + QStringLiteral("Kind");
    }
}

void frmCurrent::ClearTabFields(int tab) {
    const ByCode byCode(*this);
    switch (tab) {
    case 1:
        for (TextBox* box : {&tbxInsFirst, &tbxInsPhone, &tbxInsExtension, &tbxInsBuilding,
                             &tbxInsRoom, &tbxInsNotes})
            box->setText(QString());
        cbxInsLast.setText(QString());
        cbxInsDepartment.setText(QString());
        tbxInstructorID[1].setText(QString());
        for (int d = 1; d <= 6; ++d) {
            tbxInsFrom[d].setText(QString());
            tbxInsTo[d].setText(QString());
        }
        break;
    case 2:
        cbxPrjIdentifier.setText(QString());
        cbxPrjImportance.setText(QString());
        chkPrjTurnedIn.setValue(CheckBox::vbUnchecked);
        tbxPrjGrade.setText(QString());
        tbxPrjGrade.setEnabled(false);
        tbxPrjTurnInDate.setText(QString());
        tbxPrjTopic.setText(QString());
        tbxPrjNotes.setText(QString());
        for (CommandButton* date : {&btnPrjRemindDate, &btnPrjDueDate}) {
            date->setCaption(QStringLiteral("Set"));
            date->setEnabled(true);
        }
        break;
    case 3:
        cbxExmSubject.setText(QString());
        cbxExmImportance.setText(QString());
        btnExmDueDate.setCaption(QStringLiteral("Set"));
        btnExmRemindDate.setCaption(QStringLiteral("Set"));
        tbxExmGrade.setText(QString());
        chkExmTaken.setValue(CheckBox::vbUnchecked);
        tbxExmNotes.setText(QString());
        tbxExmExternalFile.setText(QString());
        tbxExmGrade.setEnabled(false);
        btnExmDueDate.setEnabled(true);
        btnExmRemindDate.setEnabled(true);
        break;
    default:
        break;
    }
}

void frmCurrent::markTabChanged(int tab, bool removeOff) {
    TabDirty[tab] = true;
    if (removeOff)
        TabLoaded[tab] = false;
    SyncTabButtons();
}

void frmCurrent::SSTab1_Click(int) {
    const int tab = SSTab1.Tab();
    cmdNew.setEnabled(tab <= 3);
    cmdRemove.setCaption(tab == 0 ? QStringLiteral("&Drop") : QStringLiteral("&Remove"));
    cmdRemove.setEnabled(TabLoaded[tab]);
    cmdApply.setEnabled(TabDirty[tab]);
    NewEntryMode = false;
}

void frmCurrent::cmdNew_Click() {
    const int tab = SSTab1.Tab();
    if (tab == 2 || tab == 3) {
        NewEntryMode = true;
        const ItemTab t = tab == 2 ? projectTab() : examTab();
        if (t.course.Text().isEmpty()) {
            vb::MsgBox(QStringLiteral("You must select the course first"), vb::vbCritical,
                       QStringLiteral("New Project"));
            return;
        }
        const ByCode byCode(*this);
        if (tab == 2) {
            tbxPrjTopic.setText(QString());
            tbxPrjTurnInDate.setText(QString());
        }
        t.identifier.setText(QString());
        t.importance.setText(QString());
        t.dueDate.setCaption(QStringLiteral("Set"));
        t.remindDate.setCaption(QStringLiteral("Set"));
        (tab == 2 ? tbxPrjGrade : tbxExmGrade).setText(QString());
        (tab == 2 ? chkPrjTurnedIn : chkExmTaken).setValue(CheckBox::vbUnchecked);
        (tab == 2 ? tbxPrjNotes : tbxExmNotes).setText(QString());
        (tab == 2 ? tbxPrjExternalFile : tbxExmExternalFile).setText(QString());
        TabDirty[tab] = false;
        TabLoaded[tab] = false;
    } else if (tab >= 4) {
        cmdNew.setEnabled(false);
    }
    cmdApply.setEnabled(TabDirty[tab]);
    cmdRemove.setEnabled(TabLoaded[tab]);
}

void frmCurrent::cmdApply_Click() {
    SaveTab(SSTab1.Tab());
    NewEntryMode = false;
    SyncTabButtons();
}

void frmCurrent::SaveTab(int tab) {
    switch (tab) {
    case 2:
        SaveProject();
        break;
    case 3:
        SaveExam();
        break;
    default:
        break;
    }
}

void frmCurrent::cmdRemove_Click() {
    if (IsRemovalDisabled()) {
        ShowMessage(1012);
        return;
    }
    int answer = 0;
    ShowMessage(9001, &answer);
    if (answer == vb::vbCancel)
        return;
    const int tab = SSTab1.Tab();
    if (tab != 2 && tab != 3)
        return;
    const ItemTab t = tab == 2 ? projectTab() : examTab();
    if (!DeleteProjectRow(t.kind, t.identifier.Text(), t.course.Text())) {
        ShowMessage(1011);
        return;
    }
    TabLoaded[tab] = false;
    cmdNew_Click();
    chooseItemCourse(t);
    cmdRemove.setEnabled(TabLoaded[SSTab1.Tab()]);
}

void frmCurrent::cmdClose_Click() {
    close();
}

// --- The Project and Exam tabs ---------------------------------------------------------------

void frmCurrent::refuseTyping(int& keyAscii) {
    keyAscii = 0;
    ShowMessage(1018);
}

void frmCurrent::chooseItemCourse(const ItemTab& t) {
    if (t.course.Text().isEmpty())
        return;
    QVariant course = t.course.Text();
    if (t.tab == 2) {
        FillList(400, &cbxPrjIdentifier, &course);
        ClearTabFields(2);
    } else {
        ClearTabFields(3);
        QVariant allExams = false;
        FillList(401, &cbxExmSubject, &course,
                 ex_NoList.Value() == CheckBox::vbChecked ? nullptr : &allExams);
    }
    t.identifier.setEnabled(true);
    t.enableDetail(false);
    NewEntryMode = true;
    TabLoaded[t.tab] = false;
    TabDirty[t.tab] = false;
    SyncTabButtons();
}

// The identifier is typed only for a new entry; the detail opens at its third character.
void frmCurrent::typeItemKey(const ItemTab& t, int& keyAscii) {
    if (!NewEntryMode) {
        keyAscii = 0;
        ShowMessage(1019);
        return;
    }
    const auto length = t.identifier.textAfterKey(keyAscii).size();
    if (length > ItemIdentifierLength) {
        keyAscii = 0;
        return;
    }
    if (length < 3) {
        t.enableDetail(false);
        return;
    }
    t.enableDetail(true);
    TabLoaded[t.tab] = false;
    TabDirty[t.tab] = true;
    SyncTabButtons();
}

void frmCurrent::pickDueDate(const ItemTab& t) {
    if (t.dueDate.Caption().toLower() != QLatin1String("set")) {
        // A dated due button clears both dates.
        t.dueDate.setCaption(QStringLiteral("Set"));
        t.remindDate.setCaption(QStringLiteral("Set"));
    } else {
        const QString picked = PickDate(t.purpose, 1);
        if (picked.isEmpty()) {
            SyncTabButtons();
            return;
        }
        t.dueDate.setCaption(picked);
        // Not checked against today: an automatic reminder may already have passed.
        if (ProgramSettings.AutoRemind != 0)
            t.remindDate.setCaption(common::toSlashDateText(
                common::dateFromText(picked).addDays(-ProgramSettings.AutoRemind)));
    }
    TabDirty[t.tab] = true;
    SyncTabButtons();
}

void frmCurrent::pickRemindDate(const ItemTab& t) {
    if (t.dueDate.Caption().toLower() == QLatin1String("set")) {
        ShowMessage(1024);
        return;
    }
    if (t.remindDate.Caption().toLower() != QLatin1String("set")) {
        t.remindDate.setCaption(QStringLiteral("Set"));
        TabDirty[t.tab] = true;
    } else {
        const QString picked = PickDate(t.purpose, 1);
        if (!picked.isEmpty()) {
            t.remindDate.setCaption(common::slashFormOf(picked));
            if (common::dateFromText(picked) < vb::Date()) {
                ShowMessage(1025);
                t.remindDate.setCaption(QStringLiteral("Set"));
            } else {
                TabDirty[t.tab] = true;
            }
        }
    }
    SyncTabButtons();
}

bool frmCurrent::DeleteProjectRow(const QString& kind, const QString& identifier,
                                  const QString& course) {
    try {
        SqlText = deleteStatement(kind, identifier, course);
        if (!MainDb)
            vb::raise(91);
        MainDb->Execute(SqlText, jet::dbFailOnError);
        return MainDb->RecordsAffected() > 0;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

// A save replaces the stored row of the same identifier, course and kind: the old row goes
// and the new one comes in one transaction, so a failure keeps the old row.
bool frmCurrent::replaceItemRow(const QString& kind, const QString& identifier,
                                const QString& course,
                                const std::function<void(jet::Recordset&)>& fill) {
    try {
        if (!MainDb)
            vb::raise(91);
        jet::Transaction transaction(*MainDb);
        SqlText = deleteStatement(kind, identifier, course);
        MainDb->Execute(SqlText, jet::dbFailOnError); // a new entry has no row to replace
        SharedRecordset = OpenRecords(QStringLiteral("PROJECT"), jet::dbOpenDynaset);
        SharedRecordset->AddNew();
        fill(*SharedRecordset);
        SharedRecordset->setField(QStringLiteral("Identifier"), identifier.trimmed());
        SharedRecordset->setField(QStringLiteral("Course"), course);
        SharedRecordset->setField(QStringLiteral("Kind"), kind);
        SharedRecordset->Update();
        SharedRecordset->Close();
        SharedRecordset.reset();
        transaction.commit();
        return true;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        SharedRecordset.reset();
        ShowMessage(1016);
        return false;
    }
}

void frmCurrent::browseForFile(forms::TextBox& fileBox) {
    const QString chosen =
        forms::ShowOpen(QStringLiteral("ASCII Files|*.txt|MS Word documents|*.doc|All files|*.*"),
                        QStringLiteral("Term paper or project file"));
    if (!chosen.trimmed().isEmpty())
        fileBox.setText(chosen);
}

void frmCurrent::openItemFile(forms::TextBox& fileBox) {
    const QString path = fileBox.Text();
    if (path.trimmed().isEmpty()) {
        const int answer =
            vb::MsgBox(QStringLiteral("Could not find any file for this project.") +
                           QLatin1Char('\r') + QStringLiteral("You must select the file first.") +
                           QLatin1Char('\r') + QStringLiteral("Would you like to do it now?"),
                       vb::vbYesNo | vb::vbCritical, AppTitle);
        if (answer == vb::vbYes)
            browseForFile(fileBox);
        return;
    }
    // A file opens with its own program, a folder (a path ending in a backslash) in the file
    // manager; either way the path goes over whole. A failure shows nothing.
    win::OpenDocument(path);
}

// --- Project ---------------------------------------------------------------------------------

void frmCurrent::EnableProjectDetail(bool enabled) {
    fraPrjDetail.setEnabled(enabled);
    fraPrjNotes.setEnabled(enabled);
    tbxPrjTopic.setEnabled(enabled);
    cbxPrjImportance.setEnabled(enabled);
}

void frmCurrent::cbxPrjDescription_Click() {
    chooseItemCourse(projectTab());
}

void frmCurrent::cbxPrjDescription_KeyPress(int& keyAscii) {
    refuseTyping(keyAscii);
}

void frmCurrent::cbxPrjIdentifier_KeyDown(int& keyCode, int) {
    if (!NewEntryMode && keyCode == forms::vbKeyDelete)
        keyCode = 0;
}

void frmCurrent::cbxPrjIdentifier_KeyPress(int& keyAscii) {
    typeItemKey(projectTab(), keyAscii);
}

void frmCurrent::cbxPrjIdentifier_Click() {
    if (cbxPrjIdentifier.Text().isEmpty())
        return;
    LoadProject(cbxPrjIdentifier.Text());
    EnableProjectDetail(true);
    NewEntryMode = false;
    TabLoaded[2] = true;
    SyncTabButtons();
}

void frmCurrent::LoadProject(const QString& identifier) {
    const ByCode byCode(*this);
    ClearTabFields(2);
    try {
        SqlText = QStringLiteral("SELECT DISTINCTROW * FROM [PROJECT] ") +
                  QStringLiteral("WHERE [Identifier]=") + Quote(identifier.trimmed()) +
                  QLatin1Char(' ') + QStringLiteral("AND [Course]=") +
                  Quote(cbxPrjDescription.Text()) + QLatin1Char(' ') +
                  QStringLiteral("AND [Kind]=") + QStringLiteral("\"PR\"") + QLatin1Char(';');
        SharedRecordset = OpenRecords(SqlText);
        SharedRecordset->MoveFirst();
        const jet::Recordset& rs = *SharedRecordset;
        cbxPrjIdentifier.setText(textOf(rs[QStringLiteral("Identifier")]));
        tbxPrjTopic.setText(textOf(rs[QStringLiteral("Topic")]));
        tbxPrjNotes.setText(textOf(rs[QStringLiteral("Notes")]));
        tbxPrjExternalFile.setText(textOf(rs[QStringLiteral("File")]));
        cbxPrjImportance.setText(textOf(rs[QStringLiteral("Importance")]));
        tbxPrjGrade.setText(textOf(rs[QStringLiteral("Grade")]));
        tbxPrjTurnInDate.setText(textOf(rs[QStringLiteral("TurnedIn")]));
        const bool turnedIn = !tbxPrjTurnInDate.Text().isEmpty();
        chkPrjTurnedIn.setValue(turnedIn ? CheckBox::vbChecked : CheckBox::vbUnchecked);
        tbxPrjTurnInDate.setEnabled(turnedIn);
        tbxPrjGrade.setEnabled(turnedIn);
        btnPrjDueDate.setEnabled(!turnedIn);
        btnPrjRemindDate.setEnabled(!turnedIn);
        if (turnedIn) {
            btnPrjDueDate.setCaption(QString());
            btnPrjRemindDate.setCaption(QString());
        } else {
            btnPrjDueDate.setCaption(common::slashFormOf(textOf(rs[QStringLiteral("DueDate")])));
            btnPrjRemindDate.setCaption(common::slashFormOf(textOf(rs[QStringLiteral("Remind")])));
        }
        SharedRecordset->Close();
        SharedRecordset.reset();
        const QDate due = common::dateFromText(btnPrjDueDate.Caption());
        if (!turnedIn && due.isValid()) {
            const qint64 days = vb::Date().daysTo(due);
            if (days < 0)
                vb::MsgBox(QStringLiteral("This project is now overdue by ") +
                               QString::number(-days) + QStringLiteral(" days."),
                           vb::vbExclamation | vb::vbOKOnly,
                           AppTitle + QStringLiteral(" reminder..."));
        }
        TabDirty[2] = false;
    } catch (const vb::RuntimeError& e) {
        SharedRecordset.reset();
        vb::setPendingError(e);
        ShowMessage(e.number());
    }
}

void frmCurrent::cbxPrjImportance_Click() {
    if (isUserChange())
        markTabChanged(2, true);
}

void frmCurrent::cbxPrjImportance_KeyPress(int& keyAscii) {
    refuseTyping(keyAscii);
}

// A turned-in project keeps its topic.
void frmCurrent::tbxPrjTopic_KeyDown(int& keyCode, int) {
    if (chkPrjTurnedIn.Value() == CheckBox::vbChecked && keyCode == forms::vbKeyDelete)
        keyCode = 0;
}

void frmCurrent::tbxPrjTopic_KeyPress(int& keyAscii) {
    if (chkPrjTurnedIn.Value() == CheckBox::vbChecked)
        keyAscii = 0;
}

void frmCurrent::tbxPrjTopic_Change() {
    if (isUserChange())
        markTabChanged(2, true);
}

void frmCurrent::btnPrjDueDate_Click() {
    pickDueDate(projectTab());
}

void frmCurrent::btnPrjRemindDate_Click() {
    pickRemindDate(projectTab());
}

void frmCurrent::btnPrjRemindDate_KeyPress(int& keyAscii) {
    keyAscii = 0;
}

void frmCurrent::chkPrjTurnedIn_Click() {
    const bool turnedIn = chkPrjTurnedIn.Value() == CheckBox::vbChecked;
    {
        const ByCode byCode(*this);
        for (TextBox* box : {&tbxPrjTurnInDate, &tbxPrjGrade}) {
            box->setEnabled(turnedIn);
            box->setBackColor(turnedIn ? forms::vbWindowBackground : forms::vbButtonFace);
            if (!turnedIn)
                box->setText(QString());
        }
        for (CommandButton* date : {&btnPrjDueDate, &btnPrjRemindDate}) {
            if (!turnedIn && date->Caption().size() < 6)
                date->setCaption(QStringLiteral("Set"));
            date->setEnabled(!turnedIn);
        }
    }
    if (isUserChange())
        markTabChanged(2, true);
}

void frmCurrent::tbxPrjTurnInDate_Click() {
    int keyAscii = 0;
    pickTurnInDate(keyAscii);
}

void frmCurrent::tbxPrjTurnInDate_KeyPress(int& keyAscii) {
    pickTurnInDate(keyAscii);
}

void frmCurrent::pickTurnInDate(int& keyAscii) {
    keyAscii = 0; // the date comes from the picker, never from the key
    if (tbxPrjTopic.Text().isEmpty() || cbxPrjIdentifier.Text().isEmpty() ||
        cbxPrjDescription.Text().isEmpty())
        return;
    const ByCode byCode(*this);
    const QString picked = PickDate(110, 2);
    tbxPrjTurnInDate.setText(picked);
    if (picked.isEmpty())
        chkPrjTurnedIn.setValue(CheckBox::vbUnchecked);
    if (common::dateFromText(tbxPrjTurnInDate.Text()) > vb::Date()) {
        tbxPrjTurnInDate.setText(QString());
        vb::MsgBox(QStringLiteral("Sorry, this cannot be a future date"), vb::vbCritical, AppTitle);
        return;
    }
    const bool turnedIn = chkPrjTurnedIn.Value() == CheckBox::vbChecked;
    for (TextBox* box : {&tbxPrjTurnInDate, &tbxPrjGrade}) {
        box->setEnabled(turnedIn);
        if (!turnedIn)
            box->setText(QString());
    }
    for (CommandButton* date : {&btnPrjDueDate, &btnPrjRemindDate}) {
        date->setCaption(turnedIn ? QString() : QStringLiteral("Set"));
        date->setEnabled(!turnedIn);
    }
    markTabChanged(2, true);
}

void frmCurrent::tbxPrjGrade_Change() {
    if (isUserChange())
        markTabChanged(2, true);
}

void frmCurrent::tbxPrjNotes_Change() {
    if (isUserChange())
        markTabChanged(2, true);
}

void frmCurrent::tbxPrjExternalFile_Change() {
    if (isUserChange())
        markTabChanged(2, false);
}

void frmCurrent::cmdPrjBrowse_Click() {
    browseForFile(tbxPrjExternalFile);
}

void frmCurrent::imgPrjExternalFileExecute_Click() {
    openItemFile(tbxPrjExternalFile);
}

bool frmCurrent::SaveProject() {
    if (cbxPrjDescription.Text().isEmpty() || cbxPrjImportance.Text().isEmpty() ||
        tbxPrjTopic.Text().trimmed().isEmpty()) {
        vb::MsgBox(QStringLiteral("One or more necessary fields have been left empty."),
                   vb::vbCritical, QStringLiteral("Error while save"));
        return false;
    }
    const bool saved = replaceItemRow(
        QStringLiteral("PR"), cbxPrjIdentifier.Text(), cbxPrjDescription.Text(),
        [this](jet::Recordset& rs) {
            rs.setField(QStringLiteral("Topic"), tbxPrjTopic.Text());
            rs.setField(QStringLiteral("Importance"), cbxPrjImportance.Text());
            rs.setField(QStringLiteral("DueDate"), common::spacedFormOf(btnPrjDueDate.Caption()));
            rs.setField(QStringLiteral("Remind"), common::spacedFormOf(btnPrjRemindDate.Caption()));
            rs.setField(QStringLiteral("Notes"), tbxPrjNotes.Text());
            rs.setField(QStringLiteral("File"), tbxPrjExternalFile.Text());
            rs.setField(QStringLiteral("Grade"), tbxPrjGrade.Text());
            rs.setField(QStringLiteral("TurnedIn"), tbxPrjTurnInDate.Text());
        });
    if (!saved)
        return false;
    const ByCode byCode(*this);
    cbxPrjIdentifier.setText(cbxPrjIdentifier.Text().trimmed());
    TabDirty[2] = false;
    return true;
}

// --- Exam ------------------------------------------------------------------------------------

void frmCurrent::EnableExamDetail(bool enabled) {
    fraExmDetail.setEnabled(enabled);
    fraExmNotes.setEnabled(enabled);
    cbxExmImportance.setEnabled(enabled);
}

void frmCurrent::cbxExmDescription_Click() {
    chooseItemCourse(examTab());
}

void frmCurrent::cbxExmDescription_KeyPress(int& keyAscii) {
    refuseTyping(keyAscii);
}

// The subject list follows the filter at once.
void frmCurrent::ex_NoList_Click() {
    chooseItemCourse(examTab());
}

void frmCurrent::cbxExmSubject_KeyDown(int& keyCode, int) {
    if (!NewEntryMode && keyCode == forms::vbKeyDelete)
        keyCode = 0;
}

void frmCurrent::cbxExmSubject_KeyPress(int& keyAscii) {
    typeItemKey(examTab(), keyAscii);
}

void frmCurrent::cbxExmSubject_Click() {
    if (cbxExmSubject.Text().isEmpty())
        return;
    LoadExam(cbxExmSubject.Text());
    EnableExamDetail(true);
    NewEntryMode = false;
    TabDirty[3] = false;
    TabLoaded[3] = true;
    SyncTabButtons();
}

void frmCurrent::LoadExam(const QString& subject) {
    const ByCode byCode(*this);
    ClearTabFields(3);
    try {
        SqlText = QStringLiteral("SELECT DISTINCTROW * FROM [PROJECT] ") +
                  QStringLiteral("WHERE [Identifier]=") + Quote(subject.trimmed()) +
                  QLatin1Char(' ') + QStringLiteral("AND [Course]=") +
                  Quote(cbxExmDescription.Text()) + QLatin1Char(' ') +
                  QStringLiteral("AND [Kind]=") + QStringLiteral("\"EX\"") + QLatin1Char(';');
        SharedRecordset = OpenRecords(SqlText);
        SharedRecordset->MoveFirst();
        const jet::Recordset& rs = *SharedRecordset;
        cbxExmSubject.setText(textOf(rs[QStringLiteral("Identifier")]));
        tbxExmNotes.setText(textOf(rs[QStringLiteral("Notes")]));
        tbxExmExternalFile.setText(textOf(rs[QStringLiteral("File")]));
        cbxExmImportance.setText(textOf(rs[QStringLiteral("Importance")]));
        tbxExmGrade.setText(textOf(rs[QStringLiteral("Grade")]));
        const bool taken = textOf(rs[QStringLiteral("TurnedIn")]).trimmed().toInt() != 0;
        chkExmTaken.setValue(taken ? CheckBox::vbChecked : CheckBox::vbUnchecked);
        tbxExmGrade.setEnabled(taken);
        if (!taken)
            tbxExmGrade.setText(QString());
        btnExmDueDate.setEnabled(!taken);
        btnExmRemindDate.setEnabled(!taken);
        btnExmDueDate.setCaption(common::slashFormOf(textOf(rs[QStringLiteral("DueDate")])));
        btnExmRemindDate.setCaption(common::slashFormOf(textOf(rs[QStringLiteral("Remind")])));
        SharedRecordset->Close();
        SharedRecordset.reset();
        const QDate date = common::dateFromText(btnExmDueDate.Caption());
        if (date.isValid() && !taken && date < vb::Date())
            vb::MsgBox(QStringLiteral("This exam has been scheduled for ") +
                           btnExmDueDate.Caption() + QLatin1Char('\r') +
                           QStringLiteral("Please adjust your records or set new date if moved."),
                       vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Adjust your record"));
        TabDirty[3] = false;
    } catch (const vb::RuntimeError& e) {
        SharedRecordset.reset();
        vb::setPendingError(e);
        ShowMessage(e.number());
    }
}

void frmCurrent::cbxExmImportance_Click() {
    if (isUserChange())
        markTabChanged(3, true);
}

void frmCurrent::cbxExmImportance_KeyPress(int& keyAscii) {
    refuseTyping(keyAscii);
}

void frmCurrent::btnExmDueDate_Click() {
    pickDueDate(examTab());
}

void frmCurrent::btnExmRemindDate_Click() {
    pickRemindDate(examTab());
}

// An exam taken keeps its dates; only its grade stays open.
void frmCurrent::chkExmTaken_Click() {
    const bool taken = chkExmTaken.Value() == CheckBox::vbChecked;
    {
        const ByCode byCode(*this);
        tbxExmGrade.setEnabled(taken);
        tbxExmGrade.setBackColor(taken ? forms::vbWindowBackground : forms::vbButtonFace);
        if (!taken)
            tbxExmGrade.setText(QString());
        for (CommandButton* date : {&btnExmDueDate, &btnExmRemindDate}) {
            if (!taken && date->Caption().size() < 6)
                date->setCaption(QStringLiteral("Set"));
            date->setEnabled(!taken);
        }
    }
    if (isUserChange())
        markTabChanged(3, true);
}

void frmCurrent::tbxExmGrade_Change() {
    if (isUserChange())
        markTabChanged(3, true);
}

void frmCurrent::tbxExmNotes_Change() {
    if (isUserChange())
        markTabChanged(3, true);
}

void frmCurrent::tbxExmExternalFile_Change() {
    if (isUserChange())
        markTabChanged(3, true);
}

void frmCurrent::cmdExmBrowse_Click() {
    browseForFile(tbxExmExternalFile);
}

void frmCurrent::imgExmExternalFileExecute_Click() {
    openItemFile(tbxExmExternalFile);
}

bool frmCurrent::SaveExam() {
    if (cbxExmDescription.Text().isEmpty() || cbxExmImportance.Text().isEmpty() ||
        cbxExmSubject.Text().trimmed().isEmpty()) {
        vb::MsgBox(QStringLiteral("One or more necessary fields have been left empty."),
                   vb::vbCritical, QStringLiteral("Error while save"));
        return false;
    }
    const bool saved = replaceItemRow(
        QStringLiteral("EX"), cbxExmSubject.Text(), cbxExmDescription.Text(),
        [this](jet::Recordset& rs) {
            rs.setField(QStringLiteral("Importance"), cbxExmImportance.Text());
            rs.setField(QStringLiteral("DueDate"), common::spacedFormOf(btnExmDueDate.Caption()));
            rs.setField(QStringLiteral("Remind"), common::spacedFormOf(btnExmRemindDate.Caption()));
            rs.setField(QStringLiteral("Notes"), tbxExmNotes.Text());
            rs.setField(QStringLiteral("File"), tbxExmExternalFile.Text());
            rs.setField(QStringLiteral("Grade"), tbxExmGrade.Text());
            rs.setField(QStringLiteral("TurnedIn"), QString::number(chkExmTaken.Value()));
        });
    if (!saved)
        return false;
    const ByCode byCode(*this);
    cbxExmSubject.setText(cbxExmSubject.Text().trimmed());
    TabDirty[3] = false;
    return true;
}

} // namespace kv
