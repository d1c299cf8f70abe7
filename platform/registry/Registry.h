#pragma once
// The registry: two hives kept as REGEDIT4 text files under the machine root
// (user.reg = HKEY_CURRENT_USER, system.reg = HKEY_LOCAL_MACHINE). Every change locks the
// hive, re-reads it, applies the change and replaces the file atomically, so several
// programs can share it; reads always see the latest file.
#include <cstdint>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace win {

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_BADDB = 1009;
inline constexpr long ERROR_BADKEY = 1010;
inline constexpr long ERROR_CANTOPEN = 1011;
inline constexpr long ERROR_CANTWRITE = 1013;
inline constexpr long ERROR_KEY_DELETED = 1018; // the handle's key was deleted meanwhile

inline constexpr unsigned long REG_NONE = 0;
inline constexpr unsigned long REG_SZ = 1;
inline constexpr unsigned long REG_BINARY = 3;
inline constexpr unsigned long REG_DWORD = 4;

// Key paths use backslashes; names are case-insensitive and case-preserving. Handles are
// small numbers, each naming a hive and a key path. RegOpenKeyA fails with
// ERROR_FILE_NOT_FOUND for a missing key; RegCreateKeyA makes the keys above it as well.
long RegOpenKeyA(HKEY key, const QString& subKey, HKEY* result);
long RegCreateKeyA(HKEY key, const QString& subKey, HKEY* result);
long RegCloseKey(HKEY key);
// With data == nullptr only type and size are reported (the size query). Otherwise *size is
// the buffer's size in bytes on entry; ERROR_MORE_DATA when the value is larger. A REG_SZ
// value's bytes are its UTF-8 text followed by one NUL, so the size counts the NUL.
long RegQueryValueExA(HKEY key, const QString& valueName, unsigned long* type, QByteArray* data,
                      unsigned long* size);
// Writes the first size bytes of data. A REG_SZ is text: it ends at its first NUL, so a
// trailing NUL is dropped. A REG_DWORD takes exactly 4 bytes, low byte first. Names with
// line breaks cannot be stored (ERROR_INVALID_PARAMETER).
long RegSetValueExA(HKEY key, const QString& valueName, unsigned long type, const QByteArray& data,
                    unsigned long size);
long RegDeleteValueA(HKEY key, const QString& valueName);
// Deletes the key with its whole subtree (the Windows 95 rule).
long RegDeleteKeyA(HKEY key, const QString& subKey);

// Values written together, as one settings record is: nothing reaches the hives before
// commit(), which takes each hive's lock once, re-reads it once, applies every queued value
// and replaces the file once, so a record costs one replace and is never seen half written.
// What other programs changed meanwhile is kept, as with every change. Reads do not see the
// queued values before commit().
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch(); // commits what is still queued
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // RegCreateKeyA(key, subKey) then RegSetValueExA on that key, queued. The handle and the
    // arguments are checked now (ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER); a refused
    // value is not queued but keeps its place among the results.
    long setValue(HKEY key, const QString& subKey, const QString& valueName, unsigned long type,
                  const QByteArray& data, unsigned long size);
    // One result per setValue call, in order: ERROR_SUCCESS when the hive holds the value,
    // else why it does not (the refusal; ERROR_KEY_DELETED when the key of the handle went
    // away; ERROR_CANTWRITE when the hive could not be locked, read or replaced; a value the
    // hive already held is not affected by a failed replace). The batch is empty afterwards.
    std::vector<long> commit();

private:
    struct Change;
    std::vector<Change> m_changes;
};

// Reads made while one lives see each hive as it stood at its first read within it (and
// this program's own changes): a record is read whole from one version of the file, which
// is looked at once instead of at every value. Snapshots nest; the outermost one counts.
class RegistrySnapshot {
public:
    RegistrySnapshot();
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;
};

// The damaged hives found since the last call, after a look at both: each was kept aside
// whole under a name of its own and its hive starts afresh. The Windows paths of the kept
// copies, so that a program can tell its user where the settings went.
QStringList takeDamagedHives();

// REGEDIT /S: merges a .reg file (REGEDIT4 or "Windows Registry Editor Version 5.00")
// into the hives. Returns false when the file cannot be read or parsed.
bool importRegFile(const QString& linuxPath);

} // namespace win
