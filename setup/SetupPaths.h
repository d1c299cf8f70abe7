#pragma once
// The setup program's path and platform routines on Windows path strings. Directory paths
// end with a backslash unless a routine says otherwise. The test routines never raise: they
// give false, an empty text or -1.
#include "platform/machine/Machine.h"
#include "setup/SetupPathText.h"

#include <cstdint>
#include <QString>

namespace kvsetup {

// The write test's file, also the join file of split files.
inline const QString WriteTestFileName = QStringLiteral("KVSTTMP.CCT");

bool UsesNewShell();              // the 95 family, or NT with the new shell
bool IsWin32Platform();           // the 95 or the NT family
int DriveTypeOf(int driveNumber); // 0 for A:
QString FirstFixedDrive();        // "X:\" of the first fixed drive A: to Y:, else "C:\"
// HKLM ...\CurrentVersion CommonFilesDir with a backslash, with the new shell only; else "".
QString CommonFilesPath();

// The text before the last backslash (slashes count as backslashes), without a trailing
// backslash; the current directory when there is none.
QString DirPartOf(const QString& path);
// The path without its trailing blanks, ending in a backslash (as AddBackslash makes it).
QString WithBackslash(QString path);
// Short and long form of an existing path; RuntimeError 53 when it does not exist. This
// machine keeps no short names, so the short form is the path as the disk spells it.
QString ShortPathOf(const QString& path);
QString LongPathOf(const QString& path);

// One look at a path: what is there, and the form LongPathOf gives for it (empty where it
// would raise). The copy hands such looks on from step to step, so that no step asks about the
// same file or folder again.
struct PathLook {
    QString asked; // the path as it was looked at
    win::machine::PathFacts facts;
    QString longForm;
    // The forms as LongPathOf and ShortPathOf give them: RuntimeError 53 when not there.
    QString longPath() const;
    QString shortPath() const;
};
PathLook LookAtPath(const QString& path);

bool FileIsPresent(const QString& path); // an ordinary file that can be opened for reading
// FileIsPresent's answer from a look already taken at the path.
bool PresentAsFile(const win::machine::PathFacts& facts);
// The length of such a file; 0 when there is none.
std::int64_t PresentFileLength(const QString& path);
bool DirectoryExists(const QString& path);
bool CanWriteTo(const QString& directory);
std::int64_t FileLength(const QString& path); // -1 when there is no such file

// Retry/Cancel until the drive (or network share) of the path can be read; false on Cancel.
bool CheckDriveReady(const QString& path, const QString& title);
// A full directory path with a trailing backslash, or "" when the typed path is invalid
// (with the invalid-directory box when showMessages).
QString NormalizeDirPath(const QString& path, bool mustExist, bool showMessages);
// Creates every missing directory of the chain, each as an install-log action "CreateDir".
// `folder`, when given, receives the look at the folder once it is there.
bool CreateDirChain(const QString& path, PathLook* folder = nullptr);
// CreateDirChain until it succeeds, asking Abort/Retry/Ignore (Retry/Cancel when Ignore is not
// allowed); false when the user ignores the failure. Abort or Cancel ends the setup (code 4).
bool EnsureDirPath(const QString& path, bool allowIgnore = true, PathLook* folder = nullptr);

// The temporary-file-name call in the root of the drive: "<root><prefix, 3 characters><number
// in hex>.TMP". Unique 0 picks a free number and creates the file; any other number is used
// as given and nothing is created. Returns the number used, 0 when the drive does not exist.
int MakeTempFileName(int driveNumber, const QString& prefix, int unique, QString& fileName);

} // namespace kvsetup
