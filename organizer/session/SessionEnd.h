#pragma once
// The end of a session in the data file: the session's courses with their instructors moved
// into the education file in one transaction, and the projects and exams written to the dump
// file in the program folder before they are removed.
#include <QString>

namespace kv {

// "Fall 1996" as "1996 Fall": the part after the first blank, a blank, the part before it.
QString YearFirstSession(const QString& session);

// Moves every course of [COURSE - General] into [COURSE - Finished] (grade 0, completed in
// the year-first session) and empties the current course tables, all or nothing. False, with
// nothing changed, when there is no course, an instructor is missing or a statement fails.
bool ArchiveSessionCourses(const QString& session);

// "prj" + the first four characters of the session + its last one + ".txt".
QString DumpFileName(const QString& session);

// Writes every [PROJECT] row to the dump file of the session in the program folder and, once
// the file is written and closed, empties the table. Says how it went in a box.
void DumpProjectData(const QString& session);

} // namespace kv
