#include "organizer/session/ScheduleTab.h"

namespace kv {

namespace {

using forms::CheckBox;
using forms::ComboBox;
using forms::OptionButton;
using forms::TextBox;
using tabs::controls;
using tabs::DayNames;
using tabs::text;

// Rows of the Schedule frame, one per weekday.
int scheduleRowTop(int day) {
    return 480 + (day - 1) * 465;
}

} // namespace

ScheduleTab::ScheduleTab(frmCurrent& window, QWidget* page)
    : SessionTab(window, 0), fraShdGeneral(page, 120, 480, 5415, 1935, text("General")),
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
      fraShdSchedule(page, 120, 2535, 9090, 3375, text("Schedule")),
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
      fraShdSummary(page, 5655, 480, 3555, 1215, text("Summmary")),
      lblShdSession(&fraShdSummary, 120, 270, 1935, 225, text("Current session:")),
      crs_Session(&fraShdSummary, 2055, 270, 1380, 225),
      lblShdClasses(&fraShdSummary, 120, 555, 1935, 225, text("No. of classes attended:")),
      lblShdSummaryClasses(&fraShdSummary, 2055, 555, 1380, 225, text("0")),
      lblShdTotalCredits(&fraShdSummary, 120, 840, 1935, 225, text("Total No. of credits:")),
      lblShdSummaryCredits(&fraShdSummary, 2055, 840, 1380, 225, text("0")),
      fraShdEndSession(page, 5655, 1815, 3555, 615, text("End Session")),
      cmdEndSession(&fraShdEndSession, 120, 210, 1575, 315, text("End session")) {
    tbxShdCredits.setAlignment(TextBox::vbCenter);
    for (const char* kind : {"Lecture", "Exercise", "Lab"})
        cbxShdLectureType.forEach([kind](int, ComboBox& type) { type.AddItem(text(kind)); });
    chkShdDay.forEach([](int, CheckBox& day) { day.setEnabled(false); });
}

} // namespace kv
