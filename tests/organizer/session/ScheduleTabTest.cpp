/*
 * Drives the course window as a user would, with clicks and typed keys, and checks the text in its
 * boxes, the message boxes raised and the rows that reach the data file. Helpers fill the Schedule
 * and Instructor tabs, which share the window's New, Apply and Remove buttons, so the current tab
 * decides what a button acts on. Message boxes gather in the machine object, and the answer to a
 * question has to be queued there before the click that raises it. One fixture starts without
 * stored courses; the one derived from it adds two instructors and a course before the window
 * opens.
 */
#include "organizer/core/Messages.h"
#include "tests/organizer/session/CourseRows.h"
#include "tests/organizer/session/SessionFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>

namespace {

using namespace kvtest;

const QString FailedSave = QStringLiteral("Error: 1016\r\nCannot save due to an error.");
const QString Failed = QStringLiteral("Error: 1011\r\nLast action has failed.");
const QString Overflow = QStringLiteral("Maximum value is 65500. Next key will exceed it.");
const QString CatalogConflict = QStringLiteral(
    "Error: 1021\r\nCatalog Code Conflict.\r\nSome other course in session is saved with this code.");
const QString FilloutFirst =
    QStringLiteral("You must fillout the 'General' section first or select course from list");

// One day of a course as it is typed. The day is the index into the tab's control arrays, 1 for
// Monday up to 6 for Saturday, and times are typed without a colon, so "900" becomes " 9:00".
struct Meeting {
    int day;
    const char* from;
    const char* to;
    const char* building;
    const char* kind;
};

// The row readers go to the data file and not to the window, so a test can tell what was saved
// from what is merely shown.
class ScheduleTabTest : public SessionTest {
protected:
    QStringList general() const { return generalRows(machine); }
    QStringList meetings() const { return meetingRows(machine); }
    QStringList instructors() const { return instructorRows(machine); }

    // A new instructor typed on the Instructor tab and applied.
    static void enterInstructor(kv::frmCurrent& w, const char* title, const char* first,
                                const char* last, const char* phone = "") {
        // The tab must be current before New is pressed, as the same button starts a course on the
        // Schedule tab.
        chooseTab(w.SSTab1, 1);
        click(w.cmdNew);
        choose(w.Instructor.cbxInsTitle, QString::fromLatin1(title));
        type(w.Instructor.tbxInsFirst, QString::fromLatin1(first));
        type(w.Instructor.cbxInsLast, QString::fromLatin1(last));
        type(w.Instructor.tbxInsPhone, QString::fromLatin1(phone));
        type(w.Instructor.tbxInsFrom[1], QStringLiteral("900"));
        type(w.Instructor.tbxInsTo[1], QStringLiteral("1000"));
        click(w.cmdApply);
    }

    // A new course typed on the Schedule tab, not yet applied.
    static void typeCourse(kv::frmCurrent& w, const char* description, const char* catalog,
                           const char* code, const char* credits, const char* instructor,
                           std::initializer_list<Meeting> days) {
        chooseTab(w.SSTab1, 0);
        click(w.cmdNew);
        kv::ScheduleTab& s = w.Schedule;
        type(s.cbxShdDescription, QString::fromLatin1(description));
        type(s.tbxShdInternal, QString::fromLatin1(catalog));
        type(s.tbxShdCode, QString::fromLatin1(code));
        type(s.tbxShdCredits, QString::fromLatin1(credits));
        choose(s.cbxShdInstructor, QString::fromLatin1(instructor));
        // The days come last because a day box refuses to be checked until the general fields are
        // filled.
        for (const Meeting& m : days)
            typeMeeting(w, m);
    }

    // The click toggles the day box, so the day must be unchecked on entry; otherwise the call
    // would turn it off.
    static void typeMeeting(kv::frmCurrent& w, const Meeting& m) {
        kv::ScheduleTab& s = w.Schedule;
        click(s.chkShdDay[m.day]);
        type(s.tbxShdFrom[m.day], QString::fromLatin1(m.from));
        type(s.tbxShdTo[m.day], QString::fromLatin1(m.to));
        type(s.tbxShdBuilding[m.day], QString::fromLatin1(m.building));
        choose(s.cbxShdLectureType[m.day], QString::fromLatin1(m.kind));
    }

    // Picks the entry from the list, whatever the pick then does to the box.
    static void pickEntry(forms::ComboBox& combo, const QString& entry) {
        // A missing entry gives -1. The assertion then leaves only this helper, and the calling
        // test goes on.
        const int target = combo.findText(entry);
        ASSERT_GE(target, 0);
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        // The rectangle of the entry is asked for after the popup is shown, so that the click
        // lands on the laid-out list.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(target, 0)).center());
    }

