/*
 * Loads one finished course into a dialog, lets the user correct it and writes it back. Form_Load
 * fills the lists and fields for the ID held by the Summary's education tab, then turns Apply off;
 * the edit handlers turn it on again. Apply checks the required entries, puts default texts into
 * blank boxes and calls UpdateCourseRecord, which reads the controls and not a kept copy of the
 * row. The ID is asked of the Summary both at load and at Apply, so the Summary must still show
 * the same course by then.
 */
#include "organizer/education/frmEditCourse.h"

#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/WindowState.h"
#include "organizer/education/EducationRecords.h"
#include "organizer/education/RequiredEntries.h"
#include "organizer/education/frmSummary.h"
#include "platform/forms/MsgBox.h"
#include "platform/runtime/RuntimeError.h"

namespace kv {

WindowRef<frmEditCourse> EditCourseForm;

using forms::ComboBox;
using summary::text;

namespace {

// Drops the key by zeroing the code it receives by reference.
void discardKey(int& keyAscii) {
    keyAscii = 0;
}
void discardKeyDown(int& keyCode, int) {
    keyCode = 0;
}

// The session text of a row as the editor shows it; the ID from the Summary.
QString summaryCourseId() {
    // Without a loaded Summary the ID is "-1", which still parses as a number, so the number
    // checks in the load and the update let it through.
    frmSummary* summary = SummaryForm.loaded();
    return summary ? summary->Education.tbxEduDetailID.Text() : QStringLiteral("-1");
}

} // namespace

frmEditCourse::frmEditCourse()
    : forms::Form(QStringLiteral("frmEditCourse"), OrganizerWindowClass),
      fraDetail(this, 120, 60, 6495, 3015, text("Detail")),
      lblCode(&fraDetail, 120, 345, 1335, 225, text("Course code")),
      tbxCode(&fraDetail, 1560, 300, 1455, 315),
      lblDescription(&fraDetail, 120, 735, 1335, 225, text("Description")),
      tbxDescription(&fraDetail, 1560, 690, 4815, 315),
      lblInstructor(&fraDetail, 120, 1125, 1335, 225, text("Instructor")),
      tbxInstructor(&fraDetail, 1560, 1080, 3255, 315),
      lblSession(&fraDetail, 120, 1515, 1335, 225, text("Completed")),
      cbxSession(&fraDetail, 1560, 1470, 1815, 315, ComboBox::vbComboDropdownList),
      lblWorth(&fraDetail, 3600, 1515, 915, 225, text("It is worth")),
      tbxCredits(&fraDetail, 4560, 1470, 375, 315),
      lblCredits(&fraDetail, 5040, 1515, 735, 225, text("credits")),
      lblRequirement(&fraDetail, 120, 1905, 1935, 225, text("This course has been a")),
      cbxRequirement(&fraDetail, 2100, 1860, 2055, 315, ComboBox::vbComboDropdownList),
      lblGrade(&fraDetail, 4320, 1905, 1035, 225, text("Grade given:")),
      cbxGrade(&fraDetail, 5400, 1860, 975, 315, ComboBox::vbComboDropdownList),
      chkTransfer(&fraDetail, 120, 2340, 1455, 255, text("Transfer from")),
      cbxFrom(&fraDetail, 1560, 2310, 4815, 315),
      cmdClose(this, 4080, 3195, 1215, 375, text("&Close")),
      cmdApply(this, 5400, 3195, 1215, 375, text("&Apply")) {
    setBorderStyle(vbFixedDouble);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    // Qt deletes the form once it closes, so it must be created on the heap and no plain pointer
    // to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Move(Left(), Top(), 6840, 4080);

    tbxCode.setMaxLength(10);
    tbxCode.setEnabled(false);
    tbxCode.setLocked(true);
    tbxDescription.setMaxLength(30);
    tbxInstructor.setMaxLength(25);
    tbxCredits.setMaxLength(1);
    cbxSession.setDesignedFont(QStringLiteral("Courier New"), 8.25);
    // The codes are those UpdateCourseRecord stores, though it finds them by name. These texts
    // must therefore stay the same as the ones in LoadCourseRecord and UpdateCourseRecord.
    const std::pair<const char*, int> requirements[] = {
        {"Core requirement", 3}, {"Major requirement", 1}, {"Free elective", 2}};
    for (const auto& [name, code] : requirements) {
        cbxRequirement.AddItem(text(name));
        cbxRequirement.setItemData(cbxRequirement.NewIndex(), code);
    }
    // Points are in tenths: 40 for an A is 4.0, 35 for a B+ is 3.5. Pass and Failed both carry 0,
    // so the points alone cannot tell them apart; the load gives GradeText the credits as well.
    const std::pair<const char*, int> grades[] = {{"A", 40},  {"B+", 35}, {"B", 30},
                                                  {"C+", 25}, {"C", 20},  {"D+", 15},
                                                  {"D", 10},  {"Pass", 0}, {"Failed", 0}};
    for (const auto& [grade, points] : grades) {
        cbxGrade.AddItem(text(grade));
        cbxGrade.setItemData(cbxGrade.NewIndex(), points);
    }
    cbxFrom.setEnabled(false);

    // Typing is discarded in these three lists, so a value changes by picking an entry.
    for (ComboBox* pickOnly : {&cbxSession, &cbxRequirement, &cbxGrade}) {
        pickOnly->onKeyPress = discardKey;
        pickOnly->onKeyDown = discardKeyDown;
    }
    cbxSession.onClick = [this] { enableApply(); };
    cbxRequirement.onClick = [this] { enableApply(); };
    cbxGrade.onClick = [this] { cbxGrade_Click(); };
    tbxDescription.onKeyPress = [this](int& k) {
        k = CapitalizeKey(tbxDescription.Text(), k);
        enableApply();
    };
    tbxInstructor.onKeyPress = [this](int& k) {
        k = CapitalizeKey(tbxInstructor.Text(), k);
        // A space is refused with a message, and the early return keeps the refused key from
        // enabling Apply.
        if (k == ' ') {
            ShowMessage(1031);
            k = 0;
            return;
        }
        enableApply();
    };
    tbxCredits.onKeyPress = [](int& k) { FilterDigitKey(k); };
    tbxCredits.onChange = [this] { enableApply(); };
    cbxFrom.onKeyPress = [this](int& k) { k = CapitalizeKey(cbxFrom.Text(), k); };
    cbxFrom.onChange = [this] { enableApply(); };
    cbxFrom.onClick = [this] { enableApply(); };
    chkTransfer.onClick = [this] { chkTransfer_Click(); };
    cmdApply.onClick = [this] { cmdApply_Click(); };
    cmdClose.onClick = [this] { Unload(); };
    onLoad = [this] { Form_Load(); };
}

frmEditCourse::~frmEditCourse() = default;

void frmEditCourse::Form_Load() {
    setCaption(QStringLiteral("Edit course record"));
    CenterForm(*this);
    LoadCourseRecord(summaryCourseId());
    // Has to follow the load, since filling the controls may run the handlers that enable Apply.
    cmdApply.setEnabled(false);
}

void frmEditCourse::LoadCourseRecord(const QString& id) {
    m_requirementNames = {QString(), text("Major requirement"), text("Free elective"),
                          text("Core requirement")};
    std::optional<FinishedCourse> course;
    try {
        cbxFrom.Clear();
        cbxSession.Clear();
        // Newest first, each Spring followed by the Fall before it: 2024 Spring, 2023 Fall, 2023
        // Spring and so on down to 1989 Fall. The current year's own Fall is not offered.
        for (int year = vb::Date().year(); year >= 1990; --year) {
            cbxSession.AddItem(QString::number(year) + QStringLiteral(" Spring"));
            cbxSession.AddItem(QString::number(year - 1) + QStringLiteral(" Fall"));
        }
        SharedRecordset = OpenRecords(QStringLiteral("CRS - Retrieve Schools"));
        while (!SharedRecordset->EOF()) {
            const jet::Value school = SharedRecordset->Fields(QStringLiteral("From"));
            if (!school.isNull())
                cbxFrom.AddItem(school.toString());
            SharedRecordset->MoveNext();
        }
        // The recordset is shared with other code, so it is released before the course is read,
        // and again in the catch if a read fails midway.
        SharedRecordset.reset();
        bool isNumber = false;
        const int rowId = id.trimmed().toInt(&isNumber);
        if (isNumber)
            course = ReadFinishedCourse(rowId);
    } catch (const vb::RuntimeError& e) {
        SharedRecordset.reset();
        vb::setPendingError(e);
        ShowMessage(e.number());
        return;
    }
    // Without a row, or with an ID that is no number, the lists are filled but the fields stay as
    // they were.
    if (!course)
        return;
    cbxSession.setText(course->Completed);
    tbxCode.setText(course->Code);
    tbxDescription.setText(course->Description);
    tbxInstructor.setText(course->Instructor);
    // Grade before credits: if setting it runs cbxGrade_Click, which puts 0 for a failed course,
    // the stored credits still go in afterwards.
    cbxGrade.setText(GradeText(std::int16_t(course->Grade), std::int16_t(course->Credits)));
    tbxCredits.setText(QString::number(course->Credits));
    tbxCredits.setEnabled(cbxGrade.Text() != QLatin1String("Failed"));
    // A code outside 1 to 3 has no name, so the requirement is left unset and the array is not
    // read out of bounds.
    if (course->Requirement >= 1 && course->Requirement <= 3)
        cbxRequirement.setText(m_requirementNames[size_t(course->Requirement)]);
    // Set before the school, because chkTransfer_Click empties cbxFrom when the box is unchecked.
    chkTransfer.setValue(course->Transfer ? forms::CheckBox::vbChecked
                                          : forms::CheckBox::vbUnchecked);
    cbxFrom.setEnabled(course->Transfer);
    cbxFrom.setText(course->From);
}

void frmEditCourse::chkTransfer_Click() {
    const bool checked = chkTransfer.Value() == forms::CheckBox::vbChecked;
    if (!checked)
        cbxFrom.setText(QString());
    cbxFrom.setEnabled(checked);
    enableApply();
}

void frmEditCourse::cbxGrade_Click() {
    // A failed course earns no credits, as in the past-course form.
    if (cbxGrade.Text() == QLatin1String("Failed")) {
        tbxCredits.setText(QStringLiteral("0"));
        tbxCredits.setEnabled(false);
    } else {
        // Only unlocks the box: the 0 from a failed grade stays until the user types other
        // credits.
        tbxCredits.setEnabled(true);
    }
    enableApply();
}

void frmEditCourse::cmdApply_Click() {
    RequiredEntries required;
    // The first argument is true when the entry is missing or not valid.
    required.check(tbxDescription.Text().isEmpty(), "Course description", tbxDescription);
    required.check(!IsOneDigit(tbxCredits.Text()), "Given credits", tbxCredits);
    required.check(cbxRequirement.Text().isEmpty(), "Program requriement", cbxRequirement);
    required.check(cbxSession.Text().isEmpty(), "Session course has been completed in",
                   cbxSession);
    required.check(cbxGrade.Text().isEmpty(), "Grade received", cbxGrade);
    if (!required.complete())
        return;
    // The default goes into the box itself because UpdateCourseRecord reads the controls.
    if (tbxInstructor.Text().trimmed().isEmpty())
        tbxInstructor.setText(QStringLiteral("Unknown"));
    if (tbxCode.Text().trimmed().isEmpty())
        tbxCode.setText(QStringLiteral("NO CODE"));
    // On failure Apply stays enabled, so the user can try again with the entries intact.
    if (!UpdateCourseRecord(summaryCourseId())) {
        ShowMessage(1016);
        return;
    }
    cmdApply.setEnabled(false);
    ShowMessage(9002);
}

// Returns false for an ID that is no number, when UpdateFinishedCourse reports false, and on a
// runtime error, which is kept as the pending error and not passed on to the caller.
bool frmEditCourse::UpdateCourseRecord(const QString& id) {
    FinishedCourse c;
    bool isNumber = false;
    c.ID = id.trimmed().toInt(&isNumber);
    if (!isNumber)
        return false;
    const QString requirement = cbxRequirement.Text();
    // Any text other than the two named here is stored as 2, the free elective; cmdApply_Click has
    // already ruled out an empty choice.
    c.Requirement = requirement == QLatin1String("Major requirement")  ? 1
                    : requirement == QLatin1String("Core requirement") ? 3
                                                                       : 2;
    c.Code = tbxCode.Text();
    c.Instructor = tbxInstructor.Text();
    c.Description = tbxDescription.Text();
    c.Credits = tbxCredits.Text().toInt();
    c.Completed = cbxSession.Text();
    c.Grade = GradePoints(cbxGrade.Text());
    c.Transfer = chkTransfer.Value() == forms::CheckBox::vbChecked;
    c.From = cbxFrom.Text();
    try {
        return UpdateFinishedCourse(c);
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

} // namespace kv
