/*
 * Turns dates into two-digit month, day, year text and back. The reader walks the text once with a
 * shared position that its digit and separator steps move on, then lets QDate judge the calendar.
 * The two form converters chain that reader with a writer, and hand back the original text when
 * the reading gives an invalid date.
 */
#include "common/DateText.h"

#include <QStringView>

namespace common {

int fullYear(int twoDigitYear) {
    const int yy = twoDigitYear % 100;
    // The cut is 1970 % 100 = 70, so 69 gives 2069 and 70 gives 1970.
    return yy < FirstTwoDigitYear % 100 ? 2000 + yy : 1900 + yy;
}

namespace {

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString twoDigitText(const QDate& date, QChar separator) {
    // The century is dropped here, so 1950 is written as 50 and reads back as 2050.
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

// Read by hand rather than by a pattern: the reminder reads every listed date with it, and a
// pattern run brings the pattern engine's code and the compiled pattern into its memory.
QDate dateFromText(const QString& text) {
    const QStringView t(text);
    qsizetype at = 0;
    auto isSpace = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    // The run of digits at `at`: its value and how many digits it has.
    auto digits = [&](int* value) {
        const qsizetype from = at;
        *value = 0;
        // Stopping at five digits keeps the value within an int, yet still tells 19960 from a
        // four-digit year, so it is refused.
        while (at < t.size() && at - from < 5 && t[at] >= u'0' && t[at] <= u'9')
            *value = *value * 10 + (t[at++].unicode() - u'0');
        return at - from;
    };
    auto separator = [&] {
        // Takes exactly one character: "9/5-96" passes, but two blanks in a row leave the next
        // number without digits.
        if (at < t.size() && QStringView(u" /.-").contains(t[at])) {
            ++at;
            return true;
        }
        return false;
    };
    while (at < t.size() && isSpace(t[at]))
        ++at;
    int month = 0, day = 0, year = 0;
    const qsizetype monthDigits = digits(&month);
    if (monthDigits < 1 || monthDigits > 2 || !separator())
        return QDate();
    const qsizetype dayDigits = digits(&day);
    if (dayDigits < 1 || dayDigits > 2 || !separator())
        return QDate();
    const qsizetype yearDigits = digits(&year);
    if (yearDigits != 2 && yearDigits != 4)
        return QDate();
    while (at < t.size() && isSpace(t[at]))
        ++at;
    if (at != t.size())
        return QDate();
    return QDate(yearDigits == 2 ? fullYear(year) : year, month, day);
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
    // The range test comes first because month - 1 indexes the array.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

} // namespace common
