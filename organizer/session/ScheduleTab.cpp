/*
 * Runs the Schedule tab, where a course and its weekly meetings, one row per day, are entered,
 * shown, stored and dropped. Choosing a course loads its general part, then its week; key handlers
 * filter what is typed and mark the change; save() gathers the boxes for StoreCourse(). The window
 * holds the shared state: NewEntryMode decides whether name and number can be typed, TabDirty[0]
 * and TabLoaded[0] tell a changed tab from a freshly loaded one. Loads write under a
 * frmCurrent::Loading scope, so that handlers asking isUserChange() ignore them. The chosen
 * instructor is also carried over to the Instructor tab.
 */
#include "organizer/session/ScheduleTab.h"

#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/WindowState.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/Colors.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"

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
    // Days count from 1: day 1 lies at 480 and day 6 at 480 + 5 * 465 = 2805, which with a box
    // height of 315 still ends inside the frame's 3375.
    return 480 + (day - 1) * 465;
}

// The box takes five characters, so 99999 would fit by length; this limit is what stops it.
constexpr int MaxCatalogNumber = 65500;
// An instructor text that showInstructor() skips like an empty one, instead of looking up
// "Assigned" as a last name.
const QString NoInstructor = QStringLiteral("Assigned, None");

// Backspace arrives as a key press too, so a digits-only box has to let it through or typed digits
// could not be taken back.
bool isDigitOrBack(int keyAscii) {
    return IsDigitKey(keyAscii) || keyAscii == forms::vbKeyBack;
}

// Empty text gives false, so callers that accept an empty box test for that first.
bool isOneDigit(const QString& text) {
    return text.size() == 1 && IsDigitKey(text[0].unicode());
}

// A key code set to 0 is how a handler swallows the key.
void discardKey(int& keyCode, int) {
    keyCode = 0;
}

// A box whose text was refused gets the focus back, when it can take it.
void focusAgain(QWidget& box) {
    // A hidden Qt widget asked for the focus would get it when shown later, long after the
    // refusal, so such a request is not made.
    if (box.isVisible() && box.isEnabled())
        box.setFocus(Qt::OtherFocusReason);
}

} // namespace

// Shows the bare digits while the box has the focus and the form made by `shown` once it is left.
// The handlers keep references to the window and the box, so both must live as long as the
// handlers can run. Both rewrites count as made by code, so merely entering and leaving a box is
// no edit of the user's.
void tabs::editAsDigits(frmCurrent& window, forms::TextBox& box,
                        QString (*shown)(const QString&)) {
    box.onGotFocus = [&window, &box] {
        const frmCurrent::Loading byCode(window);
        box.setText(DigitsOnly(box.Text()));
    };
    box.onLostFocus = [&window, &box, shown] {
        const frmCurrent::Loading byCode(window);
        box.setText(shown(box.Text()));
    };
}

