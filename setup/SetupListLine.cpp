#include "setup/SetupListLine.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Val.h"
#include "setup/SetupPathText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvsetup {

namespace {

// The language's conversion of a number to an Integer: rounded half to even; nothing when it
// does not fit.
std::optional<int> toInteger(double value) {
    // NaN has to go first: both range comparisons below are false for it, and converting it to int
    // is undefined.
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and does not.
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return int(r);
}

// A number too large even for the conversion does not fit either.
std::optional<double> numberOf(QStringView text) {
    try {
        return vb::Val(text);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<int> integerOf(QStringView text) {
    const std::optional<double> value = numberOf(text);
    return value ? toInteger(*value) : std::nullopt;
}

// Where `c` next stands in the text from `from`, -1 when nowhere. The fields of a line are
// short: a plain look at each character costs less than the library's general search.
qsizetype charAt(QStringView text, char16_t c, qsizetype from = 0) {
    const char16_t* chars = text.utf16();
    for (qsizetype i = std::max<qsizetype>(from, 0); i < text.size(); ++i)
        if (chars[i] == c)
            return i;
    return -1;
}

// 99 becomes 1999 and 5 becomes 1905, while 100 and above stand as given.
int fullListYear(int year) {
    return year < 100 ? year + 1900 : year;
}

// The text up to the next comma from position; false when there is none. The position then
// stands after that comma.
bool fieldToComma(QStringView line, qsizetype& position, QStringView& field) {
    const qsizetype comma = charAt(line, u',', position);
    if (comma < 0)
        return false;
    field = line.sliced(position, comma - position);
    position = comma + 1;
    return true;
}

bool fieldToComma(const QString& line, qsizetype& position, QString& field) {
    QStringView view;
    if (!fieldToComma(QStringView(line), position, view))
        return false;
    field = view.toString();
    return true;
}

bool isValBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// One pass over "m/d/y": whether it is a list date (three parts of one to four digits, a
// valid day), and its numbers. White space may follow each part's digits; before them only the
// blanks the numeric conversion skips, so the date the test accepts is the one the conversion
// reads.
bool scanListDate(QStringView text, int read[3]) {
    qsizetype start = 0;
    for (int i = 0; i < 3; ++i) {
        qsizetype end = i < 2 ? charAt(text, u'/', start) : text.size();
        if (end < 0 || (i == 2 && charAt(text, u'/', start) >= 0))
            return false;
        const QStringView part = text.sliced(start, end - start);
        const QStringView digits = part.trimmed();
        if (digits.isEmpty() || digits.size() > 4)
            return false;
        for (const QChar c : part.first(digits.data() - part.data()))
            if (!isValBlank(c))
                return false;
        int value = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        read[i] = value;
        start = end + 1;
    }
    return QDate(fullListYear(read[2]), read[0], read[1]).isValid();
}

// The date-serial rule: months and days beyond their range carry into the next unit.
QDateTime listDateSerial(int month, int day, int year) {
    const int y = fullListYear(year);
    if (y < 100 || y > 9999)
        vb::raise(vb::errInvalidProcedureCall);
    QDate date(y, month, day);
    // Counting on from 1 January does the carrying: 2/30/99 is 1 February plus 29 days, 2 March
    // 1999, and month 13 is January of the next year.
    if (!date.isValid())
        date = QDate(y, 1, 1).addMonths(month - 1).addDays(day - 1);
    // Carrying can push the date out of the years 100 to 9999, so the range is tested again.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        vb::raise(vb::errInvalidProcedureCall);
    // The lines of a list mostly share their date, and a local midnight costs a time-zone
    // lookup: the last one is kept.
    static QDate lastDate;
    static QDateTime lastMidnight;
    // The valid date that gets here differs from the null lastDate, so the first call fills the
    // pair.
    if (date != lastDate) {
        lastMidnight = QDateTime(date, QTime(0, 0));
        lastDate = date;
    }
    return lastMidnight;
}

void parseVersionText(QStringView text, win::VS_FIXEDFILEINFO& version) {
    int values[4] = {0, 0, 0, 0};
    qsizetype start = 0;
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        qsizetype end = charAt(text, u'.', start);
        if (end < 0)
            end = text.size();
        const auto v = integerOf(text.sliced(start, end - start));
        if (!v) {
            SetVersion(version, 0, 0, 0, 0);
            return;
        }
        values[i] = *v;
        start = end + 1;
    }
    SetVersion(version, values[0], values[1], values[2], values[3]);
}

} // namespace

int VersionMajor(const win::VS_FIXEDFILEINFO& v) {
    return int(v.dwFileVersionMS >> 16);
}
int VersionMinor(const win::VS_FIXEDFILEINFO& v) {
    return int(v.dwFileVersionMS & 0xFFFF);
}
int VersionBuild(const win::VS_FIXEDFILEINFO& v) {
    return int(v.dwFileVersionLS >> 16);
}
int VersionRevision(const win::VS_FIXEDFILEINFO& v) {
    return int(v.dwFileVersionLS & 0xFFFF);
}

void SetVersion(win::VS_FIXEDFILEINFO& v, int major, int minor, int build, int revision) {
    v.dwFileVersionMS = (std::uint32_t(std::uint16_t(major)) << 16) | std::uint16_t(minor);
    v.dwFileVersionLS = (std::uint32_t(std::uint16_t(build)) << 16) | std::uint16_t(revision);
}

QString NextListField(const QString& text, qsizetype& position, bool& failed) {
    const QStringView line(text);
    failed = true;
    // A position past the end reads as the end.
    position = std::min(position, line.size());
    while (position < line.size() && line[position] == u' ')
        ++position;
    QStringView field;
    if (position < line.size() && line[position] == u'"') {
        const qsizetype close = charAt(line, u'"', position + 1);
        if (close < 0)
            return QString();
        field = line.sliced(position + 1, close - position - 1);
        position = close + 1;
        while (position < line.size() && line[position] == u' ')
            ++position;
        if (position < line.size() && line[position] != u',')
            return QString();
    } else {
        qsizetype comma = charAt(line, u',', position);
        if (comma < 0)
            comma = line.size();
        field = line.sliced(position, comma - position);
        position = comma;
    }
    field = field.trimmed();
    if (field.isEmpty())
        return QString();
    failed = false;
    return field.toString();
}

bool IsListDate(const QString& text) {
    int read[3];
    return scanListDate(text, read);
}

bool ReadListDate(QStringView text, QDateTime& date) {
    // The lines of a list mostly share their date, written alike: the last one read is kept
    // with its text.
    static QString lastText;
    static QDateTime lastDate;
    if (lastDate.isValid() && text == lastText) {
        date = lastDate;
        return true;
    }
    int read[3];
    if (!scanListDate(text, read))
        return false;
    date = listDateSerial(read[0], read[1], read[2]);
    lastText = text.toString();
    lastDate = date;
    return true;
}

// More lenient than ReadListDate: 13/1/99 is taken and carries to 1 January 2000. A part outside
// the Integer range, such as month 40000, raises an overflow.
QDateTime ParseListDate(const QString& text) {
    const qsizetype first = text.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        vb::raise(vb::errTypeMismatch);
    const QStringView view(text);
    const auto month = integerOf(view.first(first));
    const auto day = integerOf(view.sliced(first + 1, second - first - 1));
    const auto year = integerOf(view.sliced(second + 1));
    if (!month || !day || !year)
        vb::raise(vb::errOverflow);
    return listDateSerial(*month, *day, *year);
}

void ParseVersionText(const QString& text, win::VS_FIXEDFILEINFO& version) {
    parseVersionText(text, version);
}

bool ParseFileLineText(const QString& line, FileRecord& record, QString& splitChain,
                       const ListLineRules& rules) {
    record = FileRecord();
    const qsizetype c1 = charAt(line, u',');
    const auto disk = integerOf(c1 < 0 ? QStringView(line) : QStringView(line).first(c1));
    if (!disk || *disk < 1)
        return false;
    record.Disk = *disk;
    const qsizetype c2 = c1 < 0 ? -1 : charAt(line, u',', c1 + 1);
    if (c2 < 0)
        return false;
    record.Split = c2 > c1 + 1;

    qsizetype pos = c2 + 1;
    bool failed = false;
    record.SourceName = NextListField(line, pos, failed);
    if (failed || IsUncPath(record.SourceName))
        return false;
    if (pos < line.size())
        ++pos; // the comma after the source
    record.DestName = NextListField(line, pos, failed);
    if (failed || IsUncPath(record.DestName))
        return false;

    const bool partLine = pos >= line.size();
    if (partLine && splitChain.isEmpty())
        return false;
    if (!partLine)
        ++pos;

    if (record.Split) {
        if (splitChain.isEmpty())
            splitChain = record.DestName;
        else if (splitChain.compare(record.DestName, Qt::CaseInsensitive) != 0)
            return false;
    } else if (!splitChain.isEmpty()) {
        if (splitChain.compare(record.DestName, Qt::CaseInsensitive) != 0)
            return false;
        splitChain.clear();
    }
    if (partLine)
        return true;

    const QStringView view(line);
    QStringView directory;
    if (!fieldToComma(view, pos, directory))
        return false;
    record.IsSystemFile =
        directory.contains(QLatin1String("$(WinSysPathSysFile)"), Qt::CaseInsensitive);
    record.TargetDir = rules.targetDir ? rules.targetDir(directory) : QString();
    if (record.TargetDir != QLatin1String("?") &&
        (record.TargetDir.isEmpty() || IsUncPath(record.TargetDir)))
        return false;

    if (!fieldToComma(line, pos, record.Register))
        return false;

    QStringView shared;
    if (fieldToComma(view, pos, shared)) {
        if (shared.compare(QLatin1String("$(Shared)"), Qt::CaseInsensitive) == 0) {
            if (record.IsSystemFile)
                return false;
            record.IsShared = true;
        } else if (!shared.isEmpty()) {
            return false;
        }
    }

    QStringView date;
    if (fieldToComma(view, pos, date) && !ReadListDate(date, record.FileDate))
        return false;

    const qsizetype comma = charAt(view, u',', pos);
    const std::optional<double> size =
        numberOf(comma < 0 ? view.sliced(pos) : view.sliced(pos, comma - pos));
    // Sizes are 64-bit; one that does not fit breaks the line as a negative one does.
    if (!size || !std::isfinite(*size) || *size < 0 || *size >= 9.2e18)
        return false;
    record.FileSize = std::int64_t(std::nearbyint(*size));

    if (comma >= 0)
        parseVersionText(view.sliced(comma + 1), record.FileVersion);
    else
        SetVersion(record.FileVersion, NoVersionMajor, 0, 0, 0);
    return true;
}

} // namespace kvsetup
