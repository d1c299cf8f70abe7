// The Summary's window, general and education tabs: the tab each start page opens, the
// general figures, the credit table, the filter, and courses shown and removed by their row.
#include "tests/organizer/education/SummaryFixture.h"

#include <gtest/gtest.h>

namespace {

using kvtest::CourseRow;
using kvtest::q;

class SummaryWindowTest : public kvtest::SummaryTest {};

// Opens the Summary once for each start page and closes it again, then moves between tabs in a
// single window. Edit and Remove start disabled on each page because no record is picked yet.
TEST_F(SummaryWindowTest, TheStartPageChoosesTheTabAndTheButtonsFollowIt) {
    struct Case {
        int startPage;
        bool graph;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}}) {
        kv::frmSummary& w = openSummary(c.startPage);
        EXPECT_EQ(w.Caption(), q("Summary"));
        EXPECT_EQ(w.tabSummaryMain.Tab(), c.startPage);
        EXPECT_EQ(w.btnGraph.isEnabled(), c.graph) << c.startPage;
        EXPECT_FALSE(w.btnEdit.isEnabled());
        EXPECT_FALSE(w.btnRemove.isEnabled());
        EXPECT_EQ(kv::OpenWorkspaceCount, 1);
        // A QPointer turns null when its object is destroyed. It therefore shows that Close
        // deletes the window, where a visibility check would also pass for a hidden one.
        QPointer<kv::frmSummary> closing(&w);
        kvtest::click(w.btnClose);
        // The deletion is deferred, so it has to be delivered here, before the checks and before
        // the next pass opens a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull());
        EXPECT_EQ(kv::OpenWorkspaceCount, 0);
    }
    // Opened directly on tab 1 the Graph button is disabled, but coming from tab 3 it stays
    // enabled there. Moving on to tab 2 turns it off.
    kv::frmSummary& w = openSummary(3);
    kvtest::chooseTab(w.tabSummaryMain, 1);
    EXPECT_TRUE(w.btnGraph.isEnabled());
    kvtest::chooseTab(w.tabSummaryMain, 2);
    EXPECT_FALSE(w.btnGraph.isEnabled());
    EXPECT_EQ(w.tabSummaryMain.TabCaption(3), q("Statisctics"));
    EXPECT_EQ(w.tabSummaryMain.TabCaption(0), q("General "));
}

TEST_F(SummaryWindowTest, AnEmptyEducationFileIsNoError) {
    kv::frmSummary& w = openSummary(0);
    EXPECT_TRUE(machine.boxes.empty()) << prompts().join(q(" | ")).toStdString();
    const QStringList expected = {q("120"),         q("0"),    q("No record"),
                                  q("0 completed"), q("      $0.00"), q("0.00")};
    // With no courses the needed credits are the plain sum of the requirements, 120, and the
    // average is 0.00 instead of a division by zero.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(w.General.lblShoSumRes[i].Caption(), expected[i]) << i;
    EXPECT_EQ(w.General.lblGenDetailName.Caption(), q("No current user"));
    EXPECT_EQ(w.Education.lbxEduCourse.ListCount(), 0);
    EXPECT_EQ(w.Education.lblEduSummaryLeftTotal.Caption(), q("120"));
    // The loan figure is shown without padding, while the aid total is filled up to eleven
    // characters.
    EXPECT_EQ(w.FinancialAid.lblFASummaryULoan.Caption(), q("$0.00"));
    EXPECT_EQ(w.FinancialAid.lblFASummaryAid.Caption(), q("      $0.00"));
}

TEST_F(SummaryWindowTest, TheGeneralTabSumsUpTheFile) {
    kv::UserData.First = q("Ann");
    kv::UserData.MI = q("B");
    kv::UserData.Last = q("Cole");
    kv::UserData.Major = q("Biology");
    kv::UserData.Degree = q("B.S.");
    kv::SchoolData.Name = q("State University");
    // Three requirements past 255 credits are a plain sum.
    kv::SchoolData.R_Core = 200;
    kv::SchoolData.R_Major = 60;
    kv::SchoolData.R_Free = 30;
    // The numbers are grade points times ten, credits and the requirement code. The rows are not
    // in session order, so the earliest session, 1995 Spring, has to be found and is not simply
    // the first row.
    addFinished({"BIO101", "Biology", 40, 3, 3, "1996 Winter"});
    addFinished({"CHE101", "Chemistry", 30, 4, 1, "1995 Fall"});
    addFinished({"ENG101", "English", 0, 0, 2, "1995 Spring"}); // failed
    addFinished({"ART101", "Art", 0, 3, 2, "1995 Summer"});     // passed
    kvtest::SummaryTest::addAid(1, {"Bank", "Unsubsidized Loan", "1995 Fall", 2500});

    // The window is opened after the data is in place, because the general tab shows the figures
    // as they were at load.
    kv::frmSummary& w = openSummary(0);
    EXPECT_TRUE(machine.boxes.empty()) << prompts().join(q(" | ")).toStdString();
    EXPECT_EQ(w.General.lblGenDetailName.Caption(), q("Ann B Cole"));
    EXPECT_EQ(w.General.lblGenDetailInstitution.Caption(), q("State University"));
    EXPECT_EQ(w.General.lblGenDetailMajor.Caption(), q("Biology (B.S.)"));
    // The degree has its own label, but that stays empty here: the degree appears in brackets
    // behind the major.
    EXPECT_EQ(w.General.lblGenDetailDegree.Caption(), QString());
    const QStringList expected = {q("290"),         q("10"),          q("1995 Spring"),
                                  q("4 completed"), q("  $2,500.00"), q("3.43")};
    // Credits are 3 + 4 + 0 + 3 = 10. The average takes in the two graded courses alone: (40*3 +
    // 30*4) / 7 = 34.29, shown as 3.43. The four courses lie in four different sessions.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(w.General.lblShoSumRes[i].Caption(), expected[i]) << i;
    EXPECT_EQ(w.Education.lblEduSummaryNeededTotal.Caption(), q("290"));
}