    static void removeWithConfirmation(kv::frmCurrent& w, TestMachine& machine) {
        // The answer has to be waiting before the click, because the confirmation is asked while
        // the click is being handled.
        machine.answers.push_back(vb::vbOK);
        click(w.cmdRemove);
    }
};

// A week of a student's setting up: two instructors, three courses on different days, one
// course changed, one dropped, an instructor refused while still teaching. The data file is
// read back after each step.
TEST_F(ScheduleTabTest, AWeekOfCoursesAndInstructors) {
    openFromTheMainWindow();
    ASSERT_NE(kv::CurrentForm.loaded(), nullptr);
    kv::frmCurrent& w = *kv::CurrentForm.loaded();
    w.activateWindow();
    QApplication::setActiveWindow(&w); // focus changes reach it
    kv::ScheduleTab& s = w.Schedule;
    EXPECT_EQ(w.SSTab1.Tab(), 0);
    EXPECT_FALSE(s.tbxShdCode.isEnabled());

    // The names are typed in lower case and the phone as bare digits; the checks below expect
    // "Ada", "Lovelace" and "(555) 123-4567".
    enterInstructor(w, "Dr.", "ada", "lovelace", "5551234567");
    EXPECT_EQ(w.Instructor.tbxInsPhone.Text(), QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(instructors(),
              QStringList{QStringLiteral("1|Dr.|Lovelace|Ada||(555) 123-4567|| 9:00|10:00")});
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    // A comma inside the last name makes the list entry "Smith, Jr.,John", which a split at its
    // first comma would cut to "Smith".
    enterInstructor(w, "Prof.", "John", "Smith, Jr.");
    EXPECT_EQ(instructors().size(), 2);
    EXPECT_TRUE(instructors()[1].startsWith(QStringLiteral("2|Prof.|Smith, Jr.|John|")));
    EXPECT_TRUE(machine.boxes.empty());

    typeCourse(w, "calculus I", "101", "math101", "4", "Lovelace,Ada",
               {{1, "900", "1050", "hall a", "Lecture"}, {3, "900", "1050", "hall a", "Lecture"}});
    // The hour is padded to two places, so 900 shows as " 9:00" and 1300 as "13:00".
    EXPECT_EQ(s.tbxShdFrom[1].Text(), QStringLiteral(" 9:00"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    click(w.cmdApply);
    // The fifth value is the instructor's ID: 1 is Lovelace, the first one entered.
    EXPECT_EQ(general(), QStringList{QStringLiteral("101|MATH101|4|Calculus I|1|0|1|0")});
    EXPECT_EQ(meetings(), QStringList{QStringLiteral(
                              "101 MON  9:00-10:50 Hall A Lecture WED  9:00-10:50 Hall A Lecture")});
    // A successful save turns Apply off, and the course now exists, so Remove is on.
    EXPECT_FALSE(w.cmdApply.isEnabled());
    EXPECT_TRUE(w.cmdRemove.isEnabled());

    typeCourse(w, "Physics", "202", "PHY", "3", "Smith, Jr.,John",
               {{2, "1300", "1430", "Lab 1", "Lab"}, {4, "1300", "1430", "Lab 1", "Exercise"}});
    click(w.cmdApply);
    // "Assigned, None" is a real entry of the instructor list and is stored as -1.
    typeCourse(w, "History", "303", "HIS", "2", "Assigned, None",
               {{5, "800", "930", "Room 9", "Lecture"}});
    // This choice ends up in the seventh stored value: 3 for History, against 1 for the two
    // courses where it was left alone.
    click(w.Schedule.crs_Required[3]);
    click(w.cmdApply);
    EXPECT_EQ(general(), (QStringList{QStringLiteral("101|MATH101|4|Calculus I|1|0|1|0"),
                                      QStringLiteral("202|PHY|3|Physics|2|0|1|0"),
                                      QStringLiteral("303|HIS|2|History|-1|0|3|0")}));
    EXPECT_EQ(meetings(),
              (QStringList{
                  QStringLiteral(
                      "101 MON  9:00-10:50 Hall A Lecture WED  9:00-10:50 Hall A Lecture"),
                  QStringLiteral("202 TUE 13:00-14:30 Lab 1 Lab THU 13:00-14:30 Lab 1 Exercise"),
                  QStringLiteral("303 FRI  8:00- 9:30 Room 9 Lecture")}));
    // The summary keeps the numbers of the window's load.
    EXPECT_EQ(s.lblShdSummaryClasses.Caption(), QStringLiteral("0"));

    // Physics changed: loaded with its instructor, whose last name holds a comma.
    choose(s.cbxShdDescription, QStringLiteral("Physics"));
    EXPECT_EQ(s.cbxShdInstructor.Text(), QStringLiteral("Smith, Jr.,John"));
    // Choosing the course also fills the Instructor tab, although that tab is not the current one.
    EXPECT_EQ(w.Instructor.tbxInsFirst.Text(), QStringLiteral("John"));
    // The number identifies the stored course, so it is closed to typing once the course is
    // loaded.
    EXPECT_FALSE(s.tbxShdInternal.isEnabled());
    EXPECT_EQ(s.chkShdDay[2].Value(), forms::CheckBox::vbChecked);
    EXPECT_EQ(s.tbxShdTo[4].Text(), QStringLiteral("14:30"));
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    // The box takes a single digit, so the old 3 has to go before the 4 can be typed.
    press(s.tbxShdCredits, Qt::Key_Backspace);
    type(s.tbxShdCredits, QStringLiteral("4"));
    typeMeeting(w, {6, "1000", "1200", "Lab 1", "Lab"});
    click(w.cmdApply);
    // Physics is still the second of three rows: the save replaced the course and added none.
    EXPECT_EQ(general()[1], QStringLiteral("202|PHY|4|Physics|2|0|1|0"));
    EXPECT_EQ(meetings()[1], QStringLiteral("202 TUE 13:00-14:30 Lab 1 Lab THU 13:00-14:30 Lab 1 "
                                            "Exercise SAT 10:00-12:00 Lab 1 Lab"));
    EXPECT_EQ(general().size(), 3);
    EXPECT_TRUE(machine.boxes.empty());

    // History dropped: gone from the data file and from the Project tab's courses.
    choose(s.cbxShdDescription, QStringLiteral("History"));
    EXPECT_EQ(s.cbxShdInstructor.Text(), QStringLiteral("Assigned, None"));
    removeWithConfirmation(w, machine);
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("Confirm permanent record removal."),
                                      QStringLiteral("Course has been dropped/removed.")}));
    EXPECT_EQ(general().size(), 2);
    EXPECT_EQ(meetings().size(), 2);
    // A result of -1 means that the Project tab no longer offers the course.
    EXPECT_EQ(w.Project.cbxPrjDescription.findText(QStringLiteral("History")), -1);
    EXPECT_FALSE(s.tbxShdCode.isEnabled());
    EXPECT_FALSE(w.cmdRemove.isEnabled());
    // Message boxes add up over a test, so they are cleared before the next exact list of prompts
    // is compared.
    machine.boxes.clear();

    // Smith, Jr. still teaches Physics: refused, and kept.
    chooseTab(w.SSTab1, 1);
    choose(w.Instructor.cbxInsLast, QStringLiteral("Smith, Jr."));
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    removeWithConfirmation(w, machine);
    // Three boxes in order: the confirmation, the reason with the course that stands in the way,
    // and the general failure message.
    EXPECT_EQ(prompts(),
              (QStringList{QStringLiteral("Confirm permanent record removal."),
                           QStringLiteral("Sorry, this instructor is currently assigned to:\r"
                                          "Physics\rYou must change the instructor assignment "
                                          "first."),
                           Failed}));
    EXPECT_EQ(instructors().size(), 2);
    EXPECT_EQ(general().size(), 2);
}

// Two instructors and a Biology course taught by the first, stored before the window opens.
class StoredCoursesTest : public ScheduleTabTest {
protected:
    // As a fixture member the list outlives the test body, so the trace callback can still write
    // to it if an assertion leaves the test early.
    QStringList order; // the writing statements, as they ran
    void SetUp() override {
        ScheduleTabTest::SetUp();
        // Only four columns are named. The others stay null, which a later test sees as "<null>"
        // when it reads such a row back.
        execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID],[Title],[Last],[First]) VALUES "
                               "(1,\"Dr.\",\"Curie\",\"Marie\");"));
        execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID],[Title],[Last],[First]) VALUES "
                               "(2,\"Mr.\",\"Bohr\",\"Niels\");"));
        // There is no column list, so the values must follow the table's own order. The 1 after
        // "Biology" is Curie's ID.
        execute(QStringLiteral("INSERT INTO [COURSE - General] VALUES (101,\"BIO\",3,"
                               "\"Biology\",1,\"0\",1,\"0\");"));
        execute(QStringLiteral("INSERT INTO [COURSE - Availability] ([Internal],[MONFrom],"
                               "[MONTo],[MONBuilding],[MONKind]) VALUES (101,\" 9:00\","
                               "\"10:00\",\"Hall\",\"Lecture\");"));
    }

    kv::frmCurrent& openOnSchedule() {
        // The argument is the tab to open on: 0 is Schedule and 1 is Instructor.
        kv::frmCurrent& w = open(0);
        return w;
    }

    // A new course typed up to its catalog number, which is typed last and left in its box.
    void typeCourseNumberLast(kv::frmCurrent& w, const char* description, const char* catalog) {
        kv::ScheduleTab& s = w.Schedule;
        click(w.cmdNew);
        type(s.cbxShdDescription, QString::fromLatin1(description));
        type(s.tbxShdCode, QStringLiteral("NEW"));
        type(s.tbxShdCredits, QStringLiteral("3"));
        choose(s.cbxShdInstructor, QStringLiteral("Bohr,Niels"));
        // Leaving this box runs the check for a taken number, so typing into another box after it
        // would raise the conflict before Apply is pressed.
        type(s.tbxShdInternal, QString::fromLatin1(catalog));
    }
};

