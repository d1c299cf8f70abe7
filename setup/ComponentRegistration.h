#pragma once
// Registration of the installed components by their markers: self-registering libraries,
// programs that register themselves with "/REGSERVER", registry files merged into the hives
// and remote servers through their outside registration tool.
#include "setup/CopyEngine.h"

#include <QString>
#include <QStringList>

namespace kvsetup {

void RegisterInstalledFiles();
void SelfRegisterExe(const QString& path);
void MergeRegFile(const QString& path);
void RegisterRemoteServer(const QString& vbr, const RegistrationEntry& entry);
// The outside tool's arguments for a remote server, each one argument (no shell sees them).
QStringList RemoteRegistrationArguments(const QString& vbr, const QString& address,
                                        const QString& protocol, int level);

} // namespace kvsetup
