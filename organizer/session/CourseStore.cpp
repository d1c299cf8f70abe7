/*
 * Reads and writes the rows of courses and instructors, with statements built as text or through
 * stored queries. Course writes and WriteInstructor go through executeChanging, which turns a
 * database error into a pending error and false. StoreCourse and DropCourse handle the two course
 * tables in one transaction, since a course is a pair of rows under one Internal number.
 * Single-row lookups return an empty optional when nothing matches. Functions without a catch let
 * a vb::RuntimeError reach the caller, so callers have to know which kind they use.
 */
#include "organizer/session/CourseStore.h"

#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Val.h"

namespace kv {

namespace {

// Slot 0 is empty so that days 1 to 6 index directly. The names are also the first part of column
// names: day 1 with "From" gives MONFrom.
const char* const Days[] = {"", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

QString column(const char* day, const char* ending) {
    return QString::fromLatin1(day) + QString::fromLatin1(ending);
}

// A number as it goes into a statement: whole, never empty.
QString numberText(long long n) {
    return QString::number(n);
}

bool isOneDigit(const QString& text) {
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

// Runs an action statement; true only when a row was affected. Errors are pending.
bool executeChanging(const QString& sql) {
    // A false has two meanings: a statement that ran but changed no row leaves no new pending
    // error, a failed one does. dbFailOnError makes Jet raise an error where it would otherwise
    // skip a row it cannot change.
    try {
        jet::Database& db = MainDatabase();
        SqlText = sql;
        db.Execute(SqlText, jet::dbFailOnError);
        return db.RecordsAffected() > 0;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

// A stored query with its one parameter, opened as a snapshot; the query definition is
// closed again.
std::unique_ptr<jet::Recordset> openQuery(const char* name, const char* parameter,
                                          const jet::Value& value) {
    auto query = MainDatabase().QueryDefs(QString::fromLatin1(name));
    query->setParameter(QString::fromLatin1(parameter), value);
    auto rs = query->OpenRecordset(jet::dbOpenSnapshot);
    query->Close();
    return rs;
}

// Takes over the recordset and closes it whether or not a row was found. Just the first row is
// used, and day slot 0 of From and To stays untouched.
std::optional<InstructorRecord> instructorOf(std::unique_ptr<jet::Recordset> rs) {
    if (rs->EOF()) {
        rs->Close();
        return std::nullopt;
    }
    const auto field = [&rs](const QString& name) { return rs->Fields(name).textOrEmpty(); };
    InstructorRecord r;
    r.ID = field(QStringLiteral("ID"));
    r.Title = field(QStringLiteral("Title"));
    r.Last = field(QStringLiteral("Last"));
    r.First = field(QStringLiteral("First"));
    r.Dept = field(QStringLiteral("Dept"));
    r.Building = field(QStringLiteral("Building"));
    r.Room = field(QStringLiteral("Room"));
    r.Phone = field(QStringLiteral("Phone"));
    r.Ext = field(QStringLiteral("Ext"));
    r.Comments = field(QStringLiteral("Comments"));
    for (int d = 1; d <= 6; ++d) {
        r.From[size_t(d)] = field(column(Days[d], "From"));
        r.To[size_t(d)] = field(column(Days[d], "To"));
    }
    rs->Close();
    return r;
}

// The course's own number is excluded, so saving course 7 again under its old name is allowed,
// while the same name under another number counts as taken.
bool courseNameTaken(const QString& description, long internal) {
    SqlText = QStringLiteral("SELECT [Internal] FROM [COURSE - General] WHERE [Description]=") +
              Quote(description) + QStringLiteral(" AND [Internal]<>") + numberText(internal) +
              QLatin1Char(';');
    auto rs = OpenRecords(SqlText);
    const bool taken = !rs->EOF();
    rs->Close();
    return taken;
}

} // namespace

// Mode 20 reads text as an ID, any other mode as "Last,First". An empty result without a new
// pending error means that no instructor matched or the text had no comma; after a database error
// the error is left pending.
std::optional<InstructorRef> LookupInstructor(int mode, const QString& text) {
    QString where;
    if (mode == 20) {
        where = QStringLiteral("WHERE [ID]=") + numberText(static_cast<long long>(vb::Val(text)));
    } else {
        // Splits at the first comma and keeps spaces: "Doe,Jane" looks for the first name "Jane",
        // but "Doe, Jane" for " Jane". Without a comma no query is run.
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0)
            return std::nullopt;
        where = QStringLiteral("WHERE [Last]=") + Quote(text.left(comma)) + QLatin1Char(' ') +
                QStringLiteral("AND [First]=") + Quote(text.mid(comma + 1));
    }
    try {
        SqlText = QStringLiteral("SELECT [ID],[Last],[First] ") +
                  QStringLiteral("FROM [INSTRUCTOR] ") + where + QLatin1Char(';');
        auto rs = OpenRecords(SqlText);
        if (rs->EOF())
            return std::nullopt;
        InstructorRef found{rs->Fields(QStringLiteral("ID")).toInt(),
                            rs->Fields(QStringLiteral("Last")).textOrEmpty(),
                            rs->Fields(QStringLiteral("First")).textOrEmpty()};
        rs->Close();
        return found;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return std::nullopt;
    }
}

std::vector<InstructorRef> InstructorLines() {
    auto rs = OpenRecords(QStringLiteral(
        "SELECT [ID],[Last],[First] FROM [INSTRUCTOR] ORDER BY [Last],[First],[ID];"));
    std::vector<InstructorRef> lines;
    for (; !rs->EOF(); rs->MoveNext()) {
        const jet::Value last = rs->Fields(1);
        const jet::Value first = rs->Fields(2);
        if (last.isNull() || first.isNull())
            break; // as the list filler: a Null ends the list
        lines.push_back({rs->Fields(0).toInt(), last.toString(), first.toString()});
    }
    rs->Close();
    return lines;
}

std::optional<CourseRecord> FindCourse(const QString& description) {
    auto rs = openQuery("CRS - Retrieve General", "Desc", jet::Value(description));
    if (rs->EOF()) {
        rs->Close();
        return std::nullopt;
    }
    CourseRecord c;
    c.Internal = long(rs->Fields(QStringLiteral("Internal")).toLong());
    c.Code = rs->Fields(QStringLiteral("Code")).textOrEmpty();
    c.Credits = rs->Fields(QStringLiteral("Credits")).textOrEmpty();
    c.Description = description;
    const jet::Value instructor = rs->Fields(QStringLiteral("Instructor"));
    // A Null instructor becomes -1, while a Null requirement becomes 0 below.
    c.Instructor = instructor.isNull() ? -1 : instructor.toInt();
    const jet::Value requirement = rs->Fields(QStringLiteral("Requirement"));
    c.Requirement = requirement.isNull() ? 0 : requirement.toInt();
    rs->Close();
    return c;
}

std::optional<LoadedWeek> FindCourseMeetings(long internal) {
    auto rs = openQuery("CRS - Retrieve Availability", "IntCode",
                        jet::Value(static_cast<std::int64_t>(internal)));
    if (rs->EOF()) {
        rs->Close();
        return std::nullopt;
    }
    LoadedWeek week;
    for (int d = 1; d <= 6; ++d) {
        const jet::Value from = rs->Fields(column(Days[d], "From"));
        const jet::Value building = rs->Fields(column(Days[d], "Building"));
        MeetingDay& day = week[size_t(d)];
        day.meeting = {from.textOrEmpty(), rs->Fields(column(Days[d], "To")).textOrEmpty(),
                       building.textOrEmpty(), rs->Fields(column(Days[d], "Kind")).textOrEmpty()};
        const CourseMeeting& m = day.meeting;
        // A day with Null in both From and Building counts as free even if To or Kind holds text.
        // Otherwise one non-empty field is enough, for example a Kind alone with From stored as
        // empty text rather than Null.
        const bool bothNull = from.isNull() && building.isNull();
        const bool allEmpty =
            m.From.isEmpty() && m.To.isEmpty() && m.Building.isEmpty() && m.Kind.isEmpty();
        day.meets = !bothNull && !allEmpty;
    }
    rs->Close();
    return week;
}

bool DeleteCourseRows(CourseTable table, long internal) {
    return executeChanging(QStringLiteral("DELETE DISTINCTROW * FROM ") +
                           (table == CourseTable::Availability
                                ? QStringLiteral("[COURSE - Availability] ")
                                : QStringLiteral("[COURSE - General] ")) +
                           QStringLiteral("WHERE [Internal]=") + numberText(internal) +
                           QLatin1Char(';'));
}

// The statement names no columns, so the order of values must match the table: the number, then
// From, To, Building and Kind for each day, 1 + 6 * 4 = 25 values. A day without a meeting still
// has to supply its four.
bool InsertCourseAvailability(long internal, const WeekMeetings& week) {
    QString sql = QStringLiteral("INSERT INTO [COURSE - Availability] VALUES (") +
                  numberText(internal);
    for (int d = 1; d <= 6; ++d) {
        const CourseMeeting& m = week[size_t(d)];
        for (const QString* text : {&m.From, &m.To, &m.Building, &m.Kind})
            sql += QLatin1Char(',') + Quote(*text);
    }
    return executeChanging(sql + QStringLiteral(");"));
}

bool InsertCourseGeneral(const CourseRecord& c) {
    // The credits go in as a number: only a checked digit is ever put into the statement.
    if (!isOneDigit(c.Credits))
        return false;
    // No columns are named here either: eight values in table order, of which the sixth and eighth
    // are always the text "0".
    const QString zero = Quote(QStringLiteral("0"));
    return executeChanging(
        QStringLiteral("INSERT INTO [COURSE - General] VALUES (") + numberText(c.Internal) +
        QLatin1Char(',') + Quote(c.Code) + QLatin1Char(',') + c.Credits + QLatin1Char(',') +
        Quote(c.Description) + QLatin1Char(',') + numberText(c.Instructor) + QLatin1Char(',') +
        zero + QLatin1Char(',') + numberText(c.Requirement) + QLatin1Char(',') + zero +
        QStringLiteral(");"));
}

// Replaces a course by deleting its two rows and inserting new ones. The number and name checks
// come before the transaction, so a refusal changes nothing. Each return between the start of the
// transaction and commit() leaves the work uncommitted, so the deletes never count without the
// inserts.
CourseSave StoreCourse(const CourseRecord& course, const WeekMeetings& week, bool newEntry) {
    try {
        jet::Database& db = MainDatabase();
        if (newEntry && !IsInternalNumberFree(course.Internal))
            return CourseSave::NumberTaken;
        // Projects and exams refer to a course by its name: two of one name would share them.
        if (courseNameTaken(course.Description, course.Internal))
            return CourseSave::NameTaken;
        jet::Transaction transaction(db);
        // Both deletes run before either result is tested. A new entry normally has nothing to
        // delete, so the results matter just for an existing course, where both rows must have
        // been there.
        const bool hadTimes = DeleteCourseRows(CourseTable::Availability, course.Internal);
        const bool hadGeneral = DeleteCourseRows(CourseTable::General, course.Internal);
        if (!newEntry && !(hadTimes && hadGeneral))
            return CourseSave::Failed; // the shown course is gone: nothing to replace
        if (!InsertCourseAvailability(course.Internal, week) || !InsertCourseGeneral(course))
            return CourseSave::Failed;
        transaction.commit();
        return CourseSave::Saved;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return CourseSave::Failed;
    }
}

// Both rows must go: if one table had none, the result is false and the other delete is not
// committed. That case leaves no new pending error, unlike a database error.
bool DropCourse(long internal) {
    try {
        jet::Transaction transaction(MainDatabase());
        const bool times = DeleteCourseRows(CourseTable::Availability, internal);
        const bool general = DeleteCourseRows(CourseTable::General, internal);
        if (!times || !general)
            return false;
        transaction.commit();
        return true;
    } catch (const vb::RuntimeError& e) {
        vb::setPendingError(e);
        return false;
    }
}

std::optional<InstructorRecord> FindInstructor(const QString& lastName) {
    return instructorOf(openQuery("OH - Retrieve Data", "LastName", jet::Value(lastName.trimmed())));
}

std::optional<InstructorRecord> FindInstructorById(long id) {
    return instructorOf(
        openQuery("OH - Retrieve Data by ID", "thisID", jet::Value(static_cast<std::int64_t>(id))));
}

// A highest ID of 41 gives "42". An empty table, where the maximum is Null, gives "1", and so does
// a read that raises an error.
QString NextInstructorID() {
    try {
        auto rs = OpenRecords(QStringLiteral("OH - Get Last ID"));
        const jet::Value max = rs->EOF() ? jet::Value() : rs->Fields(QStringLiteral("MaxID"));
        rs->Close();
        if (!max.isNull())
            return numberText(max.toLong() + 1);
    } catch (const vb::RuntimeError&) {
    }
    return QStringLiteral("1");
}

// A blank ID or "-1" adds a row under a new number; any other ID updates that row, and the result
// is false when no row has it.
bool WriteInstructor(const InstructorRecord& r) {
    const QString id = r.ID.trimmed();
    const bool isNew = id.isEmpty() || id == QLatin1String("-1");
    // The order serves both branches: it must match the table's columns for the INSERT, which
    // names none, and the names array below for the UPDATE, which pairs the two by position.
    const QString* general[] = {&r.Title, &r.Last,  &r.First, &r.Dept,    &r.Building,
                                &r.Room,  &r.Phone, &r.Ext,   &r.Comments};
    QString sql;
    if (isNew) {
        sql = QStringLiteral("INSERT INTO [INSTRUCTOR] VALUES (") + NextInstructorID();
        for (const QString* text : general)
            sql += QLatin1Char(',') + Quote(*text);
        for (int d = 1; d <= 6; ++d)
            sql += QLatin1Char(',') + Quote(r.From[size_t(d)]) + QLatin1Char(',') +
                   Quote(r.To[size_t(d)]);
        sql += QStringLiteral(");");
    } else {
        static const char* const names[] = {"Title", "Last", "First",   "Dept",    "Building",
                                            "Room",  "Phone", "Ext", "Comments"};
        sql = QStringLiteral("UPDATE DISTINCTROW [INSTRUCTOR] SET ");
        for (size_t i = 0; i < std::size(names); ++i)
            sql += (i ? QStringLiteral(",[") : QStringLiteral("[")) +
                   QString::fromLatin1(names[i]) + QStringLiteral("]=") + Quote(*general[i]);
        for (int d = 1; d <= 6; ++d)
            sql += QStringLiteral(",[") + column(Days[d], "From") + QStringLiteral("]=") +
                   Quote(r.From[size_t(d)]) + QStringLiteral(",[") + column(Days[d], "To") +
                   QStringLiteral("]=") + Quote(r.To[size_t(d)]);
        // Val takes the leading number of the text, so a number enters the statement whatever the
        // ID field holds.
        sql += QStringLiteral(" WHERE [ID]=") + numberText(static_cast<long long>(vb::Val(id))) +
               QLatin1Char(';');
    }
    return executeChanging(sql);
}

// An empty optional means that no course has this instructor; a course whose description is Null
// still counts and gives an empty text. With several courses the first row is returned.
std::optional<QString> CourseOfInstructor(long id) {
    SqlText = QStringLiteral("SELECT DISTINCTROW [Description] ") +
              QStringLiteral("FROM [COURSE - General] ") + QStringLiteral("WHERE [Instructor] =") +
              numberText(id) + QLatin1Char(';');
    auto rs = OpenRecords(SqlText);
    std::optional<QString> course;
    if (!rs->EOF())
        course = rs->Fields(0).textOrEmpty();
    rs->Close();
    return course;
}

// Unlike DeleteCourseRows this has no catch, so a database error reaches the caller; false means
// that no row had the ID.
bool DeleteInstructorRow(long id) {
    jet::Database& db = MainDatabase();
    SqlText = QStringLiteral("DELETE DISTINCTROW * ") + QStringLiteral("FROM [INSTRUCTOR] ") +
              QStringLiteral("WHERE [ID]=") + numberText(id) + QLatin1Char(';');
    db.Execute(SqlText, jet::dbFailOnError);
    return db.RecordsAffected() > 0;
}

} // namespace kv