TEST_F(StoredCoursesTest, CatalogNumberLimitsTestTheTextTheKeyWouldMake) {
    kv::frmCurrent& w = openOnSchedule();
    forms::TextBox& number = w.Schedule.tbxShdInternal;
    // Each case sets a text and a caret, sends one key and states the text expected afterwards.
    // With "6550" and the caret at 4, "0" makes 65500, which equals the limit and is accepted,
    // while "1" would make 65501 and is refused. A refused key leaves the text as it was.
    const struct {
        const char* before;
        int caret;
        const char* key;
        const char* after;
        bool overflow;
    } cases[] = {
        {"6550", 4, "0", "65500", false},
        {"6550", 4, "1", "6550", true},
        {"65500", 5, "0", "65500", true},
        {"12345", 5, "6", "12345", true},
        {"1000", 0, "7", "1000", true}, // 71000 at the caret, though 10007 would do
        {"1000", 0, "5", "51000", false},
        {"65500", 5, "x", "65500", false},
    };
    // The number can be typed only for a new course, so New comes first.
    click(w.cmdNew);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + std::string(" ") + c.key);
        machine.boxes.clear();
        number.setText(QString::fromLatin1(c.before));
        number.editor()->setFocus();
        // Setting the text moves the caret to its end, so the caret is placed after that.
        number.setSelStart(c.caret);
        QTest::keyClicks(number.editor(), QString::fromLatin1(c.key));
        EXPECT_EQ(number.Text(), QString::fromLatin1(c.after));
        // Three outcomes: the overflow message, the numeric message for "x", or no box at all. The
        // letter is refused for what it is, although 65500 is already at the limit.
        const QStringList expected =
            c.overflow ? QStringList{Overflow}
            : *c.key == 'x'
                ? QStringList{QStringLiteral("Error: 1022\r\nField can only hold a numeric value")}
                : QStringList{};
        EXPECT_EQ(prompts(), expected);
        if (c.overflow) {
            EXPECT_EQ(machine.boxes[0].title, QStringLiteral("Overflow..."));
        }
    }
}

