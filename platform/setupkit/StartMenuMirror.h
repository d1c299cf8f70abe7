#pragma once
// The desktop's application menu: the shortcuts to programs in the machine's Start Menu
// programs folder are mirrored to XDG desktop entries in $XDG_DATA_HOME/applications
// (~/.local/share/applications), so a program installed into the machine can be started from
// the menu. A shortcut to a document gets no entry: the help program that opens the help file
// lives inside the organizer, and the desktop has nothing that opens it as the shell does.
//
// Each entry names its machine folder in the key X-Kestrova-Machine and carries it in its file
// name, so two machine folders never touch each other's entries, and an entry another program
// wrote is never changed or removed. A program's own icon goes with its entry, under
// $XDG_DATA_HOME/icons/hicolor, by the entry's name.
#include <QString>

namespace win::startmenu {

// $XDG_DATA_HOME/applications, else ~/.local/share/applications.
QString applicationsFolder();
// $XDG_DATA_HOME/icons/hicolor/scalable/apps, else under ~/.local/share.
QString iconsFolder();

// Brings this machine's entries in line with its Start Menu programs folder: every shortcut
// to a program there has its entry, and an entry whose shortcut has gone goes with its icon.
void sync();
// The entry of one shortcut leaves the desktop (the shortcut itself is about to be taken
// away by someone who knows nothing of the desktop). The folder may be nested with
// backslashes, as the shortcut's own.
void removeEntry(const QString& folderName, const QString& caption);
// Where the entry of a shortcut lies (whether it exists or not).
QString entryPath(const QString& folderName, const QString& caption);

} // namespace win::startmenu
