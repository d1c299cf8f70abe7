#pragma once
// The setup program's registry routines: every key they open or create is remembered with its
// full path, so that each change is written to the install log under a readable name.
#include "platform/registry/Registry.h"

#include <cstdint>
#include <QString>

namespace kvsetup {

QString WinCurrentVersionPath();       // SOFTWARE\Microsoft\Windows\CurrentVersion
QString RootKeyName(win::HKEY handle); // "HKEY_LOCAL_MACHINE", ... or ""
// The root's name for a root, the remembered path of a key opened or created here, else "".
QString KeyPathOf(win::HKEY handle);
int FindCachedKey(win::HKEY handle); // -1 when not remembered
void CacheKeyPath(win::HKEY handle, const QString& path);

// Not logged, no message.
bool OpenKey(win::HKEY root, const QString& path, win::HKEY& handle);
// Opens or creates path\subkey. With a subkey the creation is the install-log action
// "RegKey"; without one it is not logged. An empty path fails silently; any other failure
// shows string 462.
bool CreateKey(win::HKEY root, const QString& path, const QString& subkey, win::HKEY& handle);
bool CloseKey(win::HKEY handle);
// Each write is the install-log action "RegValue" unless log is false; a failure shows 462.
bool SetTextValue(win::HKEY handle, const QString& name, const QString& text, bool log = true);
bool SetDwordValue(win::HKEY handle, const QString& name, std::int32_t number, bool log = true);

} // namespace kvsetup