TEST_F(SummaryWindowTest, TheCreditTableFollowsRemovals) {
    addFinished({"BIO101", "Biology", 40, 3, 3, "1996 Fall"});
    const int only = addFinished({"MAT101", "Algebra", 30, 4, 1, "1996 Fall"});
    // Eleven core courses of 3 credits and the biology make 36, which is 6 more than the 30
    // required.
    for (int i = 0; i < 11; ++i)
        addFinished({"COR", "Core", 30, 3, 3, "1997 Spring"});
    kv::frmSummary& w = openSummary(1);
    kv::SummaryEducationTab& edu = w.Education;
    EXPECT_EQ(edu.lblEduSummaryCompletedCore.Caption(), q("36"));
    // A surplus is shown as a negative number and is not cut off at 0. It also counts in the
    // total: 120 - 40 = 80, the same as -6 + 56 + 30.
    EXPECT_EQ(edu.lblEduSummaryLeftCore.Caption(), q("-6"));
    EXPECT_EQ(edu.lblEduSummaryCompletedMajor.Caption(), q("4"));
    EXPECT_EQ(edu.lblEduSummaryCompletedTotal.Caption(), q("40"));
    EXPECT_EQ(edu.lblEduSummaryLeftTotal.Caption(), q("80"));

    // The last major course goes: its requirement shows 0 again.
    kvtest::pick(edu.lbxEduCourse, courseLine("MAT101", "Algebra"));
    // The detail box holds the ID of the picked record, which ties the line in the list to its row
    // in the file.
    EXPECT_EQ(edu.tbxEduDetailID.Text(), QString::number(only));
    kvtest::click(w.btnRemove);
    EXPECT_EQ(edu.lblEduSummaryCompletedMajor.Caption(), q("0"));
    EXPECT_EQ(edu.lblEduSummaryLeftMajor.Caption(), q("60"));
    EXPECT_FALSE(w.btnRemove.isEnabled());
    // The general tab keeps what it showed at load.
    EXPECT_EQ(w.General.lblShoSumRes[1].Caption(), q("40"));
}

TEST_F(SummaryWindowTest, CoursesSharingACodeAreShownAndRemovedOneByOne) {
    const int first = addFinished({"NO CODE", "Drawing", 30, 3, 2, "1996 Fall", "Rossi"});
    const int second = addFinished({"NO CODE", "Drawing", 40, 2, 2, "1997 Spring", "Weber"});
    kv::frmSummary& w = openSummary(1);
    kv::SummaryEducationTab& edu = w.Education;
    ASSERT_EQ(edu.lbxEduCourse.ListCount(), 2);
    EXPECT_EQ(edu.lbxEduCourse.List(0), courseLine("NO CODE", "Drawing"));

    // The two lines have the same text and their order is not taken for granted, so the item data
    // decides which one is Weber's course.
    const int at = edu.lbxEduCourse.ItemData(1) == second ? 1 : 0;
    pickAt(edu.lbxEduCourse, at);
    EXPECT_EQ(edu.lblEduDetailInstructor.Caption(), q("Weber"));
    EXPECT_EQ(edu.lblEduDetailGrade.Caption(), q("A"));
    EXPECT_TRUE(w.btnRemove.isEnabled());

    // Refused by the lock, then cancelled: nothing goes and Remove stays.
    kv::ProgramSettings.DisableDelete = 1;
    // The lock is tested before the user is asked: this click gives the lock message and no
    // confirmation box.
    kvtest::click(w.btnRemove);
    kv::ProgramSettings.DisableDelete = 0;
    // One answer is laid ready for the next confirmation. The last click on Remove below has none
    // waiting, and there the removal goes through.
    machine.answers = {vb::vbCancel};
    kvtest::click(w.btnRemove);
    EXPECT_TRUE(w.btnRemove.isEnabled());
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[0], q("User-lock. Cannot remove record."));
    EXPECT_EQ(prompts()[1], q("Confirm permanent record removal."));
    EXPECT_EQ(column("COURSE - Finished", "ID").size(), 2);

    kvtest::click(w.btnRemove);
    // The row is removed by its ID. Deleting by code or description would have taken Rossi's
    // course as well.
    EXPECT_EQ(column("COURSE - Finished", "ID"), QStringList{QString::number(first)});
    EXPECT_EQ(column("COURSE - Finished", "Instructor"), QStringList{q("Rossi")});
    EXPECT_EQ(edu.lbxEduCourse.ListCount(), 1);
}

