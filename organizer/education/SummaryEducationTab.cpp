/*
 * Builds the education page of the Summary window and runs its course list, filter, detail and
 * credit table. The list is filled from a stored query of all courses taken or from SQL put
 * together out of the filter controls; both ways go through fillCourseList, which stores the row
 * ID with each line. A click reads that row, fills the detail and switches the entry buttons.
 * LoadCompletedCourses also works out the credit table from SchoolData and three sum queries,
 * while setting a filter leaves those figures alone. The queries take turns with SharedRecordset,
 * and a failed one is released where its error is caught.
 */
#include "organizer/education/SummaryEducationTab.h"

#include "organizer/core/DbHelpers.h"
#include "organizer/core/InputHelpers.h"
#include "organizer/core/Messages.h"
#include "organizer/core/Settings.h"
#include "organizer/education/EducationRecords.h"
#include "organizer/education/frmEditCourse.h"
#include "organizer/education/frmSummary.h"
#include "platform/forms/Form.h"
#include "platform/runtime/RuntimeError.h"

namespace kv {

using forms::Label;
using summary::text;

namespace {

// The list pads codes with blanks, so its columns line up only in a font whose characters are
// equally wide.
const QString FixedPitch = QStringLiteral("Courier New");

// Row 5 would start at 1545; the transfer line sits 60 lower, at 1605, and ends at 1830 inside the
// frame of 1875.
int detailTop(int row) {
    return 270 + row * 255;
}
// Row 3 holds the totals. The extra 120 puts it at 1560, a little apart from row 2 at 1185.
int creditTop(int row) {
    return 675 + row * 255 + (row == 3 ? 120 : 0);
}

// The Completed sum of one requirement; 0 once its last course is gone.
int completedCredits(const char* query) {
    // An error gives 0 just as a Null sum does, so the credit table can still be drawn: with 30
    // needed, the area then shows 30 left.
    try {
        SharedRecordset = OpenRecords(QString::fromLatin1(query));
        const jet::Value sum = SharedRecordset->EOF()
                                   ? jet::Value()
                                   : SharedRecordset->Fields(QStringLiteral("SumOfCredits"));
        // The sum has been read by now, and SharedRecordset must be free for the next query.
        SharedRecordset.reset();
        return sum.isNull() ? 0 : sum.toInt();
    } catch (const vb::RuntimeError&) {
        SharedRecordset.reset();
        return 0;
    }
}

} // namespace

// The control arrays are missing from this list because they take their elements one by one in the
// body.
SummaryEducationTab::SummaryEducationTab(frmSummary& window, QWidget* page)
    : SummaryTab(window), fraEduCourse(page, 120, 420, 3135, 2655, text("Completed courses")),
      lbxEduCourse(&fraEduCourse, 120, 270, 2895, 2235, true),
      fraEduFilter(page, 3375, 420, 2910, 2655, text("List filter")),
      lblEduFltSession(&fraEduFilter, 120, 330, 855, 225, text("Completed:")),
      cbxEduFltSession(&fraEduFilter, 975, 285, 1575, 315, forms::ComboBox::vbComboDropdownList),
      lblEduFltCode(&fraEduFilter, 120, 735, 855, 225, text("Codes:")),
      tbxEduFltCode(&fraEduFilter, 975, 690, 1575, 315),
      btnEduFltSet(&fraEduFilter, 975, 2130, 1575, 375, text("&Set filter")),
      fraEduDetail(page, 120, 3135, 3135, 1875, text("Course details")),
      lblEduDetailGrade(&fraEduDetail, 1695, detailTop(0), 1000, 225),
      lblEduDetailCredit(&fraEduDetail, 1695, detailTop(1), 1000, 225),
      lblEduDetailSession(&fraEduDetail, 1695, detailTop(2), 1320, 225),
      lblEduDetailRequirement(&fraEduDetail, 1695, detailTop(3), 1320, 225),
      lblEduDetailInstructor(&fraEduDetail, 1695, detailTop(4), 1320, 225),
      lblEduDetailTransferFrom(&fraEduDetail, 120, detailTop(5) + 60, 2895, 225),
      tbxEduDetailID(&fraEduDetail, 2640, 1440, 375, 315),
      fraEduSummary(page, 3375, 3135, 2910, 1875, text("Course summary")),
      lblEduSummaryNeededCore(&fraEduSummary, 1170, creditTop(0), 540, 225, text("0")),
      lblEduSummaryCompletedCore(&fraEduSummary, 1710, creditTop(0), 630, 225, text("0")),
      lblEduSummaryLeftCore(&fraEduSummary, 2340, creditTop(0), 510, 225, text("0")),
      lblEduSummaryNeededMajor(&fraEduSummary, 1170, creditTop(1), 540, 225, text("0")),
      lblEduSummaryCompletedMajor(&fraEduSummary, 1710, creditTop(1), 630, 225, text("0")),
      lblEduSummaryLeftMajor(&fraEduSummary, 2340, creditTop(1), 510, 225, text("0")),
      lblEduSummaryNeededElective(&fraEduSummary, 1170, creditTop(2), 540, 225, text("0")),
      lblEduSummaryCompletedElective(&fraEduSummary, 1710, creditTop(2), 630, 225, text("0")),
      lblEduSummaryLeftElective(&fraEduSummary, 2340, creditTop(2), 510, 225, text("0")),
      lblEduSummaryNeededTotal(&fraEduSummary, 1170, creditTop(3), 540, 225, text("0")),
      lblEduSummaryCompletedTotal(&fraEduSummary, 1710, creditTop(3), 630, 225, text("0")),
      lblEduSummaryLeftTotal(&fraEduSummary, 2340, creditTop(3), 510, 225, text("0")) {
    lbxEduCourse.setDesignedFont(FixedPitch, 8.25);
    // Ten is also the width that fillCourseList gives to a code.
    tbxEduFltCode.setMaxLength(10);
    // The index is the requirement number that goes into the SQL and not the place on screen: 1
    // Major, 2 Electives, 3 Core. Index 0 is no requirement; it narrows the list to transfers.
    chkEduFltRequirement.add(3, &fraEduFilter, 120, 1125, 1095, 255, text("Core"));
    chkEduFltRequirement.add(1, &fraEduFilter, 1335, 1125, 1215, 255, text("Major"));
    chkEduFltRequirement.add(2, &fraEduFilter, 120, 1425, 1095, 255, text("Electives"));
    chkEduFltRequirement.add(0, &fraEduFilter, 120, 1725, 2430, 255, text("Transfers only"));

    const char* const prompts[] = {"Grade received:", "Credits earned:", "Completed during:",
                                   "Requirement:", "Instructor:"};
    // Prompt i shares its row with the value label placed at detailTop(i), so the texts must keep
    // the order of those labels.
    for (int i = 0; i < 5; ++i) {
        lblEduDetailPrompt.add(i, &fraEduDetail, 120, detailTop(i), 1515, 225, text(prompts[i]));
        lblEduDetailPrompt[i].setDesignedFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    }
    lblEduDetailGrade.setAlignment(Label::vbCenter);
    lblEduDetailCredit.setAlignment(Label::vbCenter);
    lblEduDetailTransferFrom.setVisible(false);
    // A hidden box that holds the ID of the shown course as text; -1 stands for no course.
    tbxEduDetailID.setVisible(false);
    tbxEduDetailID.setText(text("-1"));

    const char* const heads[] = {" Requirement area ", " Needed ", " Completed ", " Still left "};
    // Each left plus its width gives the next left: 60 + 1110 = 1170, then 1710, then 2340. The
    // figure labels above repeat these numbers, so a column has to be moved in both places.
    const int headLeft[] = {60, 1170, 1710, 2340};
    const int headWidth[] = {1110, 540, 630, 510};
    for (int i = 0; i < 4; ++i) {
        // Two lines where a head is wider than its column.
        lblEduSummaryHead.add(i, &fraEduSummary, headLeft[i], 225, headWidth[i], 390,
                              text(heads[i]));
        lblEduSummaryHead[i].setDesignedFont(QStringLiteral("Small Fonts"), 6.75);
    }
    const char* const areas[] = {"Core courses:", "Major courses:", "Free electives:", "Totals:"};
    for (int i = 0; i < 4; ++i)
        lblEduSummaryArea.add(i, &fraEduSummary, 60, creditTop(i), 1110, 225, text(areas[i]));
    for (Label* value :
         {&lblEduSummaryNeededCore, &lblEduSummaryCompletedCore, &lblEduSummaryLeftCore,
          &lblEduSummaryNeededMajor, &lblEduSummaryCompletedMajor, &lblEduSummaryLeftMajor,
          &lblEduSummaryNeededElective, &lblEduSummaryCompletedElective, &lblEduSummaryLeftElective,
          &lblEduSummaryNeededTotal, &lblEduSummaryCompletedTotal, &lblEduSummaryLeftTotal})
        value->setAlignment(Label::vbRightJustify);

    btnEduFltSet.onClick = [this] { btnEduFltSet_Click(); };
    lbxEduCourse.onClick = [this] { lbxEduCourse_Click(); };
    lbxEduCourse.onDblClick = [this] { edit(); };
    // Letters are turned to capitals as they are typed, so m (109) arrives as M (77). Codes of
    // zero or below are passed on untouched.
    tbxEduFltCode.onKeyPress = [](int& k) {
        if (k > 0)
            k = int(QChar::toUpper(char32_t(k)));
    };
    // Pressing a key empties the choice, which is how the session restriction is lifted: the
    // filter reads an empty text as any session.
    cbxEduFltSession.onKeyPress = [this](int& k) {
        cbxEduFltSession.setText(QString());
        k = 0;
    };
}

// Only the captions are blanked. The hidden ID box and the visibility of the transfer line are
// left to the click handler.
void SummaryEducationTab::ClearCourseDetail() {
    for (Label* l : {&lblEduDetailGrade, &lblEduDetailCredit, &lblEduDetailSession,
                     &lblEduDetailRequirement, &lblEduDetailInstructor, &lblEduDetailTransferFrom})
        l->setCaption(QString());
}

// Takes the name of a stored query or an SQL text. Lines are appended, so the caller clears the
// list first; errors pass through with the recordset still set, so the caller must also catch them
// and release it.
void SummaryEducationTab::fillCourseList(const QString& source) {
    SharedRecordset = OpenRecords(source);
    while (!SharedRecordset->EOF()) {
        const jet::Value code = SharedRecordset->Fields(QStringLiteral("Code"));
        const jet::Value description = SharedRecordset->Fields(QStringLiteral("Description"));
        // A code of 7 characters gets 3 blanks before the description. A code longer than ten is
        // not cut and pushes its description to the right.
        const QString line = code.textOrEmpty().leftJustified(10) + description.textOrEmpty();
        lbxEduCourse.AddItem(line);
        lbxEduCourse.setItemData(lbxEduCourse.NewIndex(),
                                 SharedRecordset->Fields(QStringLiteral("ID")).toInt());
        SharedRecordset->MoveNext();
    }
    SharedRecordset.reset();
}

// The list and the credit table are loaded independently: an error in the list query is caught on
// its own, and the credits are still worked out.
void SummaryEducationTab::LoadCompletedCourses() {
    lbxEduCourse.Clear();
    ClearCourseDetail();
    try {
        fillCourseList(QStringLiteral("SUM ED - Select All Taken"));
    } catch (const vb::RuntimeError&) {
        SharedRecordset.reset();
    }
    // All five arrays run in the order core, major, free electives; the loop pairs them by index
    // alone.
    const int needed[] = {SchoolData.R_Core, SchoolData.R_Major, SchoolData.R_Free};
    // These calls reuse SharedRecordset, so they must come after the list has finished with it.
    const int completed[] = {completedCredits("SUM ED - Core Completed"),
                             completedCredits("SUM ED - Required Completed"),
                             completedCredits("SUM ED - Electives Completed")};
    Label* neededLabels[] = {&lblEduSummaryNeededCore, &lblEduSummaryNeededMajor,
                             &lblEduSummaryNeededElective};
    Label* completedLabels[] = {&lblEduSummaryCompletedCore, &lblEduSummaryCompletedMajor,
                                &lblEduSummaryCompletedElective};
    Label* leftLabels[] = {&lblEduSummaryLeftCore, &lblEduSummaryLeftMajor,
                           &lblEduSummaryLeftElective};
    int neededTotal = 0;
    int completedTotal = 0;
    for (int i = 0; i < 3; ++i) {
        neededLabels[i]->setCaption(QString::number(needed[i]));
        completedLabels[i]->setCaption(QString::number(completed[i]));
        // The difference keeps its sign: 30 needed and 33 completed shows -3. The total is taken
        // from the two sums, so such a surplus also lowers the total still left.
        leftLabels[i]->setCaption(QString::number(needed[i] - completed[i]));
        neededTotal += needed[i];
        completedTotal += completed[i];
    }
    lblEduSummaryNeededTotal.setCaption(QString::number(neededTotal));
    lblEduSummaryCompletedTotal.setCaption(QString::number(completedTotal));
    lblEduSummaryLeftTotal.setCaption(QString::number(neededTotal - completedTotal));
}

// Puts the controls in the state that restricts nothing: all three requirements checked, transfers
// only unchecked, code and session empty. The course list itself does not change until the filter
// is set.
void SummaryEducationTab::ResetCourseFilter() {
    FillList(200, &cbxEduFltSession);
    chkEduFltRequirement[0].setValue(forms::CheckBox::vbUnchecked);
    for (int r = 1; r <= 3; ++r)
        chkEduFltRequirement[r].setValue(forms::CheckBox::vbChecked);
    tbxEduFltCode.setText(QString());
    cbxEduFltSession.setText(QString());
}

// Turns the controls into one WHERE condition, always starting with a test on Code so that each
// further part can simply be added with AND.
void SummaryEducationTab::btnEduFltSet_Click() {
    const auto checked = [this](int i) {
        return chkEduFltRequirement[i].Value() == forms::CheckBox::vbChecked;
    };
    // With no requirement checked, all three are checked. The loop below needs at least one, as
    // the first one opens the parenthesis that is closed after it.
    if (!checked(1) && !checked(2) && !checked(3)) {
        for (int r = 1; r <= 3; ++r)
            chkEduFltRequirement[r].setValue(forms::CheckBox::vbChecked);
    }
    // The asterisk makes this a search by beginning: MA finds each code that starts with MA.
    // Blanks around the text are dropped, and an empty text matches with the wildcard alone.
    const QString code = tbxEduFltCode.Text().trimmed();
    QString condition = code.isEmpty() ? QStringLiteral("Code LIKE \"*\" ")
                                       : QStringLiteral("Code LIKE ") +
                                             Quote(code + QLatin1Char('*')) + QLatin1Char(' ');
    bool opened = false;
    // With 2 and 3 checked this gives AND ([Requirement] = 2 OR [Requirement] = 3 ). The
    // parentheses are needed because AND binds tighter than OR; without them the code would be
    // tested for the first requirement only.
    for (int r : {1, 2, 3}) {
        if (!checked(r))
            continue;
        condition += (opened ? QStringLiteral("OR [Requirement] = ")
                             : QStringLiteral("AND ([Requirement] = ")) +
                     QString::number(r) + QLatin1Char(' ');
        opened = true;
    }
    condition += QStringLiteral(") ");
    // Jet stores Yes as -1.
    if (checked(0))
        condition += QStringLiteral("AND [Transfer] = -1 ");
    if (!cbxEduFltSession.Text().isEmpty())
        condition += QStringLiteral("AND [Completed] LIKE ") + Quote(cbxEduFltSession.Text()) +
                     QLatin1Char(' ');
    // fillCourseList reads exactly these three fields by name, so all of them must stay in the
    // selection.
    SqlText = QStringLiteral("SELECT DISTINCTROW [Code],[Description],[ID] "
                             "From [COURSE - Finished] WHERE ") +
              condition + QLatin1Char(';');
    lbxEduCourse.Clear();
    try {
        fillCourseList(SqlText);
    } catch (const vb::RuntimeError&) {
        SharedRecordset.reset();
        return;
    }
    // The new list has no chosen line, so the old detail goes and there is nothing to edit or
    // remove.
    ClearCourseDetail();
    enableEntryButtons(false);
}

void SummaryEducationTab::lbxEduCourse_Click() {
    const int index = lbxEduCourse.ListIndex();
    if (index < 0)
        return;
    const int id = lbxEduCourse.ItemData(index);
    // A read error leaves this empty and is then handled like a row that is gone.
    std::optional<FinishedCourse> course;
    try {
        course = ReadFinishedCourse(id);
    } catch (const vb::RuntimeError&) {
    }
    // Cleared even when a course was found, because the requirement and the transfer source are
    // filled only under a condition and could otherwise keep the text of the previous course.
    ClearCourseDetail();
    if (!course) {
        // The row went meanwhile: nothing to show, edit or remove.
        tbxEduDetailID.setText(text("-1"));
        lblEduDetailTransferFrom.setVisible(false);
        enableEntryButtons(false);
        return;
    }
    lblEduDetailGrade.setCaption(GradeText(std::int16_t(course->Grade), std::int16_t(course->Credits)));
    lblEduDetailCredit.setCaption(QString::number(course->Credits));
    // CategoryNames is indexed by the requirement; a number outside 1 to 3 leaves the label blank.
    if (course->Requirement >= 1 && course->Requirement <= 3)
        lblEduDetailRequirement.setCaption(CategoryNames[course->Requirement]);
    lblEduDetailSession.setCaption(course->Completed);
    lblEduDetailInstructor.setCaption(course->Instructor);
    tbxEduDetailID.setText(QString::number(course->ID));
    if (course->Transfer)
        lblEduDetailTransferFrom.setCaption(text("Trsf. from ") + course->From);
    lblEduDetailTransferFrom.setVisible(course->Transfer);
    enableEntryButtons(true);
}

// The ID is noted before the modal editor opens and looked up again afterwards, since the course
// may by then stand on another line or be gone. If it is gone, no line is chosen anew.
void SummaryEducationTab::edit() {
    const int index = lbxEduCourse.ListIndex();
    if (index < 0)
        return;
    const int id = lbxEduCourse.ItemData(index);
    EditCourseForm().Show(forms::Form::vbModal);
    // The same course again, its detail read afresh from the stored row.
    for (int i = 0; i < lbxEduCourse.ListCount(); ++i) {
        if (lbxEduCourse.ItemData(i) == id) {
            // Going through -1 makes the choice a change even when the line is the same, so the
            // click handler runs.
            lbxEduCourse.setListIndex(-1);
            lbxEduCourse.setListIndex(i);
            return;
        }
    }
}

// Checks for a chosen line and for disabled removal before it asks. Answer 2 gives up, and an
// error counts as nothing removed, so remove() then skips the reload.
bool SummaryEducationTab::DeleteCompletedCourse() {
    const int index = lbxEduCourse.ListIndex();
    if (index < 0)
        return false;
    if (IsRemovalDisabled()) {
        ShowMessage(1012);
        return false;
    }
    int answer = 0;
    ShowMessage(9001, &answer);
    if (answer == 2)
        return false;
    try {
        return DeleteFinishedCourse(lbxEduCourse.ItemData(index));
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// The reload lists all courses taken, whatever filter was set, and brings the credit table up to
// date.
bool SummaryEducationTab::remove() {
    if (!DeleteCompletedCourse())
        return false;
    LoadCompletedCourses();
    return true;
}

} // namespace kv
