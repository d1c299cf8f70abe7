#include "platform/kernel/Kernel.h"

#include "platform/machine/Machine.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace win {

namespace {

// The machine's fixed folders exist as soon as a program asks for them.
QString machineFolder(const QString& windowsPath) {
    const QString onLinux = machine::toLinuxPath(windowsPath);
    if (!onLinux.isEmpty())
        QDir().mkpath(onLinux);
    return windowsPath;
}

// A Win32 string buffer: the text when it fits with its NUL, else the size it needs.
unsigned fill(const QString& text, QString* buffer, unsigned size) {
    const auto length = unsigned(text.size());
    if (!buffer || size <= length)
        return length + 1;
    *buffer = text;
    return length;
}

} // namespace

unsigned GetWindowsDirectoryA(QString* buffer, unsigned size) {
    return fill(machineFolder(QStringLiteral("C:\\WINDOWS")), buffer, size);
}

unsigned GetSystemDirectoryA(QString* buffer, unsigned size) {
    machineFolder(QStringLiteral("C:\\WINDOWS"));
    return fill(machineFolder(QStringLiteral("C:\\WINDOWS\\SYSTEM")), buffer, size);
}

unsigned GetTempPathA(unsigned size, QString* buffer) {
    machineFolder(QStringLiteral("C:\\WINDOWS\\TEMP"));
    return fill(QStringLiteral("C:\\WINDOWS\\TEMP\\"), buffer, size);
}

unsigned GetDriveTypeA(const QString& rootPath) {
    QString path = rootPath;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (path.isEmpty() || path == QLatin1String("\\"))
        return unsigned(machine::driveType(machine::currentDrive()));
    // Only a drive's root names a drive.
    const bool root = (path.size() == 2 || (path.size() == 3 && path.at(2) == QLatin1Char('\\'))) &&
                      path.at(1) == QLatin1Char(':');
    if (!root)
        return unsigned(machine::DriveType::NoRootDir);
    return unsigned(machine::driveType(path.at(0)));
}

unsigned GetCurrentProcessId() {
    return unsigned(::getpid());
}

} // namespace win
