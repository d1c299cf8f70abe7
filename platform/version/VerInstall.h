#pragma once
// The version API's installation routine: installs a file unless the one in place is newer,
// always through a file without a name or a temporary one in the destination folder, its data
// on the disk before it gets the destination name, so neither a failed copy nor a power cut
// leaves half a file under that name.
#include "platform/machine/Machine.h"
#include "platform/version/FileVersionInfo.h"

#include <QString>

namespace win {

inline constexpr unsigned long VIFF_FORCEINSTALL = 0x1;
inline constexpr unsigned long VIF_TEMPFILE = 0x1;
inline constexpr unsigned long VIF_MISMATCH = 0x2;
inline constexpr unsigned long VIF_SRCOLD = 0x4;
inline constexpr unsigned long VIF_DIFFLANG = 0x8;
inline constexpr unsigned long VIF_DIFFCODEPG = 0x10;
inline constexpr unsigned long VIF_DIFFTYPE = 0x20;
inline constexpr unsigned long VIF_WRITEPROT = 0x40;
inline constexpr unsigned long VIF_FILEINUSE = 0x80;
inline constexpr unsigned long VIF_OUTOFSPACE = 0x100;
inline constexpr unsigned long VIF_ACCESSVIOLATION = 0x200;
inline constexpr unsigned long VIF_SHARINGVIOLATION = 0x400;
inline constexpr unsigned long VIF_CANNOTCREATE = 0x800;
inline constexpr unsigned long VIF_CANNOTDELETE = 0x1000;
inline constexpr unsigned long VIF_CANNOTRENAME = 0x2000;
inline constexpr unsigned long VIF_OUTOFMEMORY = 0x8000;
inline constexpr unsigned long VIF_CANNOTREADSRC = 0x10000;
inline constexpr unsigned long VIF_CANNOTREADDST = 0x20000;
inline constexpr unsigned long VIF_BUFFTOOSMALL = 0x40000;

// A file's version record as a caller read it: `present` false when the file has none.
struct KnownVersion {
    bool read = false;
    bool present = false;
    VS_FIXEDFILEINFO info{};
};
// What the caller learnt of the two files just before the call, so that the installation looks
// at neither again: each as machine::inspect found it, each version record once read. What is
// not given is looked at here.
struct KnownFiles {
    const machine::PathFacts* source = nullptr;
    const machine::PathFacts* dest = nullptr;
    KnownVersion sourceVersion;
    KnownVersion destVersion;
};

// Installs srcDir\srcName as destDir\destName (Windows paths; the folders with or without a
// trailing backslash). 0 when installed. VIF_SRCOLD when both files carry a version record and
// the one in place is newer (unless VIFF_FORCEINSTALL). A destination without its owner's
// write permission is VIF_WRITEPROT. When a temporary file is left behind, VIF_TEMPFILE is set
// and tmpFile holds its name (relative to destDir). The source keeps its modification time.
unsigned long VerInstallFileA(unsigned long flags, const QString& srcName, const QString& destName,
                              const QString& srcDir, const QString& destDir, const QString& curDir,
                              QString* tmpFile, unsigned tmpFileLength,
                              const KnownFiles& known = KnownFiles());

// Flushes to the disk, once each, the folders files were installed into since the last call,
// so the names they were given stand after a power cut. False when one could not be flushed.
bool FlushInstalledFolders();

} // namespace win
