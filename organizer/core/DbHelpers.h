#pragma once
// The shared ways into the data file: the shared recordset and SQL text, recordsets on
// MainDb, text literals for SQL, the list filler and two small tests.
#include "platform/jet/JetDatabase.h"

#include <memory>
#include <QString>
#include <QVariant>

namespace forms {
class ComboBox;
class ListBox;
} // namespace forms

namespace kv {

// Scratch shared by every procedure; neither carries anything from one to the next.
extern std::unique_ptr<jet::Recordset> SharedRecordset;
extern QString SqlText;

// MainDb itself; raises 91 when no data file is open.
jet::Database& MainDatabase();
// A recordset on MainDb: a table, a stored query or an SQL text. Failures raise.
std::unique_ptr<jet::Recordset> OpenRecords(const QString& source, int type = jet::dbOpenSnapshot);

// The value as one text literal of an SQL statement: between double quotes, every double
// quote inside doubled. A Null value raises 94.
QString Quote(const QString& value);
QString Quote(const jet::Value& value);
QString Quote(const QVariant& value);

// Clears the list and fills it from the source the selector names:
//   100 institutions, 101 "Current" and the sessions, 103 "All Semesters" and the sessions,
//   200 the sessions, 201 the course names (a: the row count, b: the credit total),
//   202 "Last,First" of the instructors, 300 their last names, 301 their departments,
//   400 the projects of course a, 401 the exams of course a (all when b is passed, else
//   those not yet taken).
// Any other selector leaves the list empty. Reports nothing: a failure, an empty source or a
// Null value ends the fill, and the items added so far stay.
void FillList(int selector, forms::ComboBox* list, QVariant* a = nullptr, QVariant* b = nullptr);
void FillList(int selector, forms::ListBox* list, QVariant* a = nullptr, QVariant* b = nullptr);

// False when a course of the session already has this catalog number; True otherwise, and
// also when the question cannot be asked.
bool IsInternalNumberFree(long number);
// True when the education file holds courses completed in SemesterDates.CurSession.
bool IsSessionCompleted();

} // namespace kv