// The controls take the address of their frame as parent. Members are built in the order the class
// declares them, whatever the order of this list, so a frame has to be declared before the
// controls standing in it.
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
              // The empty first entry lets the option's index, 1 to 3, pick its caption directly.
              // The same index is the course's Requirement in LoadCourseGeneral() and save(), so
              // reordering the captions would change the meaning of stored courses.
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
    // Day boxes open with the rest of the detail in EnableCourseDetail(), once a course is chosen
    // or a new one begun.
    chkShdDay.forEach([](int, CheckBox& day) { day.setEnabled(false); });
    // Every day row starts off, as unchecked days are.
    for (int d = 1; d <= 6; ++d) {
        for (QWidget* box : std::initializer_list<QWidget*>{&tbxShdFrom[d], &tbxShdTo[d],
                                                           &tbxShdBuilding[d]})
            box->setEnabled(false);
        cbxShdLectureType[d].setEnabled(false);
        tbxShdFrom[d].setBackColor(forms::vbScrollBars);
        tbxShdTo[d].setBackColor(forms::vbScrollBars);
        tbxShdBuilding[d].setBackColor(forms::vbScrollBars);
        cbxShdLectureType[d].setBackColor(forms::vbScrollBars);
    }
    tbxShdInternal.setMaxLength(5);
    tbxShdCode.setMaxLength(10);
    tbxShdCredits.setMaxLength(1);
    tbxShdBuilding.forEach([](int d, TextBox& box) { box.setMaxLength(d == 1 ? 30 : 15); });

    // Outside a new entry the name only serves to choose a course. Swallowing the key here also
    // covers keys such as Delete that give no key press; the key press handler refuses the
    // characters and tells the user.
    cbxShdDescription.onKeyDown = [this](int& k, int) {
        if (!this->window.NewEntryMode)
            k = 0;
    };
    cbxShdDescription.onKeyPress = [this](int& k) { cbxShdDescription_KeyPress(k); };
    cbxShdDescription.onClick = [this] { chooseCourse(); };
    tbxShdInternal.onKeyDown = [this](int& k, int) {
        if (!this->window.NewEntryMode)
            k = 0;
    };
    tbxShdInternal.onKeyPress = [this](int& k) { tbxShdInternal_KeyPress(k); };
    tbxShdInternal.onLostFocus = [this] { tbxShdInternal_LostFocus(); };
    tbxShdCode.onKeyPress = [this](int& k) { tbxShdCode_KeyPress(k); };
    tbxShdCode.onLostFocus = [this] { tbxShdCode_LostFocus(); };
    tbxShdCredits.onKeyPress = [this](int& k) { tbxShdCredits_KeyPress(k); };
    tbxShdCredits.onChange = [this] { tbxShdCredits_Change(); };
    cbxShdInstructor.onKeyDown = discardKey;
    // The instructor is picked from the list; typing a name is refused with a message.
    cbxShdInstructor.onKeyPress = [](int& k) {
        k = 0;
        ShowMessage(1018);
    };
    cbxShdInstructor.onClick = [this] { cbxShdInstructor_Click(); };
    // Unlike the click handler, this one does not ask who made the change: loading a course must
    // show its instructor on the other tab as well.
    cbxShdInstructor.onChange = [this] { showInstructor(); };
    crs_Required.forEach(
        [this](int, OptionButton& option) { option.onClick = [this] { crs_Required_Click(); }; });
    chkShdDay.forEach(
        [this](int d, CheckBox& day) { day.onClick = [this, d] { chkShdDay_Click(d); }; });
    for (int d = 1; d <= 6; ++d) {
        // editAsDigits() sets only the focus handlers of a time box; its key handlers are set
        // separately below, because an end time has a check of its own.
        for (TextBox* time : {&tbxShdFrom[d], &tbxShdTo[d]})
            tabs::editAsDigits(this->window, *time, TimeText);
        tbxShdFrom[d].onKeyPress = [this](int& k) { timeKey(k); };
        tbxShdTo[d].onKeyPress = [this, d](int& k) { tbxShdTo_KeyPress(d, k); };
        tbxShdBuilding[d].onKeyPress = [this, d](int& k) {
            k = CapitalizeKey(tbxShdBuilding[d].Text(), k);
            rowEdited();
        };
        cbxShdLectureType[d].onKeyPress = [](int& k) { k = 0; };
        // Loading a course sets this box by code, which must not count as an edit of the row.
        cbxShdLectureType[d].onClick = [this] {
            if (isUserChange())
                rowEdited();
        };
    }
}

// The hidden ID of the course's instructor stands in this tab's frame but belongs to the
// Instructor tab's control array, as its element 0.
forms::TextBox& ScheduleTab::tbxInstructorID() {
    return window.Instructor.tbxInstructorID[0];
}

// The four course boxes must hold text; an empty instructor box counts as a gap only when
// `withInstructor` is set, as it is for checking a day.
bool ScheduleTab::generalFilled(bool withInstructor) const {
    return !cbxShdDescription.Text().isEmpty() && !tbxShdInternal.Text().isEmpty() &&
           !tbxShdCode.Text().isEmpty() && !tbxShdCredits.Text().isEmpty() &&
           (!withInstructor || !cbxShdInstructor.Text().isEmpty());
}

