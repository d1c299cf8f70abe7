#pragma once
// The join file "KVSTTMP.CCT" in TempDir, into which the parts of a split file are appended
// in list order before the joined file is installed. At most one is open at a time.
#include <QString>

namespace kvsetup {

// Parts are copied in blocks of this size; a buffer that cannot be had is halved down to 4096.
inline constexpr qsizetype JoinBlockBytes = 64512;

// A new, empty join file: its number (JoinFileNumber then holds it), or -1 when the user
// chose Ignore. Abort ends the setup (code 4).
int OpenJoinFile();
// Appends the part: true when it was appended, false when it was skipped (the design's 5).
bool AppendSplitPart(const QString& path);
// Closes the join file (JoinFileNumber becomes 0); deleteFile also removes it.
void CloseJoinFile(bool deleteFile);
QString JoinFilePath(); // TempDir & "KVSTTMP.CCT"

} // namespace kvsetup
