/*
 * Writes dates as two-digit month, day and year text and reads them back. The two writers share
 * one formatter and differ only in the separator. The two converters parse first, then format, and
 * hand back their input when parsing fails.
 */
#include "common/DateText.h"

#include <QRegularExpression>

namespace common {

int fullYear(int twoDigitYear) {
    const int yy = twoDigitYear % 100;
    // The pivot is 1970 % 100 = 70, so 69 gives 2069 and 70 gives 1970.
    return yy < FirstTwoDigitYear % 100 ? 2000 + yy : 1900 + yy;
}

namespace {

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString twoDigitText(const QDate& date, QChar separator) {
    // The century is dropped, so only years 1970 to 2069 read back unchanged.
    return twoDigits(date.month()) + separator + twoDigits(date.day()) + separator +
           twoDigits(date.year() % 100);
}

} // namespace

QString toSlashDateText(const QDate& date) {
    return date.isValid() ? twoDigitText(date, QLatin1Char('/')) : QString();
}

QString toSpacedDateText(const QDate& date) {
    return date.isValid() ? twoDigitText(date, QLatin1Char(' ')) : QString();
}

QDate dateFromText(const QString& text) {
    // The two separators need not match: "9-5/96" reads as 5 September 1996.
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]{1,2})[ /.-]([0-9]{1,2})[ /.-]([0-9]{2}|[0-9]{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QDate();
    const QString year = m.captured(3);
    // A four-digit year skips the window: "1950" stays 1950.
    const int y = year.size() == 2 ? fullYear(year.toInt()) : year.toInt();
    // "02/30/96" fits the pattern, but QDate makes it invalid.
    return QDate(y, m.captured(1).toInt(), m.captured(2).toInt());
}

QString slashFormOf(const QString& text) {
    const QDate date = dateFromText(text);
    return date.isValid() ? toSlashDateText(date) : text;
}

QString spacedFormOf(const QString& text) {
    const QDate date = dateFromText(text);
    return date.isValid() ? toSpacedDateText(date) : text;
}

QString monthName(int month) {
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

} // namespace common
