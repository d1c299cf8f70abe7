#include "organizer/core/Messages.h"
#include "tests/organizer/session/CourseRows.h"
#include "tests/organizer/session/SessionFixture.h"

#include <QApplication>
#include <QClipboard>

namespace {

using namespace kvtest;

const QString FailedSave = QStringLiteral("Error: 1016\r\nCannot save due to an error.");
const QString Failed = QStringLiteral("Error: 1011\r\nLast action has failed.");
const QString Overflow = QStringLiteral("Maximum value is 65500. Next key will exceed it.");
const QString CatalogConflict = QStringLiteral(
    "Error: 1021\r\nCatalog Code Conflict.\rSome other course in session is saved with this code.");
const QString FilloutFirst =
    QStringLiteral("You must fillout the 'General' section first or select course from list");

struct Meeting {
    int day;
    const char* from;
    const char* to;
    const char* building;
    const char* kind;
};

class ScheduleTabTest : public SessionTest {
protected:
    QStringList general() const { return generalRows(machine); }
    QStringList meetings() const { return meetingRows(machine); }
    QStringList instructors() const { return instructorRows(machine); }

    // A new instructor typed on the Instructor tab and applied.
    static void enterInstructor(kv::frmCurrent& w, const char* title, const char* first,
                                const char* last, const char* phone = "") {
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
        for (const Meeting& m : days)
            typeMeeting(w, m);
    }

    static void typeMeeting(kv::frmCurrent& w, const Meeting& m) {
        kv::ScheduleTab& s = w.Schedule;
        click(s.chkShdDay[m.day]);
        type(s.tbxShdFrom[m.day], QString::fromLatin1(m.from));
        type(s.tbxShdTo[m.day], QString::fromLatin1(m.to));
        type(s.tbxShdBuilding[m.day], QString::fromLatin1(m.building));
        choose(s.cbxShdLectureType[m.day], QString::fromLatin1(m.kind));
    }

    static void removeWithConfirmation(kv::frmCurrent& w, TestMachine& machine) {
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

    enterInstructor(w, "Dr.", "ada", "lovelace", "5551234567");
    EXPECT_EQ(w.Instructor.tbxInsPhone.Text(), QStringLiteral("(555) 123-4567"));
    EXPECT_EQ(instructors(),
              QStringList{QStringLiteral("1|Dr.|Lovelace|Ada||(555) 123-4567|| 9:00|10:00")});
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    enterInstructor(w, "Prof.", "John", "Smith, Jr.");
    EXPECT_EQ(instructors().size(), 2);
    EXPECT_TRUE(instructors()[1].startsWith(QStringLiteral("2|Prof.|Smith, Jr.|John|")));
    EXPECT_TRUE(machine.boxes.empty());

    typeCourse(w, "calculus I", "101", "math101", "4", "Lovelace,Ada",
               {{1, "900", "1050", "hall a", "Lecture"}, {3, "900", "1050", "hall a", "Lecture"}});
    EXPECT_EQ(s.tbxShdFrom[1].Text(), QStringLiteral(" 9:00"));
    EXPECT_TRUE(w.cmdApply.isEnabled());
    click(w.cmdApply);
    EXPECT_EQ(general(), QStringList{QStringLiteral("101|MATH101|4|Calculus I|1|0|1|0")});
    EXPECT_EQ(meetings(), QStringList{QStringLiteral(
                              "101 MON  9:00-10:50 Hall A Lecture WED  9:00-10:50 Hall A Lecture")});
    EXPECT_FALSE(w.cmdApply.isEnabled());
    EXPECT_TRUE(w.cmdRemove.isEnabled());

    typeCourse(w, "Physics", "202", "PHY", "3", "Smith, Jr.,John",
               {{2, "1300", "1430", "Lab 1", "Lab"}, {4, "1300", "1430", "Lab 1", "Exercise"}});
    click(w.cmdApply);
    typeCourse(w, "History", "303", "HIS", "2", "Assigned, None",
               {{5, "800", "930", "Room 9", "Lecture"}});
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
    EXPECT_EQ(w.Instructor.tbxInsFirst.Text(), QStringLiteral("John"));
    EXPECT_FALSE(s.tbxShdInternal.isEnabled());
    EXPECT_EQ(s.chkShdDay[2].Value(), forms::CheckBox::vbChecked);
    EXPECT_EQ(s.tbxShdTo[4].Text(), QStringLiteral("14:30"));
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    press(s.tbxShdCredits, Qt::Key_Backspace);
    type(s.tbxShdCredits, QStringLiteral("4"));
    typeMeeting(w, {6, "1000", "1200", "Lab 1", "Lab"});
    click(w.cmdApply);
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
    EXPECT_EQ(w.Project.cbxPrjDescription.findText(QStringLiteral("History")), -1);
    EXPECT_FALSE(s.tbxShdCode.isEnabled());
    EXPECT_FALSE(w.cmdRemove.isEnabled());
    machine.boxes.clear();

    // Smith, Jr. still teaches Physics: refused, and kept.
    chooseTab(w.SSTab1, 1);
    choose(w.Instructor.cbxInsLast, QStringLiteral("Smith, Jr."));
    EXPECT_TRUE(w.cmdRemove.isEnabled());
    removeWithConfirmation(w, machine);
    EXPECT_EQ(prompts(),
              (QStringList{QStringLiteral("Confirm permanent record removal."),
                           QStringLiteral("Sorry, this instructor is currently assigned to:\r"
                                          "Physics\rYou must change the instructor assignment "
                                          "first."),
                           Failed}));
    EXPECT_EQ(instructors().size(), 2);
    EXPECT_EQ(general().size(), 2);
}

} // namespace
