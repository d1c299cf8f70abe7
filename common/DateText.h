#pragma once
// Dates as the programs keep them in text: "mm dd yy" in [PROJECT], "mm/dd/yy" for semester
// dates and on date buttons. Every two-digit year the programs read goes through one window.
#include <QDate>
#include <QString>

namespace common {

// The years a two-digit year stands for: 70 to 99 are 1970 to 1999, 00 to 69 are 2000 to 2069.
inline constexpr int FirstTwoDigitYear = 1970;
inline constexpr int LastTwoDigitYear = 2069;
int fullYear(int twoDigitYear);

// "09/05/96": the date buttons and the semester dates.
QString toSlashDateText(const QDate& date);
// "09 05 96": the due and reminder dates of [PROJECT].
QString toSpacedDateText(const QDate& date);

// Month, day and year in this order, separated by "/", blanks, "-" or "." (month and day of one
// or two digits, the year of two or four). Any other text, or a day that does not exist, is an
// invalid date.
QDate dateFromText(const QString& text);

// A text that reads as a date, in the other form; any other text ("Set", "") as it stands.
QString slashFormOf(const QString& text);
QString spacedFormOf(const QString& text);

// "January" to "December" for 1 to 12, as the calendars show them; "" for any other number.
QString monthName(int month);

} // namespace common
