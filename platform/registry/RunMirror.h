#pragma once
// Log-on start: the values under HKEY_LOCAL_MACHINE's Run key are mirrored to XDG autostart
// entries, so a program registered to start at log-on really starts with the desktop.
#include "platform/registry/RegText.h"

#include <QList>
#include <QString>

namespace win::runmirror {

// The Run key's path in HKEY_LOCAL_MACHINE.
QString runKeyPath();
// Brings the autostart entries in line with the Run key's values after a change: every
// text value has its entry; a value that was removed, or is blank, loses it. Entries that
// another program wrote are left alone.
void sync(const QList<regtext::Value>& before, const QList<regtext::Value>& after);
// <autostart folder>/<name>.desktop; a machine other than the one a program finds by itself
// puts its tag before the name, so two machine folders never share an entry.
QString entryPath(const QString& valueName);
// The Exec line of a Run command: the program's Linux path, then its arguments, started in
// this machine (desktopentry::execLine). Empty when the program is on no drive.
QString execLine(const QString& command);

} // namespace win::runmirror
