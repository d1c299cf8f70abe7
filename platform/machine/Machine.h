#pragma once
// The simulated Windows machine: its root folder, drive map, platform kind and the
// translation between Windows path strings and Linux paths. Only this module knows
// how a Windows name maps onto the Linux file system.
#include <cstdint>
#include <functional>
#include <QByteArray>
#include <QChar>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace win::machine {

// Root folder of the machine: $KV_MACHINE, else $XDG_DATA_HOME/kestrova, else
// ~/.local/share/kestrova. Created on first use.
QString root();
// Tests give every case a root of its own. An empty path returns to the default rule.
void setRoot(const QString& linuxPath);

enum class DriveType : unsigned {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};

// C: is <root>/drive_c, Z: is /; <root>/drives.ini may add letters
// ("[Drives]" section, D=/media/x,removable).
DriveType driveType(QChar letter);
QString driveRoot(QChar letter); // Linux folder of a drive; empty when there is none

// <root>/machine.ini, [Platform] Family=95|NT, NewShell=1|0; default 95 with the new shell.
struct PlatformKind {
    bool nt = false;
    bool newShell = true;
};
PlatformKind platformKind();
// The network protocol sequences the machine's remote procedure call run time offers:
// <root>/machine.ini, [Network] ProtocolSequences=ncacn_ip_tcp,ncalrpc; none by default, as
// this machine has no such run time. Matched without regard to case.
bool protocolSequenceInstalled(const QString& protseq);

// Windows path to Linux path. Relative paths are taken against the current directory of
// the current drive. Each existing component is matched exactly, else the one entry that
// matches without regard to case; components that do not exist keep their spelling.
// A name "X.exe" that does not exist resolves to an executable "X" beside it.
// Returns an empty text for a path on a drive that does not exist.
QString toLinuxPath(const QString& windowsPath);
// What one look at a Windows path finds: its Linux path (empty on a drive that does not
// exist) and, when the entry is there, its kind, size and whether it can be read.
struct PathFacts {
    QString onLinux;
    bool exists = false;
    bool isDir = false;
    bool isFile = false;
    bool readable = false;
    qint64 size = 0;
    unsigned permissions = 0; // the rwx bits for owner, group and others
    qint64 modifiedSecs = 0;  // last written, seconds and nanoseconds since 1970 (UTC)
    long modifiedNsecs = 0;
};
PathFacts inspect(const QString& windowsPath);
// The names of a Windows path between its backslashes, added to `names` as Windows takes
// them: empty names and "." are passed over, ".." takes the last name away (none above the
// root).
void appendPathNames(QStringList& names, const QString& path);
// The Windows name of an existing entry as it is spelled on the disk (see toWindowsPath);
// empty when the entry is not there. `facts`, when given, receives what the same look found.
QString existingWindowsPath(const QString& windowsPath, PathFacts* facts = nullptr);

// The folder index of the setup's copy: while a pass lives, the names of each folder below the
// root of a fixed drive or RAM disk (not Z:) that a name was looked for in are kept, and kept
// current from the kernel's reports of every change to them, so a copy into a folder of many
// files reads the folder once. The last pass to end drops them all. Every look at an entry,
// and outside a pass every answer, is the file system's own at that moment. Passes may nest.
class FolderIndexPass {
public:
    FolderIndexPass();
    ~FolderIndexPass();
    FolderIndexPass(const FolderIndexPass&) = delete;
    FolderIndexPass& operator=(const FolderIndexPass&) = delete;
};
// Linux path to its Windows name: under <root>/drive_c it is C:\..., else Z:\...
// A folder keeps no trailing separator except a drive root ("C:\"); a Linux program
// "X" is "X.exe" (see windowsEntryName). An empty path has no Windows name.
QString toWindowsPath(const QString& linuxPath);

// Current drive and directory (the process's own, as Windows keeps them).
QChar currentDrive();
QString currentDirectory(); // Windows path of the current directory of the current drive
bool setCurrentDrive(QChar letter);
bool setCurrentDirectory(const QString& windowsPath);

// The program folder (App.Path): the Windows name of the running executable's folder,
// without a trailing backslash unless it is a drive root. Tests point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& linuxPath); // empty returns to the executable's folder

// The naming rule between the two systems: Linux programs have no extension, Windows
// programs end in ".exe". A regular executable file whose name has no dot is the program
// "NAME.exe" to the Windows side; every other entry keeps its own name.
bool isLinuxProgram(const QFileInfo& info);
QString windowsEntryName(const QFileInfo& info);
// A folder's entries as the Windows side sees them (sorted by name without regard to case). A
// program "X" beside a real "X.exe" keeps its Linux name, so no two entries share a name.
struct FolderEntry {
    QString windowsName;
    QFileInfo info;
};
// `wanted`, when given, tells by a Windows name whether the caller wants the entry; names
// are read first and only the entries that may be wanted are looked at.
QList<FolderEntry> listFolder(const QString& linuxFolder,
                              const std::function<bool(const QString&)>& wanted = {});

// A small INI reader for the machine's own files: section and key names in lower case,
// values trimmed; the first of repeated keys wins; a missing file reads as empty.
using IniSections = QHash<QString, QHash<QString, QString>>;
IniSections readIniFile(const QString& linuxPath);

// An INI file read as readIniFile reads it, and kept. A look at the file (one stat) tells
// whether what was read still stands: it does when the file is the same one with the same
// size and times, and those times were older when it was read than the coarsest steps any file
// system keeps them in, so that no change since can have left them as they were. Otherwise
// the file is read again, and its sections made again only when its bytes changed.
class KeptIniFile {
public:
    // The file as it stands now.
    const IniSections& current(const QString& linuxPath);
    // What was read last, without a look; empty before the first reading.
    const IniSections& last() const { return sections_; }
    // Whether last() is the file at `linuxPath`.
    bool holds(const QString& linuxPath) const { return read_ && path_ == linuxPath; }
    // Counts the times the sections were made anew: a reference into last() stands as long as
    // this does not move.
    std::uint64_t version() const { return version_; }

private:
    struct Stamp {
        bool there = false;
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, modifiedSecs = 0, modifiedNsecs = 0, changedSecs = 0,
                     changedNsecs = 0;
        bool operator==(const Stamp&) const = default;
    };
    QString path_;
    bool read_ = false;
    Stamp stamp_;
    bool settled_ = false; // stamp_'s times were old enough when the file was read
    QByteArray bytes_;
    IniSections sections_;
    std::uint64_t version_ = 0;
};

// The desktop's data folder: $XDG_DATA_HOME, else ~/.local/share.
QString dataHome();
// The root a program finds without KV_MACHINE: <dataHome>/kestrova.
QString standardRoot();

// Where log-on start entries live: $XDG_CONFIG_HOME/autostart or ~/.config/autostart.
QString autostartFolder();

} // namespace win::machine
