#pragma once
// After a successful installation: the install log kept beside the application, and the
// uninstaller registered with the system (an Add/Remove Programs entry with the new shell, a
// "Remove" item in the product's Program Manager group without it).
#include <QString>

namespace kvsetup {

inline const QString ProductKeyName = QStringLiteral("Kestrova");
inline const QString ProductDisplayName = QStringLiteral("Kestrova 2.0");

// The log's name in DestDir: Kestrova.LOG, else Kestrova.000 to Kestrova.999, the first that is
// free; "" when all are taken.
QString FinalLogName();
// Copies the log into DestDir, goes on logging there, writes the uninstall entry and deletes
// the log named on the command line. Any failure ends the setup (code 5).
void InstallRemovalSupport();
// True when the entry (or the Program Manager item) was made; a half-made entry is removed.
bool WriteUninstallEntry(const QString& removalProgram, const QString& logFile);
// The uninstaller in DestDir with the product key as its argument; the path is quoted when it
// holds a blank, so the system starts the right program.
QString UninstallCommand();

} // namespace kvsetup
