#pragma once
// The copy engine's questions that need no window of their own: a missing source file, the
// next source disk, and the one-time warning before a file is installed over another.
#include "setup/SetupPaths.h"

#include <QString>

namespace kvsetup {

inline int SourceDriveType = 0;      // drive type of the source drive, 0 until first needed
inline bool OverwriteWarned = false; // the overwrite warning was given
inline bool IgnoreWarned = false;    // the warning about ignoring copy errors was given

// True once the file can be opened; false when the user chose Ignore (the design's 5).
// `seen`, when given, receives the look that found the file at once; when the user had to be
// asked, it is left empty, as what was looked at may have changed meanwhile.
bool WaitForSourceFile(const QString& path, PathLook* seen = nullptr);
// Asks for the disk until the file is in the source directory (not on a fixed source drive).
void PromptForDisk(int disk, const QString& sourceName);
// The first existing private file only: Yes to "Cancel setup?" ends the setup (code 5).
void ConfirmOverwrite(const QString& path);

} // namespace kvsetup
