#pragma once
// One file line of the setup list, read into a FileRecord. The reading of the text is kept
// apart from the machine (directory macros and the directory test come in as rules), so any
// text can be given to it.
#include "platform/version/FileVersionInfo.h"

#include <cstdint>
#include <functional>
#include <QDateTime>
#include <QString>

namespace kvsetup {

// A major version part of 32767: the list gives no version.
inline constexpr int NoVersionMajor = 32767;

struct FileRecord {
    int Disk = 0;
    bool Split = false;
    QString SourceName;
    QString DestName;
    QString TargetDir; // empty on a part line of a split file
    QString Register;
    bool IsShared = false;
    bool IsSystemFile = false;
    QDateTime FileDate; // null when the line gives no date
    std::int64_t FileSize = 0;
    win::VS_FIXEDFILEINFO FileVersion;
};

int VersionMajor(const win::VS_FIXEDFILEINFO& v);
int VersionMinor(const win::VS_FIXEDFILEINFO& v);
int VersionBuild(const win::VS_FIXEDFILEINFO& v);
int VersionRevision(const win::VS_FIXEDFILEINFO& v);
void SetVersion(win::VS_FIXEDFILEINFO& v, int major, int minor, int build, int revision);

struct ListLineRules {
    // The directory field as the folder it names: its macro expanded, then as a full path with
    // a trailing backslash; "?" when it names the destination before there is one, "" when it
    // is invalid.
    std::function<QString(QStringView field)> targetDir;
};

// False when the line breaks a rule of the list. splitChain is the destination name of the
// split file whose parts are being read; the line moves it on.
bool ParseFileLineText(const QString& line, FileRecord& record, QString& splitChain,
                       const ListLineRules& rules);

// The field starting at position (blanks skipped), unquoted up to the next comma, or between
// double quotes followed only by blanks before a comma or the end. The position is left on
// that comma (or the end). Failed when a quote is not closed or the field is empty.
QString NextListField(const QString& line, qsizetype& position, bool& failed);

// "m/d/y" with numbers; a year below 100 is in the 1900s.
bool IsListDate(const QString& text);
// RuntimeError 13 without two slashes.
QDateTime ParseListDate(const QString& text);
// IsListDate and ParseListDate in one reading: false when the text is no list date, else the
// date as ParseListDate gives it.
bool ReadListDate(QStringView text, QDateTime& date);
// Up to four numbers separated by "."; parts not given are 0; any part that is not an
// Integer sets all four to 0.
void ParseVersionText(const QString& text, win::VS_FIXEDFILEINFO& version);

} // namespace kvsetup