// Opens the course boxes and the day check boxes but not the rows behind them, which follow their
// own check box through SetDayRowEnabled(). It also opens the number box, so chooseCourse() has to
// close that one afterwards.
void ScheduleTab::EnableCourseDetail() {
    const frmCurrent::Loading byCode(this->window);
    for (QWidget* control : std::initializer_list<QWidget*>{
             &tbxShdInternal, &tbxShdCode, &tbxShdCredits, &cbxShdInstructor, &lblShdCatalog,
             &lblShdCode, &lblShdCredits, &lblShdInstructor})
        control->setEnabled(true);
    crs_Required.forEach([](int, OptionButton& option) { option.setEnabled(true); });
    chkShdDay.forEach([](int, CheckBox& day) { day.setEnabled(true); });
}

// Closes the same controls that EnableCourseDetail() opens; a control added to one list belongs in
// the other too. The day rows are not touched, so the caller turns them off itself.
void ScheduleTab::DisableCourseDetail() {
    for (QWidget* control : std::initializer_list<QWidget*>{
             &tbxShdInternal, &tbxShdCode, &tbxShdCredits, &cbxShdInstructor, &lblShdCatalog,
             &lblShdCode, &lblShdCredits, &lblShdInstructor})
        control->setEnabled(false);
    crs_Required.forEach([](int, OptionButton& option) { option.setEnabled(false); });
    chkShdDay.forEach([](int, CheckBox& day) { day.setEnabled(false); });
}

// Turning a row off also empties it, so its times are gone if the day is checked again. Turning it
// on keeps the texts, which lets a load fill the row first. The check box is left to the caller.
void ScheduleTab::SetDayRowEnabled(int day, bool enabled) {
    const frmCurrent::Loading byCode(this->window);
    const long colour = enabled ? forms::vbWindowBackground : forms::vbScrollBars;
    for (TextBox* box : {&tbxShdFrom[day], &tbxShdTo[day], &tbxShdBuilding[day]}) {
        box->setEnabled(enabled);
        box->setBackColor(colour);
        if (!enabled)
            box->setText(QString());
    }
    cbxShdLectureType[day].setEnabled(enabled);
    cbxShdLectureType[day].setBackColor(colour);
    if (!enabled)
        cbxShdLectureType[day].setText(QString());
}

// A change of a day box by code runs none of its click handling.
void ScheduleTab::setDayChecked(int day, bool checked) {
    const int value = checked ? CheckBox::vbChecked : CheckBox::vbUnchecked;
    if (chkShdDay[day].Value() == value)
        return; // no click follows, so no guard is left standing
    // The flag is needed besides the Loading scope because chkShdDay_Click() itself unchecks a box
    // here while no such scope is open. The click handler clears the flag when it runs; the line
    // after setValue() clears it in any case.
    DayCheckGuard = true;
    chkShdDay[day].setValue(value);
    DayCheckGuard = false;
}

void ScheduleTab::FillInstructors() {
    const frmCurrent::Loading byCode(this->window);
    cbxShdInstructor.Clear();
    try {
        for (const InstructorRef& line : InstructorLines()) {
            // The ID is attached to the line just added, found by NewIndex(), so nothing may be
            // added between these two steps. The IDs are what tell two instructors of the same
            // name apart.
            cbxShdInstructor.AddItem(line.lineText());
            cbxShdInstructor.setItemData(cbxShdInstructor.NewIndex(), line.ID);
        }
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e); // the lines read so far stay, as in every list
    }
}

// Empty when the box's text stands on no line of the list, whether or not such an instructor
// exists.
std::optional<int> ScheduleTab::listedInstructor() const {
    const int index = cbxShdInstructor.ListIndex();
    return index >= 0 ? std::optional<int>(cbxShdInstructor.ItemData(index)) : std::nullopt;
}

// Three outcomes: an ID from the chosen line or, failing that, from a lookup of the text; -1 for a
// blank box, which means a course without instructor; and no value for a name that matches nobody,
// which makes save() refuse.
std::optional<int> ScheduleTab::chosenInstructor() const {
    const int index = cbxShdInstructor.ListIndex();
    if (index >= 0)
        return cbxShdInstructor.ItemData(index);
    const QString text = cbxShdInstructor.Text();
    if (text.trimmed().isEmpty())
        return -1;
    if (const auto found = LookupInstructor(10, text))
        return found->ID;
    return std::nullopt;
}

