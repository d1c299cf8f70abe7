#pragma once
// The statements on the session's courses ([COURSE - General] and [COURSE - Availability],
// one row each per course, keyed by its catalog number) and on the instructors
// ([INSTRUCTOR]). No window is involved: the Schedule and Instructor tabs hand the values
// over and show what comes back.
#include <array>
#include <optional>
#include <QString>
#include <vector>

namespace kv {

// An instructor as the course lists name it: "Last,First" (First keeps its leading blank).
struct InstructorRef {
    int ID = -1;
    QString Last;
    QString First;
    QString lineText() const { return Last + QLatin1Char(',') + First; }
};

// Mode 20: by ID (the text holds the number); mode 10: by the list text, cut at its first
// comma. None when no row matches, a mode-10 text holds no comma, or the lookup fails.
std::optional<InstructorRef> LookupInstructor(int mode, const QString& text);

// Every instructor as the Schedule tab's list shows them, ordered by last and first name.
// Raises the engine's errors.
std::vector<InstructorRef> InstructorLines();

// One weekday's meeting; all four texts empty is a day without meeting.
struct CourseMeeting {
    QString From, To, Building, Kind;
};
// Indices 1 to 6: Monday to Saturday; 0 is unused.
using WeekMeetings = std::array<CourseMeeting, 7>;
// A day as loaded: its texts and whether the course meets then.
struct MeetingDay {
    CourseMeeting meeting;
    bool meets = false;
};
using LoadedWeek = std::array<MeetingDay, 7>;

struct CourseRecord {
    long Internal = 0;   // the catalog number
    QString Code;
    QString Credits;     // one digit
    QString Description; // the name projects and exams refer to
    int Instructor = -1; // -1: none
    int Requirement = 2; // 1 major, 2 free elective, 3 core
};

// The course of that description ("CRS - Retrieve General"); none when there is none.
// Raises the engine's errors.
std::optional<CourseRecord> FindCourse(const QString& description);
// The course's weekly times ("CRS - Retrieve Availability"); none without its row. Raises.
std::optional<LoadedWeek> FindCourseMeetings(long internal);

enum class CourseTable { Availability, General };
// Each true only when a row was affected; false on any error (then pending).
bool DeleteCourseRows(CourseTable table, long internal);
bool InsertCourseAvailability(long internal, const WeekMeetings& week);
bool InsertCourseGeneral(const CourseRecord& course);

enum class CourseSave {
    Saved,
    NumberTaken, // a new course's catalog number is another course's
    NameTaken,   // another course of the session has the description
    Failed       // nothing stored; the engine's error, if any, pending
};
// Stores the course with its times in place of its rows, in one transaction: both rows or
// neither. A shown course (newEntry false) must still have both rows; a new one may have
// none, and its number must be free.
CourseSave StoreCourse(const CourseRecord& course, const WeekMeetings& week, bool newEntry);
// Deletes both rows of the course in one transaction; false, and nothing deleted, unless
// both were there.
bool DropCourse(long internal);

// One [INSTRUCTOR] row as the Instructor tab shows it; office hours 1..6, Monday..Saturday.
struct InstructorRecord {
    QString ID; // "-1" or empty: not stored yet
    QString Title, Last, First, Dept, Building, Room, Phone, Ext, Comments;
    std::array<QString, 7> From, To;
};

// The first instructor "OH - Retrieve Data" returns for the last name (trimmed), or the one
// of the ID ("OH - Retrieve Data by ID"); none when there is none. Raise the engine's errors.
std::optional<InstructorRecord> FindInstructor(const QString& lastName);
std::optional<InstructorRecord> FindInstructorById(long id);
// The ID for a new row: the highest plus one, "1" for the first.
QString NextInstructorID();
// Updates the row of the record's ID, or inserts a new one when the ID is "-1" or empty.
// False when no row was affected or on an error (then pending).
bool WriteInstructor(const InstructorRecord& instructor);
// The description of the first course taught by the instructor; none when none is. Raises.
std::optional<QString> CourseOfInstructor(long id);
// True only when a row was deleted. Raises.
bool DeleteInstructorRow(long id);

} // namespace kv
