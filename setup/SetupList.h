#pragma once
// The setup list "SETUP.LST": its keys, its file lines and the directory macros.
#include "setup/SetupListLine.h"

#include <QString>

namespace kvsetup {

// A key's value through the private-profile reader: at most 254 characters, right-trimmed,
// "" when the file, the section or the key is missing.
QString ReadListKey(const QString& file, const QString& section, const QString& key);

// File line n of the section into the record: true when it exists and is valid, false when the
// key is missing. A reading pass begins at n = 1 with no split file open; a split file still
// open when the pass ends is an invalid line. An invalid line shows the invalid-line box and
// ends the setup with code 5 (false is returned where the end is only recorded).
bool ParseFileLine(const QString& section, int n, FileRecord& record);
void ReportInvalidListLine(const QString& section, const QString& line);
// Whether the section of the setup list has its first file line. A list without one would
// install nothing: it is as damaged as one that cannot be read.
bool HasFileLines(const QString& section);

// A directory macro at the start of the text expanded, a relative directory put in DestDir.
QString ExpandDirMacros(const QString& text);
// The database engine's library folder, with a trailing backslash; recorded in the registry
// (outside the install log) when it was not there.
QString DaoLibraryPath();

} // namespace kvsetup