// Selects by ID rather than by name. When no line has the ID, the box stays as it was.
void ScheduleTab::chooseInstructor(int id) {
    for (int i = 0; i < cbxShdInstructor.ListCount(); ++i) {
        if (cbxShdInstructor.ItemData(i) != id)
            continue;
        const frmCurrent::Loading byCode(this->window);
        cbxShdInstructor.setText(cbxShdInstructor.List(i));
        if (cbxShdInstructor.ListIndex() != i)
            cbxShdInstructor.setListIndex(i); // a twin of the same name
        return;
    }
}

// The chosen instructor shown on the Instructor tab (the first of its last name), leaving
// that tab's flags alone.
void ScheduleTab::showInstructor() {
    const QString text = cbxShdInstructor.Text();
    if (text.isEmpty() || text == NoInstructor)
        return;
    // "Smith, John" gives "Smith". Without a comma indexOf() returns -1, and left(-1) keeps the
    // whole text.
    QString last = text.left(text.indexOf(QLatin1Char(',')));
    const int index = cbxShdInstructor.ListIndex();
    // With a line chosen, the record behind its ID replaces the guess made from the text.
    if (index >= 0) {
        if (const auto found =
                LookupInstructor(20, QString::number(cbxShdInstructor.ItemData(index))))
            last = found->Last; // a last name may hold a comma itself
    }
    window.Instructor.LoadInstructor(last);
}

void ScheduleTab::cbxShdDescription_KeyPress(int& keyAscii) {
    if (!window.NewEntryMode) {
        keyAscii = 0;
        ShowMessage(1020);
        return;
    }
    // After a course is dropped the tab waits for a new entry with its detail closed; the first
    // key of a name opens it again.
    EnableCourseDetail();
    keyAscii = CapitalizeKey(cbxShdDescription.Text(), keyAscii);
    if (cbxShdDescription.Text().size() > 34)
        keyAscii = 0;
    // The key is not yet in the text, so the test leaves out the box being typed in and asks for
    // the other three. The first letter of the last box to be filled thus already marks the
    // change. The number, code and credits handlers test in the same way.
    if (!tbxShdInternal.Text().isEmpty() && !tbxShdCode.Text().isEmpty() &&
        !tbxShdCredits.Text().isEmpty())
        markChanged(true);
    window.SyncTabButtons();
}