TEST_F(StoredCoursesTest, ANewCourseNeedsAFreeNumberAndAName) {
    kv::frmCurrent& w = openOnSchedule();
    // Kept to show that neither of the two refused saves below changes a stored course.
    const QStringList stored = general();

    // The taken number, never leaving its box: Apply itself refuses it.
    typeCourseNumberLast(w, "Chemistry", "101");
    // Nothing has been reported yet, because the focus is still in the number box.
    EXPECT_TRUE(prompts().isEmpty());
    // The button is triggered directly and not through the mouse helper, so the focus stays in the
    // number box and only the check made by Apply can answer.
    w.cmdApply.click();
    EXPECT_EQ(prompts(), QStringList{CatalogConflict});
    EXPECT_EQ(general(), stored);
    // After a refusal Apply stays on, so the entry can be corrected and saved.
    EXPECT_TRUE(w.cmdApply.isEnabled());

    // Leaving the box tests it too, and empties it.
    machine.boxes.clear();
    // No text is typed here; the call only moves the focus away from the number box.
    type(w.Schedule.tbxShdCode, QString());
    EXPECT_EQ(prompts(), QStringList{CatalogConflict});
    EXPECT_EQ(w.Schedule.tbxShdInternal.Text(), QString());

    // A second course of the same name: projects and exams could not tell them apart.
    machine.boxes.clear();
    // The name is typed in lower case and still collides with the stored "Biology". The number 102
    // is free, so the name is the only reason to refuse.
    typeCourseNumberLast(w, "biology", "102");
    w.cmdApply.click();
    // The size is asserted first because the next check indexes the list.
    ASSERT_EQ(machine.boxes.size(), 1u);
    EXPECT_EQ(machine.boxes[0].prompt,
              QStringLiteral("Another course of this session is already named \"Biology\".\r"
                             "Projects and exams know a course by its name: give this one a name "
                             "of its own."));
    EXPECT_EQ(general(), stored);

    // With a name of its own it is stored.
    machine.boxes.clear();
    // 102 can be used again, as the refused course was never stored.
    typeCourseNumberLast(w, "Botany", "102");
    w.cmdApply.click();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(general().size(), 2);
    EXPECT_EQ(general()[1], QStringLiteral("102|NEW|3|Botany|2|0|1|0"));
}

