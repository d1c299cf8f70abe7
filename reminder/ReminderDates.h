#pragma once
// The dates of [PROJECT] as the reminder reads and writes them: "mm dd yy" in the table,
// "mmm dd yyyy" in the to-do list.
#include <QDate>
#include <QString>

namespace reminder {

// The century of a two-digit year: 70 to 99 are 1970 to 1999, 00 to 69 are 2000 to 2069.
// Every two-digit year the programs read goes through here.
int expandTwoDigitYear(int yy);
// The years a "mm dd yy" text can stand for.
inline constexpr int FirstTwoDigitYear = 1970;
inline constexpr int LastTwoDigitYear = 2069;

// The stored form: two-digit month, day and year separated by single blanks.
QString storedDateText(const QDate& date);
// A date as typed or stored: month, day and year in this order separated by blanks, "/",
// "-" or "." (month and day of one or two digits, the year of two or four). Any other text,
// or a day that does not exist, gives an invalid date.
QDate readProjectDate(const QString& text);
// The form of the to-do list: "Jan 05 2026".
QString listedDateText(const QDate& date);

} // namespace reminder
