#pragma once
// The reminder's passes over [PROJECT] in the organizer's data file: the start-up rewrite of
// pending reminder dates, the list of due items with its rich text, and the postponing of
// the items that were shown. The reminder writes only the column Remind.
#include "platform/jet/JetValue.h"

#include <QDate>
#include <QString>
#include <vector>

namespace jet {
class Database;
}

namespace reminder {

// One listed project or exam. Identifier, Course, Kind and the Remind text as read name the
// row again when it is postponed ([PROJECT] has no key column).
struct DueItem {
    jet::Value identifier;
    jet::Value course;
    jet::Value kind;
    jet::Value remind;
    QString topic;
    QString importance;
    QString dueDate;
};

// Rewrites every pending reminder date that reads as a date into the "mm dd yy" form. A
// value that does not read as a date, or whose year "yy" could not hold, stays as it is.
// Raises the engine's errors (the file cannot be opened, a row cannot be written).
void rewritePendingDates(const QString& databaseFile);

// The SQL condition that holds for a Remind of the form "mm dd yy" dated no later than day.
QString remindDueCondition(const QDate& day);

// The statement that selects them (the engine's dialect).
QString dueItemsSql(const QDate& day);

// The projects and exams whose reminder date has come by day, in the order of their due
// dates (those without one last). Rows whose Remind does not read as a date are not listed.
// Raises the engine's errors.
std::vector<DueItem> readDueItems(jet::Database& db, const QDate& day);

// The to-do list as rich text, each value shown as typed.
QString dueListRtf(const std::vector<DueItem>& items);

// "Found 1 reminder", "Found 3 reminders".
QString foundText(int count);

// Sets Remind to the day's "mm dd yy" in exactly the rows of the items, all or none of them:
// a row whose Remind has changed since it was listed keeps the new date. Raises the
// engine's errors; then no row has changed.
void postponeItems(const QString& databaseFile, const std::vector<DueItem>& items,
                   const QDate& newDate);

} // namespace reminder