TEST_F(StoredCoursesTest, CreditsAreOneDigitEvenWhenPasted) {
    kv::frmCurrent& w = openOnSchedule();
    choose(w.Schedule.cbxShdDescription, QStringLiteral("Biology"));
    forms::TextBox& credits = w.Schedule.tbxShdCredits;
    press(credits, Qt::Key_Backspace);
    // A typed letter is dropped without a message. The text inserted below does not come in as a
    // key press, and there the box is emptied and the message appears.
    type(credits, QStringLiteral("x"));
    EXPECT_EQ(credits.Text(), QString());
    EXPECT_TRUE(prompts().isEmpty());
    qobject_cast<QLineEdit*>(credits.editor())->insert(QStringLiteral("x")); // as pasted
    EXPECT_EQ(credits.Text(), QString());
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Error: 1022\r\nField can only hold a numeric value")});
    // Empty credits cannot be stored either; the shown course stays as it was.
    machine.boxes.clear();
    // The failed save must leave both the general row, with its 3 credits, and the meeting row in
    // place.
    click(w.cmdApply);
    EXPECT_EQ(prompts(), QStringList{FailedSave});
    EXPECT_EQ(general()[0], QStringLiteral("101|BIO|3|Biology|1|0|1|0"));
    EXPECT_EQ(meetings().size(), 1);
}

TEST_F(StoredCoursesTest, RemovingAnotherInstructorKeepsTheCoursesInstructor) {
    kv::frmCurrent& w = openOnSchedule();
    // The course is loaded first, so that its instructor is on show while the other one is
    // removed.
    choose(w.Schedule.cbxShdDescription, QStringLiteral("Biology"));
    EXPECT_EQ(w.Schedule.cbxShdInstructor.Text(), QStringLiteral("Curie,Marie"));
    EXPECT_EQ(w.Instructor.tbxInsFirst.Text(), QStringLiteral("Marie"));
    chooseTab(w.SSTab1, 1);
    choose(w.Instructor.cbxInsLast, QStringLiteral("Bohr"));
    removeWithConfirmation(w, machine);
    EXPECT_EQ(instructors().size(), 1);
    EXPECT_EQ(w.Schedule.cbxShdInstructor.Text(), QStringLiteral("Curie,Marie"));
    // The removed instructor is gone from the Schedule tab's list as well, without disturbing the
    // entry selected there.
    EXPECT_EQ(w.Schedule.cbxShdInstructor.findText(QStringLiteral("Bohr,Niels")), -1);
    EXPECT_EQ(w.Instructor.cbxInsLast.Text(), QString());

    chooseTab(w.SSTab1, 0);
    // The letter is added to the code already in the box, so BIO becomes BIOX.
    type(w.Schedule.tbxShdCode, QStringLiteral("X"));
    click(w.cmdApply);
    // The fifth value is still 1: the selection saves Curie's ID even after Bohr's entry was taken
    // out of the list.
    EXPECT_EQ(general()[0], QStringLiteral("101|BIOX|3|Biology|1|0|1|0"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Confirm permanent record removal.")});
}

TEST_F(StoredCoursesTest, AnInstructorNotFoundIsSavedAsANewOne) {
    kv::frmCurrent& w = open(1);
    // Another program took Bohr's row after the list was filled.
    execute(QStringLiteral("DELETE FROM [INSTRUCTOR] WHERE [ID]=2;"));
    pickEntry(w.Instructor.cbxInsLast, QStringLiteral("Bohr"));
    // The list still offers Bohr, but the pick finds no row, so the ID box is left empty.
    EXPECT_EQ(w.Instructor.tbxInstructorID[1].Text(), QString());
    // Nothing shown: Remove removes nothing and succeeds.
    removeWithConfirmation(w, machine);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Confirm permanent record removal.")});
    // After a removal the ID box holds -1, even though there was no row to remove.
    EXPECT_EQ(w.Instructor.tbxInstructorID[1].Text(), QStringLiteral("-1"));

    execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID],[Title],[Last],[First]) VALUES "
                           "(2,\"Mr.\",\"Bohr\",\"Niels\");"));
    // Curie is loaded while her row still exists, so the second pick has to clear an ID that was
    // really on show.
    choose(w.Instructor.cbxInsLast, QStringLiteral("Curie"));
    execute(QStringLiteral("DELETE FROM [INSTRUCTOR] WHERE [ID]=1;"));
    pickEntry(w.Instructor.cbxInsLast, QStringLiteral("Curie"));
    EXPECT_EQ(w.Instructor.tbxInstructorID[1].Text(), QString());
    choose(w.Instructor.cbxInsTitle, QStringLiteral("Ms."));
    type(w.Instructor.tbxInsFirst, QStringLiteral("Irene"));
    type(w.Instructor.cbxInsLast, QStringLiteral("Joliot"));
    machine.boxes.clear();
    click(w.cmdApply);
    EXPECT_TRUE(prompts().isEmpty());
    // The new ID is 3, one above the highest stored ID, though 1 is free again. The row saved by
    // the window holds empty text where the row inserted by hand holds nulls.
    EXPECT_EQ(instructors(), (QStringList{QStringLiteral("2|Mr.|Bohr|Niels|<null>|<null>|<null>|"
                                                         "<null>|<null>"),
                                          QStringLiteral("3|Ms.|Joliot|Irene|||||")}));
}

