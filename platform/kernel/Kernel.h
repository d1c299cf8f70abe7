#pragma once
// Kernel calls and the language's file statements, on Windows path strings.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace win {

// C:\WINDOWS and C:\WINDOWS\SYSTEM (created on first use). As the Win32 calls: the buffer
// receives at most size - 1 characters; the result is the length copied, or, when the buffer
// is too small, the length needed including the terminating NUL (more than size).
unsigned GetWindowsDirectoryA(QString* buffer, unsigned size);
unsigned GetSystemDirectoryA(QString* buffer, unsigned size);
unsigned GetTempPathA(unsigned size, QString* buffer); // C:\WINDOWS\TEMP\ with the backslash
unsigned GetDriveTypeA(const QString& rootPath);       // "C:\" -> 3 (fixed)
unsigned GetCurrentProcessId();

} // namespace win

namespace vb {

// Dir(pattern): the first entry of the folder that matches the pattern's name part
// (wildcards * and ?, without regard to case), ordinary files only unless attributes ask
// for folders (vbDirectory = 16). Dir() with no argument gives the next match of the last
// pattern, "" when none is left (5 when no pattern was ever given). A pattern in a folder
// that does not exist gives "". Names are the Windows names of the entries: a Linux program
// "X" is listed, and matched, as "X.exe".
inline constexpr int vbNormal = 0;
inline constexpr int vbDirectory = 16;
QString Dir(const QString& pattern, int attributes = vbNormal);
QString Dir();

// The statements below raise RuntimeError with the language's numbers: 53 file not found,
// 70 permission denied, 75 path/file access error, 76 path not found, 61 disk full,
// 68 device unavailable. A file without the owner's write permission is read-only (75).
QDateTime FileDateTime(const QString& path);
qint64 FileLen(const QString& path);
// Replaces the destination only with a complete copy (written beside it, then renamed),
// keeping the source's permissions and modification time.
void FileCopy(const QString& source, const QString& destination);
void Kill(const QString& pattern); // deletes every matching file; 53 when none matches
void Name(const QString& oldPath, const QString& newPath); // rename; 58 when new exists
void MkDir(const QString& path);
void RmDir(const QString& path);
void ChDrive(const QString& drive); // first character is the drive letter
void ChDir(const QString& path);
QString CurDir(); // current directory of the current drive

} // namespace vb
