// The financial aid tab and the two record editors the Summary opens: aid lines named by
// their row, totals per kind, and the course and aid rows corrected in place.
#include "tests/organizer/education/SummaryFixture.h"

#include <gtest/gtest.h>

namespace {

using kvtest::AidRow;
using kvtest::CourseRow;
using kvtest::q;

class SummaryAidTest : public kvtest::SummaryTest {};

TEST_F(SummaryAidTest, TheListShowsEachItemByItsRowWithTotalsPerKind) {
    // At 45 characters the name is longer than the 40 a list line has room for, and the second
    // name below differs from it only after that point.
    const char* longName = "The Very Long Name Of A Charitable Foundation";
    addAid(12345, {longName, "Scholarship", "1996 Fall", 700, "Ms. Hart", "5551234", ""});
    addAid(7, {"The Very Long Name Of A Charitable Foundation Two", "State Aid", "1997 Spring",
               900});
    addAid(8, {"Bank", "Unsubsidized Loan", "1996 Fall", 2500});
    addAid(9, {"Bank", "Subsidized Loan", "1997 Spring", 1000});
    // The sessions to choose from are those of the education file.
    addFinished({"BIO101", "Biology", 30, 3, 1, "1997 Spring"});
    kv::frmSummary& w = openSummary(2);
    kv::SummaryAidTab& aid = w.FinancialAid;
    ASSERT_EQ(aid.lbxFASource.ListCount(), 4);
    // The name is filled up to 40 characters and the ID follows. The ID tells the two Bank items
    // apart, and this one, 8, is listed before 9.
    EXPECT_EQ(aid.lbxFASource.List(0), q("Bank").leftJustified(40) + q("8"));
    EXPECT_EQ(aid.cbxFASession.Text(), q("All Semesters"));
    // Amounts are padded on the left to 11 characters so that they line up. The total is 900 +
    // 2,500 + 700 + 1,000 = 5,100.
    EXPECT_EQ(aid.lblFASummaryAid.Caption(), q("    $900.00"));
    EXPECT_EQ(aid.lblFASummaryULoan.Caption(), q("  $2,500.00"));
    EXPECT_EQ(aid.lblFASummaryScholarship.Caption(), q("    $700.00"));
    EXPECT_EQ(aid.lblFASummaryTotal.Caption(), q("  $5,100.00"));
    // The General page has to show the same total as the aid page.
    EXPECT_EQ(w.General.lblShoSumRes[4].Caption(), q("  $5,100.00"));

    // Both long names cut to the same 40 characters: each line still shows its own item.
    for (int i = 0; i < aid.lbxFASource.ListCount(); ++i) {
        // The line is found by the ID kept with it, since its text does not identify the item by
        // name and its position depends on the sorting.
        if (aid.lbxFASource.ItemData(i) != 12345)
            continue;
        pickAt(aid.lbxFASource, i);
    }
    EXPECT_EQ(aid.tbxFADetailName.Text(), QString::fromLatin1(longName));
    EXPECT_EQ(aid.lblFADetailType.Caption(), q("Scholarship"));
    // The extension was given as an empty text, so its label stays with nothing after it. An item
    // without a phone, checked below, shows no label at all.
    EXPECT_EQ(aid.lblFADetailPhone.Caption(), q("5551234  Ext. "));
    EXPECT_EQ(aid.lblFADetailContact.Caption(), q("Ms. Hart"));
    EXPECT_TRUE(w.btnEdit.isEnabled());
    pickAt(aid.lbxFASource, 0);
    EXPECT_EQ(aid.lblFADetailContact.Caption(), q("None specified"));
    EXPECT_EQ(aid.lblFADetailPhone.Caption(), QString());

    // One session: its items and its totals only.
    kvtest::choose(aid.cbxFASession, q("1997 Spring"));
    EXPECT_EQ(aid.lbxFASource.ListCount(), 2);
    // A kind without items in the chosen session shows a plain zero without the padding.
    EXPECT_EQ(aid.lblFASummaryULoan.Caption(), q("$0.00"));
    EXPECT_EQ(aid.lblFASummarySLoan.Caption(), q("  $1,000.00"));
    EXPECT_EQ(aid.lblFASummaryTotal.Caption(), q("  $1,900.00"));

    // Removing one item lists every session again.
    pickAt(aid.lbxFASource, 0);
    // The ID is read before the click, because the removal takes the selection away.
    const int removed = aid.selectedAidId();
    kvtest::click(w.btnRemove);
    EXPECT_FALSE(column("FINANCIAL AID", "ID").contains(QString::number(removed)));
    EXPECT_EQ(column("FINANCIAL AID", "ID").size(), 3);
    EXPECT_EQ(aid.cbxFASession.Text(), q("All Semesters"));
    EXPECT_EQ(aid.lbxFASource.ListCount(), 3);
    EXPECT_FALSE(w.btnRemove.isEnabled());
    EXPECT_EQ(prompts(), QStringList{q("Confirm permanent record removal.")});
}

TEST_F(SummaryAidTest, TheEditorWritesTheChosenItem) {
    addAid(3, {"Bank", "Subsidized Loan", "1996 Fall", 1000, "Mr. Gray", "5551234", "12"});
    addAid(4, {"Fund", "Scholarship", "1996 Fall", 500});
    kv::frmSummary& w = openSummary(2);
    kv::SummaryAidTab& aid = w.FinancialAid;
    pickAt(aid.lbxFASource, 1);
    ASSERT_EQ(aid.selectedAidId(), 4);

    // The steps are handed over before Edit is clicked. The editor is modal, so the click returns
    // only after it has closed, and checks on the stored rows belong after the click.
    whenShown<kv::frmEditFinance>([&](kv::frmEditFinance& e) {
        EXPECT_EQ(e.Caption(), q("Edit financial record"));
        EXPECT_EQ(e.cbxName.Text(), q("Fund"));
        EXPECT_EQ(e.cbxType.Text(), q("Scholarship"));
        EXPECT_EQ(e.cbxType.ListCount(), 5);
        EXPECT_EQ(e.tbxAmount.Text(), q("    $500.00"));
        EXPECT_FALSE(e.cmdApply.isEnabled());
        // Another institution brings its address and contact along.
        kvtest::choose(e.cbxName, q("Bank"));
        EXPECT_EQ(e.tbxContact.Text(), q("Mr. Gray"));
        EXPECT_EQ(e.tbxExt.Text(), q("12"));
        EXPECT_TRUE(e.cmdApply.isEnabled());
        // The box holds the formatted amount, so it is emptied before the new digits are typed.
        e.tbxAmount.setText(QString());
        kvtest::type(e.tbxAmount, q("750"));
        kvtest::click(e.cmdApply);
        EXPECT_FALSE(e.cmdApply.isEnabled());
    });
    kvtest::click(w.btnEdit);
    EXPECT_EQ(prompts(), QStringList{q("Record updated successfully.")});
    EXPECT_EQ(column("FINANCIAL AID", "Institution"), (QStringList{q("Bank"), q("Bank")}));
    // Rows come in ID order: item 3 keeps its 1000 and only item 4 changes, although both now name
    // the same institution.
    EXPECT_EQ(column("FINANCIAL AID", "Received"), (QStringList{q("1000"), q("750")}));
    // The chosen line shows the stored item again.
    EXPECT_EQ(aid.selectedAidId(), 4);
    EXPECT_EQ(aid.lblFADetailAmount.Caption(), q("    $750.00"));
}

TEST_F(SummaryAidTest, TheEditorRefusesWhatCannotBeStored) {
    addAid(3, {"Bank", "Subsidized Loan", "1996 Fall", 1000});
    kv::frmSummary& w = openSummary(2);
    pickAt(w.FinancialAid.lbxFASource, 0);
    ASSERT_TRUE(w.btnEdit.isEnabled());

    struct Case {
        const char* session;      // chosen in the session list
        const char* currentSession; // the session in progress
        const char* stored;       // Applied afterwards
        const char* prompt;
    };
    // The order matters, since both cases edit the same row. The first is refused and leaves 1996
    // Fall in place. The second stores the session in progress with the year first: "Fall 2026"
    // becomes "2026 Fall".
    const Case cases[] = {
        {"Current", "", "1996 Fall", "No session is in progress"},
        {"Current", "Fall 2026", "2026 Fall", "Record updated successfully."},
    };
    for (const Case& c : cases) {
        // Set before the editor opens, so that "Current" finds this case's session.
        kv::CurrentSession = QString::fromLatin1(c.currentSession);
        machine.boxes.clear();
        whenShown<kv::frmEditFinance>([&](kv::frmEditFinance& e) {
            kvtest::choose(e.cbxApplied, QString::fromLatin1(c.session));
            kvtest::click(e.cmdApply);
        });
        kvtest::click(w.btnEdit);
        // Delivers the pending deletion of the closed editor, so the next round starts with a new
        // one.
        settle();
        ASSERT_EQ(prompts().size(), 1);
        // Only the beginning is compared; the message may go on after it.
        EXPECT_TRUE(prompts()[0].startsWith(QString::fromLatin1(c.prompt))) << prompts()[0].toStdString();
        EXPECT_EQ(column("FINANCIAL AID", "Applied"), QStringList{QString::fromLatin1(c.stored)});
    }

    // The type and the amount emptied: the last missing entry is named.
    machine.boxes.clear();
    whenShown<kv::frmEditFinance>([&](kv::frmEditFinance& e) {
        // Both entries are missing at the first Apply, yet the message names only the amount. The
        // editor stays open after the refusal, which lets the same window go on to the second
        // attempt.
        kvtest::choose(e.cbxType, q("State Aid"));
        e.cbxType.setText(QString());
        e.tbxAmount.setText(QString());
        kvtest::click(e.cmdApply);
        // The item went meanwhile: the update reports its failure.
        execute(q("DELETE FROM [FINANCIAL AID];"));
        // The entries are filled in again so that this Apply passes the check for empty ones and
        // gets as far as the update, which no longer finds the row.
        kvtest::choose(e.cbxType, q("State Aid"));
        kvtest::type(e.tbxAmount, q("5"));
        kvtest::click(e.cmdApply);
    });
    kvtest::click(w.btnEdit);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_EQ(prompts()[0], q("Following required antry has been left empty:\r[Amount received]"
                              "\r\rEntry could not be saved."));
    EXPECT_TRUE(prompts()[1].contains(q("Cannot save due to an error.")));
}

class CourseEditorTest : public kvtest::SummaryTest {};

TEST_F(CourseEditorTest, TheEditorCorrectsTheChosenCourse) {
    // Two courses alike in code and description: an editor that looked its row up by these would
    // change the wrong one.
    addFinished({"NO CODE", "Drawing", 30, 3, 2, "1996 Fall", "Rossi"});
    const int id = addFinished({"NO CODE", "Drawing", 30, 3, 2, "1997 Summer", "Weber", "City"});
    kv::frmSummary& w = openSummary(1);
    kv::SummaryEducationTab& edu = w.Education;
    // The two lines look alike and their order is not assumed, so the right one is found by its
    // ID.
    pickAt(edu.lbxEduCourse, edu.lbxEduCourse.ItemData(0) == id ? 0 : 1);

    whenShown<kv::frmEditCourse>([&](kv::frmEditCourse& e) {
        EXPECT_EQ(e.Caption(), q("Edit course record"));
        EXPECT_EQ(e.tbxInstructor.Text(), q("Weber"));
        EXPECT_EQ(e.cbxSession.Text(), q("1997 Summer"));
        // The editor turns stored numbers into words: grade 30 is shown as B and requirement 2 as
        // Free elective.
        EXPECT_EQ(e.cbxGrade.Text(), q("B"));
        EXPECT_EQ(e.cbxRequirement.Text(), q("Free elective"));
        EXPECT_EQ(e.chkTransfer.Value(), 1);
        EXPECT_EQ(e.cbxFrom.Text(), q("City"));
        EXPECT_FALSE(e.tbxCode.isEnabled());
        EXPECT_FALSE(e.cmdApply.isEnabled());
        // The sessions offered run from the latest backwards and begin before Fall 2026, the one
        // in progress.
        EXPECT_EQ(e.cbxSession.List(0), q("2026 Spring"));
        EXPECT_EQ(e.cbxSession.List(1), q("2025 Fall"));

        // Blanks are refused in the instructor's name; an empty one is saved as unknown.
        kvtest::type(e.tbxInstructor, q(" "));
        EXPECT_EQ(e.tbxInstructor.Text(), q("Weber"));
        e.tbxInstructor.setText(QString());
        pickFromList(e.cbxGrade, q("A"));
        // The box was ticked, so this clears it. A course that is no transfer has no school of
        // origin, so that entry is emptied and disabled too.
        tick(e.chkTransfer);
        EXPECT_FALSE(e.cbxFrom.isEnabled());
        EXPECT_EQ(e.cbxFrom.Text(), QString());
        kvtest::click(e.cmdApply);
        EXPECT_FALSE(e.cmdApply.isEnabled());
    });
    kvtest::click(w.btnEdit);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[0].contains(q("Character is not valid for this entry.")));
    EXPECT_EQ(prompts()[1], q("Record updated successfully."));
    // The first row keeps its grade of 30, which shows that only the chosen course was written.
    EXPECT_EQ(column("COURSE - Finished", "Grade"), (QStringList{q("30"), q("40")}));
    EXPECT_EQ(column("COURSE - Finished", "Instructor"), (QStringList{q("Rossi"), q("Unknown")}));
    EXPECT_EQ(column("COURSE - Finished", "Completed"), (QStringList{q("1996 Fall"), q("1997 Summer")}));
    EXPECT_EQ(column("COURSE - Finished", "Transfer"), (QStringList{q("0"), q("0")}));
    // The origin is stored as empty text. A Null would read as "<Null>" here and fail the
    // comparison.
    EXPECT_EQ(column("COURSE - Finished", "From"), (QStringList{QString(), QString()}));
    EXPECT_EQ(edu.lblEduDetailGrade.Caption(), q("A"));
    // After saving, the tab shows the same course again with its new grade.
    EXPECT_EQ(edu.tbxEduDetailID.Text(), QString::number(id));
}