void ScheduleTab::tbxShdInternal_KeyPress(int& keyAscii) {
    if (!window.NewEntryMode) {
        ShowMessage(1019);
        keyAscii = 0;
        return;
    }
    if (isDigitOrBack(keyAscii)) {
        // The limit is checked on the text as it would become: after 6550, a 0 gives 65500 and
        // passes, a 1 gives 65501 and is refused.
        if (BoxNumber(tbxShdInternal.textAfterKey(keyAscii)) > MaxCatalogNumber) {
            vb::MsgBox(QStringLiteral("Maximum value is 65500. Next key will exceed it."),
                       vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Overflow..."));
            keyAscii = 0;
        } else if (!cbxShdDescription.Text().isEmpty() && !tbxShdCode.Text().isEmpty() &&
                   !tbxShdCredits.Text().isEmpty()) {
            markChanged(true);
        }
    } else {
        ShowMessage(1022);
        keyAscii = 0;
    }
    window.SyncTabButtons();
}

// Checks the number when the box is left, so a clash shows before the rest is filled in. A stored
// course is skipped, since its own number is of course in use. StoreCourse() can still report the
// number as taken on saving.
void ScheduleTab::tbxShdInternal_LostFocus() {
    if (!window.NewEntryMode || IsInternalNumberFree(long(BoxNumber(tbxShdInternal.Text()))))
        return;
    ShowMessage(1021);
    {
        const frmCurrent::Loading byCode(this->window);
        tbxShdInternal.setText(QString());
    }
    focusAgain(tbxShdInternal);
}

void ScheduleTab::tbxShdCode_KeyPress(int& keyAscii) {
    if (!cbxShdDescription.Text().isEmpty() && !tbxShdInternal.Text().isEmpty() &&
        !tbxShdCredits.Text().isEmpty())
        markChanged(true);
    if (keyAscii == ' ') {
        ShowMessage(1031);
        keyAscii = 0;
    } else if (keyAscii > 0 && keyAscii < 256) {
        // Codes are kept in capitals: "m" (109) becomes "M" (77). Key codes outside 1 to 255 pass
        // unchanged.
        keyAscii = QChar(keyAscii).toUpper().unicode();
    }
    window.SyncTabButtons();
}

// Catches blanks that came in without a key press, such as pasted ones. Blanks at the ends do not
// count: "CS 101" is refused and emptied, " CS101" is not.
void ScheduleTab::tbxShdCode_LostFocus() {
    if (!tbxShdCode.Text().trimmed().contains(QLatin1Char(' ')))
        return;
    vb::MsgBox(QStringLiteral("Code can contain no spaces."), vb::vbExclamation | vb::vbOKOnly,
               AppTitle);
    {
        const frmCurrent::Loading byCode(this->window);
        tbxShdCode.setText(QString());
    }
    focusAgain(tbxShdCode);
}

// Other keys are dropped without a message here; a wrong text that gets in by pasting is reported
// by tbxShdCredits_Change().
void ScheduleTab::tbxShdCredits_KeyPress(int& keyAscii) {
    if (!isDigitOrBack(keyAscii))
        keyAscii = 0;
    else if (!cbxShdDescription.Text().isEmpty() && !tbxShdInternal.Text().isEmpty() &&
             !tbxShdCode.Text().isEmpty())
        markChanged(true);
    window.SyncTabButtons();
}

// Credits are one digit: a pasted text that is none is refused as a typed one would be.
void ScheduleTab::tbxShdCredits_Change() {
    const QString credits = tbxShdCredits.Text();
    // An empty box is accepted, so clearing the credits raises no message; save() accepts empty
    // credits as well.
    if (!isUserChange() || credits.isEmpty() || isOneDigit(credits))
        return;
    {
        const frmCurrent::Loading byCode(this->window);
        tbxShdCredits.setText(QString());
    }
    ShowMessage(1022);
}

// Loading a course also selects a line in this list, and that must not mark the tab changed.
void ScheduleTab::cbxShdInstructor_Click() {
    if (!isUserChange())
        return;
    if (generalFilled())
        markChanged(true);
    window.SyncTabButtons();
    showInstructor(); // a pick changes the text as typing would
}

// Options set while a course is loaded or a new entry begun are ignored, as is a choice made
// before the general boxes are filled: that one stays visible but marks no change.
void ScheduleTab::crs_Required_Click() {
    if (!isUserChange() || !generalFilled())
        return;
    markChanged(true);
}

void ScheduleTab::chkShdDay_Click(int day) {
    if (DayCheckGuard) {
        DayCheckGuard = false;
        return;
    }
    if (!isUserChange())
        return;
    // A day can be checked only for a course whose general part, instructor included, is filled
    // in. TabLoaded is cleared along with setting TabDirty, which turns Remove off until the
    // change is dealt with. Unchecking a day empties its row at once.
    if (generalFilled(true)) {
        window.TabDirty[0] = true;
        window.TabLoaded[0] = false;
        SetDayRowEnabled(day, chkShdDay[day].Value() == CheckBox::vbChecked);
        window.SyncTabButtons();
        return;
    }
    vb::MsgBox(
        QStringLiteral("You must fillout the 'General' section first or select course from list"),
        vb::vbExclamation | vb::vbOKOnly, AppTitle);
    // Takes back the check mark the click has just set; the guard in setDayChecked() keeps this
    // from running the handler again and repeating the message.
    setDayChecked(day, false);
}

// A time key: digits only; it holds a change without turning Remove off.
void ScheduleTab::timeKey(int& keyAscii) {
    if (isDigitOrBack(keyAscii))
        window.TabDirty[0] = true;
    else
        keyAscii = 0;
    window.SyncTabButtons();
}

// An end time needs a start time first, since shownWeek() treats a day with only one of them as
// having no meeting. The focus moves to the start box so that the user can go on there.
void ScheduleTab::tbxShdTo_KeyPress(int day, int& keyAscii) {
    if (tbxShdFrom[day].Text().isEmpty()) {
        keyAscii = 0;
        focusAgain(tbxShdFrom[day]);
        ShowMessage(1009);
        return;
    }
    timeKey(keyAscii);
}

// Shared by the building and lecture type boxes; time keys set TabDirty alone instead.
void ScheduleTab::rowEdited() {
    markChanged(true);
}

void ScheduleTab::chooseCourse() {
    const QString description = cbxShdDescription.Text();
    if (description.isEmpty())
        return;
    // The order matters: the general load puts the course's number into its box, and the week is
    // then looked up by the number read from that box.
    LoadCourseGeneral(description);
    LoadCourseAvailability(long(BoxNumber(tbxShdInternal.Text())));
    window.NewEntryMode = false;
    EnableCourseDetail();
    tbxShdInternal.setEnabled(false); // a stored course keeps its number
    // Set after the loads, so the tab ends up loaded and unchanged whatever handlers the loads
    // have run.
    window.TabDirty[0] = false;
    window.TabLoaded[0] = true;
    window.SyncTabButtons();
}

// On an error, or when no course has this name, the boxes keep what they showed.
void ScheduleTab::LoadCourseGeneral(const QString& description) {
    std::optional<CourseRecord> course;
    try {
        course = FindCourse(description);
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ShowMessage(e.number());
        return;
    }
    if (!course)
        return;
    const frmCurrent::Loading byCode(this->window);
    tbxShdInternal.setText(QString::number(course->Internal));
    tbxShdCode.setText(course->Code);
    tbxShdCredits.setText(course->Credits);
    // Any other stored value leaves the options as they are and is kept from indexing the array,
    // which has elements 1 to 3 only.
    if (course->Requirement >= 1 && course->Requirement <= 3)
        crs_Required[course->Requirement].setValue(true);
    if (const auto instructor = LookupInstructor(20, QString::number(course->Instructor))) {
        // The text is set first, so the name shows even if the list has no line for this
        // instructor; chooseInstructor() then selects the line of the right ID among equal names.
        cbxShdInstructor.setText(instructor->lineText()); // shown on the Instructor tab too
        chooseInstructor(instructor->ID);
        tbxInstructorID().setText(QString::number(instructor->ID));
    } else {
        cbxShdInstructor.setText(QString());
        tbxInstructorID().setText(QStringLiteral("-1"));
    }
}

// Rebuilds all six rows, so nothing of the course shown before remains. When the lookup raises an
// error, the rows are left alone.
void ScheduleTab::LoadCourseAvailability(long internal) {
    std::optional<LoadedWeek> week;
    try {
        week = FindCourseMeetings(internal);
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        ShowMessage(e.number());
        return;
    }
    const frmCurrent::Loading byCode(this->window);
    for (int d = 1; d <= 6; ++d) {
        // No stored week at all is handled like a day without meeting: the row is emptied and
        // closed.
        if (!week || !(*week)[size_t(d)].meets) {
            SetDayRowEnabled(d, false);
            setDayChecked(d, false);
            continue;
        }
        const CourseMeeting& m = (*week)[size_t(d)].meeting;
        tbxShdFrom[d].setText(m.From);
        tbxShdTo[d].setText(m.To);
        tbxShdBuilding[d].setText(m.Building);
        cbxShdLectureType[d].setText(m.Kind);
        // setDayChecked() runs no click handling, so the row has to be opened explicitly. That
        // comes after the texts are set, and opening keeps them.
        setDayChecked(d, true);
        SetDayRowEnabled(d, true);
    }
}

// Empties the tab for a course not yet stored. The detail is opened first because a course chosen
// earlier left the number box closed. The first requirement is preselected, and the flags are
// reset last, after the boxes have changed.
bool ScheduleTab::newEntry() {
    window.NewEntryMode = true;
    EnableCourseDetail();
    const frmCurrent::Loading byCode(this->window);
    cbxShdDescription.setText(QString());
    for (TextBox* box : {&tbxShdInternal, &tbxShdCode, &tbxShdCredits})
        box->setText(QString());
    cbxShdInstructor.setText(QString());
    crs_Required[1].setValue(true);
    tbxInstructorID().setText(QString());
    for (int d = 1; d <= 6; ++d) {
        SetDayRowEnabled(d, false);
        setDayChecked(d, false);
    }
    window.TabDirty[0] = false;
    window.TabLoaded[0] = false;
    return true;
}

// The times as they are stored: a day unchecked, or with only one of its times, is a day
// without meeting and is turned off on the tab too.
WeekMeetings ScheduleTab::shownWeek() {
    WeekMeetings week;
    for (int d = 1; d <= 6; ++d) {
        // True when exactly one of the two is empty: "0800" with no end time drops the day, while
        // a checked day with neither time is kept with both empty.
        const bool oneTime = tbxShdFrom[d].Text().isEmpty() != tbxShdTo[d].Text().isEmpty();
        if (chkShdDay[d].Value() != CheckBox::vbChecked || oneTime) {
            setDayChecked(d, false);
            SetDayRowEnabled(d, false);
            continue;
        }
        week[size_t(d)] = {tbxShdFrom[d].Text(), tbxShdTo[d].Text(), tbxShdBuilding[d].Text(),
                           cbxShdLectureType[d].Text()};
    }
    return week;
}

// Refuses with a message before anything is stored; the flags change only after StoreCourse()
// reports success, so a refused save leaves the change pending.
bool ScheduleTab::save() {
    const QString description = cbxShdDescription.Text();
    if (description.isEmpty() || tbxShdInternal.Text().isEmpty() || tbxShdCode.Text().isEmpty()) {
        ShowMessage(1017);
        return false;
    }
    const QString credits = tbxShdCredits.Text();
    if (!credits.isEmpty() && !isOneDigit(credits)) {
        ShowMessage(1022);
        return false;
    }
    CourseRecord course;
    course.Internal = long(BoxNumber(tbxShdInternal.Text()));
    course.Code = tbxShdCode.Text();
    course.Credits = credits;
    course.Description = description;
    // With neither option 1 nor option 3 set, the course counts as a free elective, 2.
    course.Requirement = crs_Required[1].Value() ? 1 : crs_Required[3].Value() ? 3 : 2;
    const std::optional<int> instructor = chosenInstructor();
    if (!instructor) {
        ShowMessage(1016);
        return false;
    }
    course.Instructor = *instructor;
    tbxInstructorID().setText(QString::number(*instructor));

    // shownWeek() may turn incomplete days off on the tab, and as an argument here it runs only
    // once the checks above have passed. NewEntryMode is passed along so that a new course can be
    // told from a changed one.
    switch (StoreCourse(course, shownWeek(), window.NewEntryMode)) {
    case CourseSave::Saved:
        break;
    case CourseSave::NumberTaken:
        ShowMessage(1021);
        return false;
    case CourseSave::NameTaken:
        vb::MsgBox(QStringLiteral("Another course of this session is already named \"") +
                       description + QStringLiteral("\".") + QLatin1Char('\r') +
                       QStringLiteral("Projects and exams know a course by its name: give "
                                      "this one a name of its own."),
                   vb::vbExclamation | vb::vbOKOnly, AppTitle);
        return false;
    case CourseSave::Failed:
        ShowMessage(1016);
        return false;
    }
    window.TabDirty[0] = false;
    window.TabLoaded[0] = true;
    window.NewEntryMode = false;
    {
        const frmCurrent::Loading byCode(this->window);
        // The list is filled anew because the name may be new or changed; the name is then put
        // back into the box.
        FillList(201, &cbxShdDescription);
        cbxShdDescription.setText(description);
    }
    // Reading the course back makes the tab show what was stored, with days that were dropped
    // shown as off.
    LoadCourseGeneral(description);
    LoadCourseAvailability(course.Internal);
    return true;
}

// When DropCourse() returns false the tab is left as it is and no message is shown from here.
bool ScheduleTab::remove() {
    if (!DropCourse(long(BoxNumber(tbxShdInternal.Text()))))
        return false;
    vb::MsgBox(QStringLiteral("Course has been dropped/removed."),
               vb::vbInformation | vb::vbOKOnly, QStringLiteral("Removed..."));
    window.NewEntryMode = false;
    {
        // The Project tab no longer offers it; the Schedule and Exam tabs keep it listed until
        // the window opens again.
        const frmCurrent::Loading byCode(this->window);
        FillList(201, &window.Project.cbxPrjDescription);
    }
    // newEntry() has to come first: it empties the tab but also opens the detail and sets
    // NewEntryMode, and closing the detail before it would be undone. The tab is left ready for a
    // new name, with the other boxes closed until one is typed or a course is chosen.
    newEntry();
    DisableCourseDetail();
    window.TabLoaded[0] = false;
    return true;
}

} // namespace kv