TEST_F(StoredCoursesTest, DayBoxesAndTimesFollowTheGeneralSection) {
    kv::frmCurrent& w = openOnSchedule();
    kv::ScheduleTab& s = w.Schedule;
    click(w.cmdNew);
    type(s.cbxShdDescription, QStringLiteral("Chemistry"));
    type(s.tbxShdInternal, QStringLiteral("303"));
    // The code is put in capitals, and the blank is refused with one message while the characters
    // around it are kept.
    type(s.tbxShdCode, QStringLiteral("che 1"));
    EXPECT_EQ(s.tbxShdCode.Text(), QStringLiteral("CHE1"));
    EXPECT_EQ(prompts(),
              QStringList{QStringLiteral("Error: 1031\r\nCharacter is not valid for this entry.")});
    machine.boxes.clear();

    // Without credits a day cannot be checked; the next click is handled as usual.
    click(s.chkShdDay[3]);
    EXPECT_EQ(prompts(), QStringList{FilloutFirst});
    EXPECT_EQ(s.chkShdDay[3].Value(), forms::CheckBox::vbUnchecked);
    // The guard must be down again after the refusal; the same box is clicked once more below and
    // has to react.
    EXPECT_FALSE(s.DayCheckGuard);
    type(s.tbxShdCredits, QStringLiteral("2"));
    choose(s.cbxShdInstructor, QStringLiteral("Bohr,Niels"));
    click(s.chkShdDay[3]);
    EXPECT_EQ(s.chkShdDay[3].Value(), forms::CheckBox::vbChecked);
    EXPECT_TRUE(s.tbxShdFrom[3].isEnabled());
    // The count is still one, so the accepted click raised no message of its own.
    EXPECT_EQ(prompts().size(), 1);

    // To before From: refused, From gets the focus.
    type(s.tbxShdTo[3], QStringLiteral("1"));
    // The refused digit does not stay in the box, so the end time can be typed from the start once
    // From is filled.
    EXPECT_EQ(s.tbxShdTo[3].Text(), QString());
    EXPECT_TRUE(s.tbxShdFrom[3].editor()->hasFocus());
    EXPECT_EQ(prompts().last(), QStringLiteral("Error: 1009\r\nYou must specify starting time first."));
    type(s.tbxShdFrom[3], QStringLiteral("930"));
    type(s.tbxShdTo[3], QStringLiteral("1045"));
    EXPECT_EQ(s.tbxShdFrom[3].Text(), QStringLiteral(" 9:30"));
    // Returning to the box turns " 9:30" back into "930", the form in which times are typed.
    s.tbxShdFrom[3].editor()->setFocus();
    EXPECT_EQ(s.tbxShdFrom[3].Text(), QStringLiteral("930"));

    // Tuesday with a start only is no meeting: stored without it, and turned off at once.
    click(s.chkShdDay[2]);
    type(s.tbxShdFrom[2], QStringLiteral("800"));
    // Friday gets a place and a kind but no times. Unlike Tuesday, which has only a start, it
    // counts as a meeting and is stored.
    click(s.chkShdDay[5]);
    type(s.tbxShdBuilding[5], QStringLiteral("lab"));
    choose(s.cbxShdLectureType[5], QStringLiteral("Lab"));
    click(w.cmdApply);
    EXPECT_EQ(s.chkShdDay[2].Value(), forms::CheckBox::vbUnchecked);
    EXPECT_EQ(s.tbxShdFrom[2].Text(), QString());
    // Wednesday has times but neither building nor kind, which leaves the extra blanks before FRI.
    EXPECT_EQ(meetings()[1], QStringLiteral("303 WED  9:30-10:45   FRI - Lab Lab"));
    EXPECT_EQ(general()[1], QStringLiteral("303|CHE1|2|Chemistry|2|0|1|0"));
    // Loaded again, the Friday with a place but no times is checked.
    choose(s.cbxShdDescription, QStringLiteral("Biology"));
    // Biology meets on Monday only. Seeing Friday unchecked here proves that the check seen after
    // the next choice comes from the stored row.
    EXPECT_EQ(s.chkShdDay[5].Value(), forms::CheckBox::vbUnchecked);
    choose(s.cbxShdDescription, QStringLiteral("Chemistry"));
    EXPECT_EQ(s.chkShdDay[5].Value(), forms::CheckBox::vbChecked);
    EXPECT_EQ(s.tbxShdBuilding[5].Text(), QStringLiteral("Lab"));
    EXPECT_EQ(s.chkShdDay[3].Value(), forms::CheckBox::vbChecked);
    EXPECT_FALSE(s.DayCheckGuard);
    // The two messages are the day refused at first and the end time without a start; the save and
    // the loads added none.
    EXPECT_EQ(prompts().size(), 2);
}

