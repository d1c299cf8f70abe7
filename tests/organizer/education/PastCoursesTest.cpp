/*
 * Drives the past-courses page of the information sheet as a user would and compares what reaches
 * the COURSE - Finished table, the messages shown and the state left in the form. The tests fill
 * the page through enter, press cmdPastAdd and read the table back through finishedRows. They
 * cover the session list, defaults and conversions on saving, refusal of incomplete entries, and
 * an insert that the database rejects. The expected sessions depend on the date the fixture sets,
 * in October 2026.
 */
#include "organizer/core/Messages.h"
#include "tests/organizer/education/SetupFixture.h"

namespace {

using kvtest::q;

// One [COURSE - Finished] row, its columns joined by "|".
QStringList finishedRows() {
    // Ordering by ID makes the result comparable as a list. The columns are picked by name, so
    // their place in the joined text does not depend on the table's layout.
    QStringList rows;
    auto rs = kv::MainDb->OpenRecordset(
        QStringLiteral("SELECT * FROM [COURSE - Finished] ORDER BY [ID];"), jet::dbOpenSnapshot);
    while (!rs->EOF()) {
        QStringList columns;
        for (const char* c : {"ID", "Code", "Description", "Instructor", "Grade", "Credits",
                              "Requirement", "Completed", "Transfer", "From"})
            columns << rs->Fields(QString::fromLatin1(c)).toString();
        rows << columns.join(QLatin1Char('|'));
        rs->MoveNext();
    }
    return rows;
}

class PastCoursesTest : public kvtest::SetupTest {
protected:
    // Can be called again once a closed sheet has been destroyed; the test of the defaults does so
    // to see the school list filled anew.
    kv::frmSetup& openForm() {
        kv::frmSetup& w = openSheet(1);
        return w;
    }
    // Fills the form as a user does; an empty text leaves the field alone.
    void enter(kv::frmSetup& w, const char* code, const char* description, const char* credits,
               const char* requirement, const char* session, const char* grade) {
        // Each argument is dereferenced, so pass an empty text rather than null to skip a field.
        // The grade comes last because picking Failed sets the credits to 0 and disables their
        // box. After such an entry the box stays disabled until another grade is picked, so
        // credits cannot be typed straight away.
        if (*code)
            type(*w.tbxPastCode.editor(), q(code));
        if (*description)
            type(*w.tbxPastDescription.editor(), q(description));
        if (*credits)
            type(*w.tbxPastCredits.editor(), q(credits));
        if (*requirement)
            pickFromList(w.cbxPastRequirement, q(requirement));
        if (*session)
            pickFromList(w.cbxPastSession, q(session));
        if (*grade)
            pickFromList(w.cbxPastGrade, q(grade));
    }
};

TEST_F(PastCoursesTest, SessionListRunsFromThisSpringDownTo1990) {
    kv::frmSetup& w = openForm();
    EXPECT_EQ(w.SSTab1.Tab(), 1);
    EXPECT_FALSE(w.btnApply.isVisible());
    // Two entries for each of the 37 years from 2026 to 1990 make 74. Every spring is followed by
    // the fall of the year before, so the list starts at 2026 Spring and its last entry, index 73,
    // is 1989 Fall.
    ASSERT_EQ(w.cbxPastSession.ListCount(), (2026 - 1990 + 1) * 2);
    EXPECT_EQ(w.cbxPastSession.List(0), q("2026 Spring"));
    EXPECT_EQ(w.cbxPastSession.List(1), q("2025 Fall"));
    EXPECT_EQ(w.cbxPastSession.List(w.cbxPastSession.ListCount() - 2), q("1990 Spring"));
    EXPECT_EQ(w.cbxPastSession.List(w.cbxPastSession.ListCount() - 1), q("1989 Fall"));
    EXPECT_EQ(w.cbxPastFrom.ListCount(), 0);
    EXPECT_FALSE(w.cbxPastFrom.isEnabled());
}

TEST_F(PastCoursesTest, EntriesAreNumberedAndStoredWithTheirDefaults) {
    kv::frmSetup& w = openForm();
    // A code typed with blanks keeps none; blank instructor and code get their defaults.
    enter(w, "", "intro to biology", "3", "Core requirement", "1995 Fall", "B+");
    click(w.cmdPastAdd);
    enter(w, "cs 101", "programming", "4", "Major requirement", "1996 Spring", "Pass");
    type(*w.tbxPastInstructor.editor(), q("dr. smith"));
    tick(w.chkIsTransfer);
    // The school box is disabled on a fresh sheet and opens up only once the transfer box is
    // ticked, so the tick must come before the typing.
    ASSERT_TRUE(w.cbxPastFrom.isEnabled());
    type(w.cbxPastFrom, q("city college"));
    click(w.cmdPastAdd);
    // Failed forces 0 credits.
    enter(w, "X1", "art", "", "Free elective", "1990 Spring", "Failed");
    EXPECT_EQ(w.tbxPastCredits.Text(), q("0"));
    EXPECT_FALSE(w.tbxPastCredits.isEnabled());
    click(w.cmdPastAdd);

    // Grades are stored as ten times their points, B+ as 35, while Pass and Failed both give 0.
    // Core, major and free elective become 3, 1 and 2. A ticked transfer is -1, and a course
    // without a school holds a single blank there.
    EXPECT_EQ(finishedRows(),
              (QStringList{"1|NO CODE|Intro To Biology|Unknown|35|3|3|1995 Fall|0| ",
                           "2|CS101|Programming|Dr. Smith|0|4|1|1996 Spring|-1|City College",
                           "3|X1|Art|Unknown|0|0|2|1990 Spring|0| "}));
    // The blank in the code was refused with message 1031.
    const QString refused = q("Error: 1031\r\nCharacter is not valid for this entry.");
    EXPECT_EQ(prompts(), QStringList{refused});
    // The form is empty again; the credits box keeps its state until a grade is picked.
    EXPECT_EQ(w.tbxPastDescription.Text(), QString());
    EXPECT_EQ(w.cbxPastGrade.Text(), QString());
    EXPECT_EQ(w.cbxPastSession.ListIndex(), -1);
    EXPECT_EQ(w.chkIsTransfer.Value(), 0);
    EXPECT_FALSE(w.tbxPastCredits.isEnabled());
    pickFromList(w.cbxPastGrade, q("A"));
    EXPECT_TRUE(w.tbxPastCredits.isEnabled());

    // The school typed is listed the next time the sheet opens.
    w.cmdClose.click();
    // Closing leaves the sheet's destruction pending. It is carried out here so that openForm does
    // not meet the closed sheet again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openForm().cbxPastFrom.List(0), q("City College"));
}

// When several fields are missing, only one is named. The cases show credits giving way to the
// session and the session to the grade.
TEST_F(PastCoursesTest, MissingFieldsNameTheLastOneInTheOrder) {
    kv::frmSetup& w = openForm();
    const struct {
        const char* rule;
        const char* description;
        const char* credits;
        const char* grade;
        const char* pastedCredits; // set as a paste would, past the key filter
        const char* named;
        QWidget* focus;
    } cases[] = {
        {"description, credits and grade", "", "", "", nullptr, "Grade received", &w.cbxPastGrade},
        {"requirement and session", "Art", "3", "A", nullptr,
         "Session course has been completed in", &w.cbxPastSession},
        // Credits go into the statement as one digit; anything else is refused by name.
        {"pasted credits", "Art", "", "A", "x", "Session course has been completed in",
         &w.cbxPastSession},
    };
    // Only the two text boxes are cleared between cases, so a grade once picked stays. The case
    // without a grade therefore has to run first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        machine.boxes.clear();
        enter(w, "", c.description, c.credits, "", "", c.grade);
        if (c.pastedCredits)
            w.tbxPastCredits.setText(q(c.pastedCredits));
        click(w.cmdPastAdd);
        ASSERT_EQ(machine.boxes.size(), 1u);
        EXPECT_EQ(machine.boxes[0].prompt, q("Following required antry has been left empty:\r[") +
                                               q(c.named) + q("]\r\rEntry could not be saved."));
        EXPECT_EQ(machine.boxes[0].buttons, vb::vbCritical);
        EXPECT_EQ(machine.boxes[0].title, q("Error while save"));
        // The focus moves to the control the message names, so the user can fill it at once.
        EXPECT_TRUE(c.focus->hasFocus());
        w.tbxPastDescription.setText(QString());
        w.tbxPastCredits.setText(QString());
    }
    // A pasted non-digit with everything else given names the credits.
    machine.boxes.clear();
    enter(w, "", "Art", "", "Free elective", "1995 Fall", "A");
    // This text begins with a digit but is longer than one, so it is refused as a whole. With the
    // other required fields given, the credits are the only thing left to name.
    w.tbxPastCredits.setText(q("3\" + 1"));
    click(w.cmdPastAdd);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_TRUE(machine.boxes[0].prompt.contains(q("[Given credits]")));
    EXPECT_TRUE(w.tbxPastCredits.editor()->hasFocus());
    EXPECT_TRUE(finishedRows().isEmpty());
}

TEST_F(PastCoursesTest, FailedInsertRollsBackAndKeepsTheForm) {
    // The trigger aborts every insert into the table, so a complete and valid entry gets past the
    // form's own checks and fails only in the database.
    ASSERT_EQ(sqlite3_exec(kv::MainDb->handle(),
                           "CREATE TRIGGER full_disk BEFORE INSERT ON \"COURSE - Finished\" "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    kv::frmSetup& w = openForm();
    enter(w, "BIO1", "biology", "3", "Core requirement", "1995 Fall", "A");
    click(w.cmdPastAdd);
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt, q("Error: 1016\r\nCannot save due to an error."));
    // After a failed save the user's input must survive for another try, unlike after a successful
    // one, which empties the form.
    EXPECT_EQ(w.tbxPastCode.Text(), q("BIO1"));
    EXPECT_EQ(w.cbxPastGrade.Text(), q("A"));
    EXPECT_TRUE(finishedRows().isEmpty());
}

} // namespace
