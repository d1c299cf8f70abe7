/*
 * Saves, finds and deletes courses and instructors through the store functions in kv, then
 * compares the results with the rows the data file holds. Course rows are checked through
 * general() and meetings(), which read on a separate connection, so a change still waiting in an
 * open transaction would not show. The course tests start by storing course 101 and go on to
 * replace, refuse, break or drop it. A course takes one row in each of two tables, and several
 * tests check that both change together or not at all.
 */
#include "organizer/session/CourseStore.h"
#include "tests/organizer/session/CourseRows.h"
#include "tests/organizer/session/SessionFixture.h"

namespace {

using namespace kvtest;

class CourseStoreTest : public SessionTest {
protected:
    // The defaults give a course that passes the store's checks: one digit of credits, instructor
    // -1 for none, and a requirement of 1. Number 101 gets the code C101.
    static kv::CourseRecord course(long internal, const char* description, int instructor = -1) {
        return {internal, QStringLiteral("C%1").arg(internal), QStringLiteral("3"),
                QString::fromLatin1(description), instructor, 1};
    }
    // The week is indexed by day, with Monday at 1 and Friday at 5. The quotation marks in the
    // building show whether text survives being written into SQL.
    static kv::WeekMeetings mondayLecture() {
        kv::WeekMeetings week;
        week[1] = {QStringLiteral(" 9:00"), QStringLiteral("10:30"), QStringLiteral("Hall \"A\""),
                   QStringLiteral("Lecture")};
        return week;
    }
    QStringList general() const { return generalRows(machine); }
    QStringList meetings() const { return meetingRows(machine); }
};

TEST_F(CourseStoreTest, ACourseIsStoredWithItsTimesAndReplacedWhole) {
    using kv::CourseSave;
    // The last argument tells a new entry (true) from the course already shown (false), which
    // decides whether a stored number is a conflict or the row to replace.
    EXPECT_EQ(kv::StoreCourse(course(101, "Biology"), mondayLecture(), true), CourseSave::Saved);
    EXPECT_EQ(general(), QStringList{QStringLiteral("101|C101|3|Biology|-1|0|1|0")});
    // The two blanks after MON are the separator and the leading blank of " 9:00".
    EXPECT_EQ(meetings(), QStringList{QStringLiteral("101 MON  9:00-10:30 Hall \"A\" Lecture")});

    // Saved again as the shown course: both rows replaced, the number kept.
    kv::CourseRecord changed = course(101, "Biology");
    changed.Credits = QStringLiteral("4");
    changed.Requirement = 3;
    kv::WeekMeetings friday;
    // Only Friday is filled, so Monday has to vanish from the stored row. With both times empty
    // the line reads "FRI - Lab 2 Lab".
    friday[5] = {QString(), QString(), QStringLiteral("Lab 2"), QStringLiteral("Lab")};
    EXPECT_EQ(kv::StoreCourse(changed, friday, false), CourseSave::Saved);
    EXPECT_EQ(general(), QStringList{QStringLiteral("101|C101|4|Biology|-1|0|3|0")});
    EXPECT_EQ(meetings(), QStringList{QStringLiteral("101 FRI - Lab 2 Lab")});

    // A day with a location but no times still meets; the others do not.
    const auto loaded = kv::FindCourseMeetings(101);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE((*loaded)[5].meets);
    EXPECT_EQ((*loaded)[5].meeting.Building, QStringLiteral("Lab 2"));
    EXPECT_FALSE((*loaded)[1].meets);
    // Names are matched without regard to case: "biology" finds "Biology".
    const auto found = kv::FindCourse(QStringLiteral("biology"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Internal, 101);
    EXPECT_EQ(found->Credits, QStringLiteral("4"));
    EXPECT_EQ(found->Requirement, 3);
    EXPECT_FALSE(kv::FindCourse(QStringLiteral("Botany")).has_value());
    EXPECT_FALSE(kv::FindCourseMeetings(999).has_value());
}

TEST_F(CourseStoreTest, RefusedSavesStoreNothing) {
    using kv::CourseSave;
    ASSERT_EQ(kv::StoreCourse(course(101, "Biology"), mondayLecture(), true), CourseSave::Saved);
    const QStringList before = general();
    kv::CourseRecord noCredits = course(303, "Chemistry");
    noCredits.Credits = QString();
    kv::CourseRecord letter = course(303, "Chemistry");
    letter.Credits = QStringLiteral("x");
    kv::CourseRecord twoDigits = course(303, "Chemistry");
    // This value begins with a digit, so a check of the first character alone would accept it.
    twoDigits.Credits = QStringLiteral("1);DROP TABLE x;--");
    // Number and name are tested apart: 101 is taken though "Chemistry" is free, and 202 is free
    // though "biology" matches a stored name in other case. With newEntry false, 202 has no rows
    // to replace and fails.
    const struct {
        const char* name;
        kv::CourseRecord course;
        bool newEntry;
        CourseSave result;
    } cases[] = {
        {"a new course with a stored number", course(101, "Chemistry"), true,
         CourseSave::NumberTaken},
        {"a second course of the same name", course(202, "biology"), true, CourseSave::NameTaken},
        {"a shown course whose rows are gone", course(202, "Physics"), false, CourseSave::Failed},
        {"empty credits", noCredits, true, CourseSave::Failed},
        {"credits that are no digit", letter, true, CourseSave::Failed},
        {"credits that are more than a digit", twoDigits, true, CourseSave::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::StoreCourse(c.course, mondayLecture(), c.newEntry), c.result);
        EXPECT_EQ(general(), before);
        // One meeting row means that a refused course left nothing in the second table either.
        EXPECT_EQ(meetings().size(), 1);
    }
}

TEST_F(CourseStoreTest, AFailedInsertLeavesTheStoredCourseWhole) {
    ASSERT_EQ(kv::StoreCourse(course(101, "Biology"), mondayLecture(), true),
              kv::CourseSave::Saved);
    // The trigger makes any insert into the general table abort. It is created after the first
    // save, which needs that insert to work.
    ASSERT_EQ(sqlite3_exec(kv::MainDb->handle(),
                           "CREATE TRIGGER full_disk BEFORE INSERT ON \"COURSE - General\" "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    kv::CourseRecord changed = course(101, "Biology");
    changed.Code = QStringLiteral("NEW");
    // The empty week matters: had the meeting row been replaced before the failure and not
    // restored, Monday would be missing below.
    EXPECT_EQ(kv::StoreCourse(changed, {}, false), kv::CourseSave::Failed);
    EXPECT_EQ(general(), QStringList{QStringLiteral("101|C101|3|Biology|-1|0|1|0")});
    EXPECT_EQ(meetings(), QStringList{QStringLiteral("101 MON  9:00-10:30 Hall \"A\" Lecture")});
}

TEST_F(CourseStoreTest, DroppingDeletesBothRowsOrNothing) {
    ASSERT_EQ(kv::StoreCourse(course(101, "Biology"), mondayLecture(), true),
              kv::CourseSave::Saved);
    // With only the general row left, the drop cannot delete from both tables, so it must report
    // false and keep that row.
    execute(QStringLiteral("DELETE FROM [COURSE - Availability];"));
    EXPECT_FALSE(kv::DropCourse(101));
    EXPECT_EQ(general().size(), 1);
    // A row holding nothing but the number is enough for the drop to succeed.
    execute(QStringLiteral("INSERT INTO [COURSE - Availability] ([Internal]) VALUES (101);"));
    EXPECT_TRUE(kv::DropCourse(101));
    EXPECT_TRUE(general().isEmpty());
    EXPECT_TRUE(meetings().isEmpty());
}

TEST_F(CourseStoreTest, InstructorsAreNumberedFoundAndRefusedWhileTeaching) {
    EXPECT_EQ(kv::NextInstructorID(), QStringLiteral("1"));
    kv::InstructorRecord smith;
    smith.ID = QString(); // nothing shown yet counts as a new instructor
    smith.Title = QStringLiteral("Dr.");
    smith.Last = QStringLiteral("Smith, Jr.");
    smith.First = QStringLiteral("John");
    smith.From[1] = QStringLiteral(" 9:00");
    smith.To[1] = QStringLiteral("10:00");
    ASSERT_TRUE(kv::WriteInstructor(smith));
    kv::InstructorRecord other = smith;
    // An ID of "-1" also asks for a new row, as the empty ID did, so Jane gets number 2 after
    // John's 1.
    other.ID = QStringLiteral("-1");
    other.First = QStringLiteral("Jane");
    ASSERT_TRUE(kv::WriteInstructor(other));
    EXPECT_EQ(instructorRows(machine),
              (QStringList{QStringLiteral("1|Dr.|Smith, Jr.|John|||| 9:00|10:00"),
                           QStringLiteral("2|Dr.|Smith, Jr.|Jane|||| 9:00|10:00")}));

    // The first of a last name is the one found.
    const auto first = kv::FindInstructor(QStringLiteral(" Smith, Jr. "));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->ID, QStringLiteral("1"));
    // A stored ID turns the same call into an update of that row.
    other.ID = QStringLiteral("2");
    other.Dept = QStringLiteral("Math \"Pure\"");
    ASSERT_TRUE(kv::WriteInstructor(other));
    EXPECT_EQ(kv::FindInstructorById(2)->Dept, QStringLiteral("Math \"Pure\""));
    // An ID without a row is refused and not inserted under that number.
    other.ID = QStringLiteral("7"); // a vanished row
    EXPECT_FALSE(kv::WriteInstructor(other));

    // The list text cut at its first comma misses a last name with a comma; the ID does not.
    EXPECT_FALSE(kv::LookupInstructor(10, QStringLiteral("Smith, Jr.,John")).has_value());
    // The first argument selects how the text is read: 10 takes it as a list line, 20 as an ID.
    EXPECT_EQ(kv::LookupInstructor(20, QStringLiteral("2"))->First, QStringLiteral("Jane"));
    EXPECT_EQ(kv::LookupInstructor(10, QStringLiteral("Assigned, None"))->ID, -1);
    EXPECT_FALSE(kv::LookupInstructor(10, QStringLiteral("NoComma")).has_value());
    const std::vector<kv::InstructorRef> lines = kv::InstructorLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].lineText(), QStringLiteral("Assigned, None"));
    // The lines follow the names, not the IDs: Jane with ID 2 comes before John with ID 1.
    EXPECT_EQ(lines[1].lineText(), QStringLiteral("Smith, Jr.,Jane"));
    EXPECT_EQ(lines[1].ID, 2);

    ASSERT_EQ(kv::StoreCourse(course(101, "Biology", 2), {}, true), kv::CourseSave::Saved);
    EXPECT_EQ(kv::CourseOfInstructor(2), QStringLiteral("Biology"));
    EXPECT_FALSE(kv::CourseOfInstructor(1).has_value());
    EXPECT_TRUE(kv::DeleteInstructorRow(1));
    EXPECT_FALSE(kv::DeleteInstructorRow(1));
    // The next number follows the highest one left, 2, so the freed number 1 is not given out
    // again.
    EXPECT_EQ(kv::NextInstructorID(), QStringLiteral("3"));
}

} // namespace