TEST_F(CourseEditorTest, FailedCoursesEarnNoCreditsAndMissingEntriesAreNamed) {
    addFinished({"ART101", "Art", 0, 3, 2, "1996 Fall"});
    kv::frmSummary& w = openSummary(1);
    pickAt(w.Education.lbxEduCourse, 0);
    whenShown<kv::frmEditCourse>([&](kv::frmEditCourse& e) {
        // Passed and Failed are both stored as grade 0, and the credits tell them apart: with 3
        // credits the course shows as Passed, with 0 as Failed.
        EXPECT_EQ(e.cbxGrade.Text(), q("Passed"));
        e.tbxDescription.setText(QString());
        e.tbxCredits.setText(QString());
        kvtest::click(e.cmdApply);
        kvtest::type(e.tbxDescription, q("art history"));
        // The letter is refused without a message; the two prompts counted below come from the two
        // clicks on Apply.
        kvtest::type(e.tbxCredits, q("x"));
        EXPECT_EQ(e.tbxCredits.Text(), QString());
        pickFromList(e.cbxGrade, q("Failed"));
        // Choosing Failed fills in the 0 and locks the box, so the credits emptied before are no
        // longer missing at the second Apply.
        EXPECT_EQ(e.tbxCredits.Text(), q("0"));
        EXPECT_FALSE(e.tbxCredits.isEnabled());
        kvtest::click(e.cmdApply);
    });
    kvtest::click(w.btnEdit);
    ASSERT_EQ(prompts().size(), 2);
    // The description was empty as well, but only the last missing entry is named.
    EXPECT_EQ(prompts()[0], q("Following required antry has been left empty:\r[Given credits]"
                              "\r\rEntry could not be saved."));
    EXPECT_EQ(prompts()[1], q("Record updated successfully."));
    EXPECT_EQ(column("COURSE - Finished", "Credits"), QStringList{q("0")});
    EXPECT_EQ(column("COURSE - Finished", "Description"), QStringList{q("Art History")});
    EXPECT_EQ(w.Education.lblEduDetailGrade.Caption(), q("Failed"));
}

} // namespace
