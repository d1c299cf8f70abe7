#pragma once
// The statements on [PROJECT], where the Project and Exam tabs keep the session's projects
// ("PR") and exams ("EX"): one row per kind, course and identifier. No window is involved.
#include <QString>

namespace kv {

// One [PROJECT] row by its columns; a Null column reads as "".
struct ProjectRecord {
    QString Identifier, Topic, Importance, Course, DueDate, Remind, Notes, File, Grade, TurnedIn,
        Kind;
};

// The first row of the kind, identifier (its blanks around it left out) and course. Raises
// the engine's errors: 3021 when there is none, 91 without a data file.
ProjectRecord FindProjectRow(const QString& kind, const QString& identifier, const QString& course);

// Deletes the row of the kind ("pr" or anything else for "ex", any case), identifier (without
// the blanks around it) and course. False when none was deleted or the statement failed (the
// error then pending).
bool DeleteProjectRow(const QString& kind, const QString& identifier, const QString& course);

// Stores the row in place of the one of its kind, identifier and course, in one transaction:
// on a failure the old row stays, the error is pending and the result is false. The
// identifier is stored without the blanks around it.
bool ReplaceProjectRow(const ProjectRecord& row);

} // namespace kv
