#include "setup/SetupListLine.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Val.h"
#include "setup/SetupPathText.h"

#include <cmath>
#include <optional>

namespace kvsetup {

namespace {

// The language's conversion of a number to an Integer: rounded half to even; nothing when it
// does not fit.
std::optional<int> toInteger(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return int(r);
}

std::optional<int> integerOf(const QString& text) {
    return toInteger(vb::Val(text));
}

int fullListYear(int year) {
    return year < 100 ? year + 1900 : year;
}

// The text up to the next comma from position; false when there is none. The position then
// stands after that comma.
bool fieldToComma(const QString& line, qsizetype& position, QString& field) {
    const qsizetype comma = line.indexOf(QLatin1Char(','), position);
    if (comma < 0)
        return false;
    field = line.mid(position, comma - position);
    position = comma + 1;
    return true;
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

QString NextListField(const QString& line, qsizetype& position, bool& failed) {
    failed = true;
    while (position < line.size() && line.at(position) == QLatin1Char(' '))
        ++position;
    QString field;
    if (position < line.size() && line.at(position) == QLatin1Char('"')) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), position + 1);
        if (close < 0)
            return QString();
        field = line.mid(position + 1, close - position - 1);
        position = close + 1;
        while (position < line.size() && line.at(position) == QLatin1Char(' '))
            ++position;
        if (position < line.size() && line.at(position) != QLatin1Char(','))
            return QString();
    } else {
        qsizetype comma = line.indexOf(QLatin1Char(','), position);
        if (comma < 0)
            comma = line.size();
        field = line.mid(position, comma - position);
        position = comma;
    }
    field = field.trimmed();
    if (field.isEmpty())
        return QString();
    failed = false;
    return field;
}

bool IsListDate(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        const QString p = parts.at(i).trimmed();
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (const QChar c : p)
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        values[i] = p.toInt();
    }
    return QDate(fullListYear(values[2]), values[0], values[1]).isValid();
}

QDateTime ParseListDate(const QString& text) {
    const qsizetype first = text.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        vb::raise(vb::errTypeMismatch);
    const auto month = integerOf(text.left(first));
    const auto day = integerOf(text.mid(first + 1, second - first - 1));
    const auto year = integerOf(text.mid(second + 1));
    if (!month || !day || !year)
        vb::raise(vb::errOverflow);
    // The date-serial rule: months and days beyond their range carry into the next unit.
    const int y = fullListYear(*year);
    if (y < 100 || y > 9999)
        vb::raise(vb::errInvalidProcedureCall);
    const QDate date = QDate(y, 1, 1).addMonths(*month - 1).addDays(*day - 1);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        vb::raise(vb::errInvalidProcedureCall);
    // The lines of a list mostly share their date, and a local midnight costs a time-zone
    // lookup: the last one is kept.
    static QDate lastDate;
    static QDateTime lastMidnight;
    if (date != lastDate) {
        lastMidnight = QDateTime(date, QTime(0, 0));
        lastDate = date;
    }
    return lastMidnight;
}

void ParseVersionText(const QString& text, win::VS_FIXEDFILEINFO& version) {
    const QStringList parts = text.split(QLatin1Char('.'));
    int values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        const auto v = integerOf(parts.at(i));
        if (!v) {
            SetVersion(version, 0, 0, 0, 0);
            return;
        }
        values[i] = *v;
    }
    SetVersion(version, values[0], values[1], values[2], values[3]);
}

bool ParseFileLineText(const QString& line, FileRecord& record, QString& splitChain,
                       const ListLineRules& rules) {
    record = FileRecord();
    const qsizetype c1 = line.indexOf(QLatin1Char(','));
    const auto disk = integerOf(c1 < 0 ? line : line.left(c1));
    if (!disk || *disk < 1)
        return false;
    record.Disk = *disk;
    const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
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

    QString directory;
    if (!fieldToComma(line, pos, directory))
        return false;
    record.IsSystemFile =
        directory.contains(QLatin1String("$(WinSysPathSysFile)"), Qt::CaseInsensitive);
    record.TargetDir = rules.expandDirMacros ? rules.expandDirMacros(directory) : directory;
    if (record.TargetDir != QLatin1String("?")) {
        record.TargetDir = rules.normalizeDir ? rules.normalizeDir(record.TargetDir) : QString();
        if (record.TargetDir.isEmpty() || IsUncPath(record.TargetDir))
            return false;
    }

    if (!fieldToComma(line, pos, record.Register))
        return false;

    QString shared;
    if (fieldToComma(line, pos, shared)) {
        if (shared.compare(QLatin1String("$(Shared)"), Qt::CaseInsensitive) == 0) {
            if (record.IsSystemFile)
                return false;
            record.IsShared = true;
        } else if (!shared.isEmpty()) {
            return false;
        }
    }

    QString date;
    if (fieldToComma(line, pos, date)) {
        if (!IsListDate(date))
            return false;
        record.FileDate = ParseListDate(date);
    }

    const qsizetype comma = line.indexOf(QLatin1Char(','), pos);
    const double size = vb::Val(comma < 0 ? line.mid(pos) : line.mid(pos, comma - pos));
    // Sizes are 64-bit; one that does not fit breaks the line as a negative one does.
    if (!std::isfinite(size) || size < 0 || size >= 9.2e18)
        return false;
    record.FileSize = std::int64_t(std::nearbyint(size));

    if (comma >= 0)
        ParseVersionText(line.mid(comma + 1), record.FileVersion);
    else
        SetVersion(record.FileVersion, NoVersionMajor, 0, 0, 0);
    return true;
}

} // namespace kvsetup
