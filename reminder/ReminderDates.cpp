#include "reminder/ReminderDates.h"

namespace reminder {

int expandTwoDigitYear(int yy) {
    return yy < 70 ? 2000 + yy : 1900 + yy;
}

QString storedDateText(const QDate& date) {
    return QStringLiteral("%1 %2 %3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

namespace {

// Reads a run of ASCII digits at pos; its value, or -1 when the run's length is not allowed.
int digitsAt(QStringView text, qsizetype& pos, int minLength, int maxLength) {
    int value = 0;
    int length = 0;
    while (pos < text.size() && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9') &&
           length < maxLength + 1) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++length;
        ++pos;
    }
    return length >= minLength && length <= maxLength ? value : -1;
}

bool separatorAt(QStringView text, qsizetype& pos) {
    if (pos >= text.size())
        return false;
    const QChar c = text[pos++];
    return c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

} // namespace

QDate readProjectDate(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    qsizetype pos = 0;
    const int month = digitsAt(t, pos, 1, 2);
    if (month < 0 || !separatorAt(t, pos))
        return QDate();
    const int day = digitsAt(t, pos, 1, 2);
    if (day < 0 || !separatorAt(t, pos))
        return QDate();
    const qsizetype yearAt = pos;
    const int year = digitsAt(t, pos, 2, 4);
    const qsizetype yearLength = pos - yearAt;
    if (year < 0 || pos != t.size() || yearLength == 3)
        return QDate();
    return QDate(yearLength == 2 ? expandTwoDigitYear(year) : year, month, day);
}

QString listedDateText(const QDate& date) {
    // Month names as the list has always shown them, whatever the user's language.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace reminder