TEST_F(StoredCoursesTest, DescriptionAndNumberAreTypedOnlyForANewCourse) {
    kv::frmCurrent& w = openOnSchedule();
    kv::ScheduleTab& s = w.Schedule;
    // Without New the typed letter is refused, and the box stays empty.
    type(s.cbxShdDescription, QStringLiteral("x"));
    EXPECT_EQ(s.cbxShdDescription.Text(), QString());
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "Error: 1020\r\nPress the \"New..\" button first if new entry.")});
    machine.boxes.clear();

    click(w.cmdNew);
    const QString name35 = QStringLiteral("Introduction To Organic Chemistry I");
    // The checks below depend on this exact length, so the literal is counted first.
    ASSERT_EQ(name35.size(), 35);
    // Thirty-six characters are typed and one Backspace follows; exactly the first 35 must be
    // left.
    type(s.cbxShdDescription, name35 + QStringLiteral("X"));
    press(s.cbxShdDescription, Qt::Key_Backspace);
    EXPECT_EQ(s.cbxShdDescription.Text(), name35);

    // Empty code: 1017, the entry and Apply stay.
    type(s.tbxShdInternal, QStringLiteral("404"));
    type(s.tbxShdCredits, QStringLiteral("3"));
    type(s.tbxShdCode, QStringLiteral("CH"));
    press(s.tbxShdCode, Qt::Key_Backspace);
    press(s.tbxShdCode, Qt::Key_Backspace);
    // Emptying the code does not turn Apply off; the missing field is reported only when Apply is
    // pressed.
    EXPECT_TRUE(w.cmdApply.isEnabled());
    click(w.cmdApply);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Error: 1017\r\nOperation requires for certain "
                                                    "fields to be occupied.\r\nCannot continue.")});
    EXPECT_EQ(s.cbxShdDescription.Text(), name35);
    // Only the code is typed again, since the refused save kept the other fields.
    type(s.tbxShdCode, QStringLiteral("CHE"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    click(w.cmdApply);
    EXPECT_EQ(general().size(), 2);

    // After the save the number refuses typing, Delete included.
    machine.boxes.clear();
    type(s.tbxShdInternal, QStringLiteral("5"));
    press(s.tbxShdInternal, Qt::Key_Delete);
    EXPECT_EQ(s.tbxShdInternal.Text(), QStringLiteral("404"));
    // Two keys were refused, yet a single message is expected for both.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Error: 1019\r\nValue is Read-Only for "
                                                    "existing data.\rPress \"New\" button for new "
                                                    "entry.")});
}