TEST_F(SummaryWindowTest, TheFilterListsTheChosenCourses) {
    addFinished({"MA101", "Calculus", 30, 3, 1, "1996 Fall"});
    addFinished({"MA201", "Statistics", 30, 3, 3, "1997 Spring"});
    addFinished({"BIO101", "Biology", 30, 3, 1, "1996 Fall", "Smith", "City College"});
    addFinished({"HIS101", "History \"old\"", 30, 3, 2, "1997 Spring"});
    kv::frmSummary& w = openSummary(1);
    kv::SummaryEducationTab& edu = w.Education;
    EXPECT_EQ(edu.lbxEduCourse.ListCount(), 4);
    // Four courses but two sessions: the session list holds each session once.
    EXPECT_EQ(edu.cbxEduFltSession.ListCount(), 2);

    struct Case {
        const char* code;
        std::array<bool, 4> checks; // transfers, major, electives, core
        const char* session;
        QStringList expected;
    };
    const Case cases[] = {
        {"ma", {false, true, false, false}, "", {courseLine("MA101", "Calculus")}},
        {"", {false, false, false, true}, "", {courseLine("MA201", "Statistics")}},
        {"", {true, true, true, true}, "", {courseLine("BIO101", "Biology")}},
        {"", {false, false, false, false}, "1997 Spring",
         {courseLine("HIS101", "History \"old\""), courseLine("MA201", "Statistics")}},
    };
    for (const Case& c : cases) {
        // The filter's fields keep their content from one case to the next, so all of them are set
        // anew in each pass.
        edu.tbxEduFltCode.setText(QString());
        kvtest::type(edu.tbxEduFltCode, QString::fromLatin1(c.code));
        for (int i = 0; i < 4; ++i)
            edu.chkEduFltRequirement[i].setValue(c.checks[size_t(i)] ? 1 : 0);
        if (*c.session)
            kvtest::choose(edu.cbxEduFltSession, QString::fromLatin1(c.session));
        else
            edu.cbxEduFltSession.setText(QString());
        kvtest::click(edu.btnEduFltSet);
        // "ma" with major alone leaves out MA201, which is core. The transfer box narrows the
        // list: with every box checked just BIO101 remains. With no box checked no requirement is
        // excluded, and HIS101 comes before MA201 although it was added later.
        EXPECT_EQ(lines(edu.lbxEduCourse), c.expected) << c.code << c.session;
    }
    EXPECT_EQ(edu.tbxEduFltCode.Text(), QString()); // the last case typed none
    kvtest::type(edu.tbxEduFltCode, q("bi"));
    EXPECT_EQ(edu.tbxEduFltCode.Text(), q("BI"));
    // All requirement boxes unchecked come back checked.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(edu.chkEduFltRequirement[r].Value(), 1);

    // A transfer shows its school; the next course hides it again.
    edu.chkEduFltRequirement[0].setValue(0);
    edu.cbxEduFltSession.setText(QString());
    edu.tbxEduFltCode.setText(QString());
    // With the transfer box, session and code cleared and the three requirements checked, the
    // filter lists all four courses again.
    kvtest::click(edu.btnEduFltSet);
    kvtest::pick(edu.lbxEduCourse, courseLine("BIO101", "Biology"));
    // In Qt a widget is visible only if its parents are too, so this check needs the education tab
    // in front.
    EXPECT_TRUE(edu.lblEduDetailTransferFrom.isVisible());
    EXPECT_EQ(edu.lblEduDetailTransferFrom.Caption(), q("Trsf. from City College"));
    kvtest::pick(edu.lbxEduCourse, courseLine("MA101", "Calculus"));
    EXPECT_FALSE(edu.lblEduDetailTransferFrom.isVisible());
    EXPECT_TRUE(machine.boxes.empty()) << prompts().join(q(" | ")).toStdString();
}

TEST_F(SummaryWindowTest, TheSummaryKeepsItsTabWhenShownAgain) {
    kv::frmSummary& w = openSummary(2);
    kvtest::chooseTab(w.tabSummaryMain, 1);
    // The start page is changed after loading and must have no effect. Tab 1 differs from both the
    // old page 2 and the new page 0, so a return to either would be noticed.
    kv::StartPage = 0;
    w.Show();
    EXPECT_EQ(w.tabSummaryMain.Tab(), 1);
}

} // namespace
