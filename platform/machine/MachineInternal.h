#pragma once
// What the parts of the simulated machine share and no program sees: the drive map, the
// machine's settings files and the reading of a folder's names.
#include "platform/machine/Machine.h"

#include <dirent.h>
#include <map>
#include <QFile>
#include <QHash>
#include <QString>

namespace win::machine::detail {

bool isDriveLetter(QChar c);

struct Drive {
    QString linuxRoot;
    DriveType type = DriveType::NoRootDir;
};
// The drive of a letter; none (an empty root) when the machine has no such drive.
Drive driveOf(QChar letter);
// The drives added by <root>/drives.ini; C: and Z: cannot be redefined.
std::map<QChar, Drive> extraDrives();

// The current drive back to C: and every drive's current directory to its root.
void forgetCurrentDirectories();

// One of the machine's own settings files in its root folder, as it reads now.
using IniSections = QHash<QString, QHash<QString, QString>>;
IniSections machineFile(const QString& name);

// Appends a name to a clean Linux folder path.
void appendName(QString& folder, const QString& name);
QString joinLinux(QString folder, const QString& name);

// Hands each name in a folder, without "." and "..", to `take`, read straight from the
// folder: nothing is looked up about each entry. False when the folder cannot be read.
template <typename Take> bool readFolderNames(const QString& folder, Take&& take) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const char* n = entry->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        take(QFile::decodeName(n));
    }
    ::closedir(dir);
    return true;
}

} // namespace win::machine::detail
