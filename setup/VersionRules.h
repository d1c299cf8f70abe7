#pragma once
// The copy engine's version rules: where a file's version comes from and which is newer.
#include "platform/version/FileVersionInfo.h"

#include <QString>

namespace kvsetup {

// The file's version record (fromText: its "Version=" text line instead); false when it has
// none.
bool GetVersionRecord(const QString& path, win::VS_FIXEDFILEINFO& version, bool fromText = false);
// The first line beginning "Version=": 1.2.3 reads as 1, 2, 0, 3 (a fourth number is dropped).
bool ReadVersionLine(const QString& path, win::VS_FIXEDFILEINFO& version);
// Major, minor, build, revision compared in turn: true when a is strictly newer.
bool IsNewerVersion(const win::VS_FIXEDFILEINFO& a, const win::VS_FIXEDFILEINFO& b);

} // namespace kvsetup