TEST_F(StoredCoursesTest, TheInstructorTabFollowsTheCoursesInstructor) {
    // A second Curie, with ID 3, makes the last name ambiguous: a lookup by name alone meets
    // Marie, ID 1, first.
    execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID],[Title],[Last],[First]) VALUES "
                           "(3,\"Ms.\",\"Curie\",\"Eve\");"));
    kv::frmCurrent& w = openOnSchedule();
    kv::ScheduleTab& s = w.Schedule;
    choose(s.cbxShdDescription, QStringLiteral("Biology"));
    EXPECT_EQ(w.Instructor.tbxInsFirst.Text(), QStringLiteral("Marie"));
    // Choosing no instructor leaves the Instructor tab alone.
    choose(s.cbxShdInstructor, QStringLiteral("Assigned, None"));
    EXPECT_EQ(w.Instructor.tbxInsFirst.Text(), QStringLiteral("Marie"));
    // Any other: the first instructor of that last name is shown.
    choose(s.cbxShdInstructor, QStringLiteral("Curie,Eve"));
    EXPECT_EQ(w.Instructor.tbxInsFirst.Text(), QStringLiteral("Marie"));
    choose(s.cbxShdInstructor, QStringLiteral("Bohr,Niels"));
    EXPECT_EQ(w.Instructor.tbxInsFirst.Text(), QStringLiteral("Niels"));
    // Following the course's instructor is not an edit, so the Instructor tab is not marked as
    // changed.
    EXPECT_FALSE(w.TabDirty[1]);
    // But the course stores the one chosen.
    choose(s.cbxShdInstructor, QStringLiteral("Curie,Eve"));
    click(w.cmdApply);
    // The fifth value is 3, Eve's ID, although the Instructor tab was showing Marie for the same
    // choice.
    EXPECT_EQ(general()[0], QStringLiteral("101|BIO|3|Biology|3|0|1|0"));
    EXPECT_EQ(s.cbxShdInstructor.Text(), QStringLiteral("Curie,Eve"));

    // Saving an instructor ends with the course's instructor shown.
    chooseTab(w.SSTab1, 1);
    choose(w.Instructor.cbxInsLast, QStringLiteral("Bohr"));
    type(w.Instructor.tbxInsRoom, QStringLiteral("12"));
    click(w.cmdApply);
    // The room is read straight from the table, because the tab no longer shows Bohr after the
    // save.
    EXPECT_EQ(storedRows(machine, "SELECT Room FROM INSTRUCTOR WHERE ID = 2;"),
              QStringList{QStringLiteral("12")});
    EXPECT_EQ(w.Instructor.cbxInsLast.Text(), QStringLiteral("Curie"));
    EXPECT_EQ(s.cbxShdInstructor.Text(), QStringLiteral("Curie,Eve"));
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(StoredCoursesTest, ClosingWithChangesOnBothTabsSavesTheCourseThenTheInstructor) {
    kv::frmCurrent& w = openOnSchedule();
    choose(w.Schedule.cbxShdDescription, QStringLiteral("Biology"));
    type(w.Schedule.tbxShdCode, QStringLiteral("X"));
    chooseTab(w.SSTab1, 1);
    choose(w.Instructor.cbxInsLast, QStringLiteral("Bohr"));
    type(w.Instructor.tbxInsRoom, QStringLiteral("7"));
    // SQLite calls the function as each statement starts and passes its SQL text as the last
    // argument. A lambda that captures nothing is needed for a C callback, so the list travels as
    // the context pointer.
    sqlite3_trace_v2(
        kv::MainDb->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* order, void*, void* x) -> int {
            const QString sql = QString::fromUtf8(static_cast<const char*>(x));
            // Only the first three words of an INSERT or UPDATE are kept. Both course tables have
            // names starting with "COURSE -", so each shows up as INSERT INTO "COURSE.
            if (sql.startsWith(QLatin1String("INSERT")) || sql.startsWith(QLatin1String("UPDATE")))
                static_cast<QStringList*>(order)->push_back(sql.section(QLatin1Char(' '), 0, 2));
            return 0;
        },
        &order);
    // One queued Yes covers the changes on both tabs.
    machine.answers.push_back(vb::vbYes);
    ASSERT_TRUE(closeWindow(w));
    // An event mask of zero ends the tracing before the tables are read back.
    sqlite3_trace_v2(kv::MainDb->handle(), 0, nullptr, nullptr);
    // The course is written as two inserts, one for each of its tables, and the instructor follows
    // as an update because Bohr already has a row.
    EXPECT_EQ(order, (QStringList{QStringLiteral("INSERT INTO \"COURSE"),
                                  QStringLiteral("INSERT INTO \"COURSE"),
                                  QStringLiteral("UPDATE \"INSTRUCTOR\" SET")}));
    EXPECT_EQ(general()[0], QStringLiteral("101|BIOX|3|Biology|1|0|1|0"));
    EXPECT_EQ(storedRows(machine, "SELECT Room FROM INSTRUCTOR WHERE ID = 2;"),
              QStringList{QStringLiteral("7")});
}

} // namespace
