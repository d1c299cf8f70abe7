#pragma once
// The copy engine: installs every file of a section of the setup list under the version and
// date rules, joins split files, counts shared files, logs each file as an install-log action
// and remembers what must be registered afterwards.
#include "platform/version/VerInstall.h"
#include "setup/SetupPaths.h"

#include <cstdint>
#include <functional>
#include <QString>
#include <vector>

namespace kvsetup {

// One installed file to register afterwards.
struct RegistrationEntry {
    QString FileName;
    QString Marker; // "$(DLLSELFREGISTER)", "$(EXESELFREGISTER)", "$(REMOTE)" or a .reg path
    QString NetworkAddress;
    QString NetworkProtocol;
    int Authentication = 0;
};
inline std::vector<RegistrationEntry> RegistrationList;
inline std::int64_t BytesCopied = 0;

// The "Remote" line of the file line with the same number: address, protocol (each may be
// empty or quoted) and one authentication digit 0 to 6. False when the key is missing; an
// invalid line is reported as an invalid list line.
bool ReadRemoteLine(const QString& section, int index, RegistrationEntry& entry);

void CopySectionFiles(const QString& section);

// What the handling of a file line learnt just before it installs the file: the looks at the
// source folder, the target folder (made sure of) and the target, and the version records it
// read of the source and the target. Handed on, none of them is asked about again; only what
// was learnt with no question to the user since is handed on.
struct FileLooks {
    PathLook sourceFolder;
    PathLook folder;
    PathLook target;
    win::KnownVersion sourceVersion;
    win::KnownVersion targetVersion;
};
// Commits or aborts the install-log action the caller opened for the file. `learnt`, when
// given, is what the caller learnt of these very files.
bool InstallOneFile(const QString& sourceDir, const QString& destDir, const QString& sourceName,
                    const QString& destName, bool shared, const FileLooks* learnt = nullptr);

// Deletes the temporary file the installation routine left (PendingFile, a full path), if any.
void DeletePendingFile();

// The percentage the progress bar shows: while copying (allowExtremes false) 0 shows as 1 and
// 100 as 99.
int ProgressPercent(double fraction, bool allowExtremes);
// The copy dialog's side: the file being installed, and the progress (a fraction 0 to 1).
using CopyDestinationShown = std::function<void(const QString& path)>;
using CopyProgressDrawn = std::function<void(double fraction, bool allowExtremes)>;
void setCopyDialogHooks(CopyDestinationShown destination, CopyProgressDrawn progress);
void DrawCopyProgress(double fraction, bool allowExtremes = false);

} // namespace kvsetup
