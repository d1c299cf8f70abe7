/*
 * Helpers for text, paths, registry values and platform tests. Both directory functions use a
 * replacement call if one is set, else the platform's own, and share one routine that checks the
 * length and ends the path with a backslash. The two replacement pointers are the only state kept
 * between calls.
 */
#include "common/SharedHelpers.h"

#include "platform/kernel/Kernel.h"
#include "platform/setupkit/SetupKit.h"

namespace common {

namespace {
DirectoryCall windowsDirectoryCall = nullptr;
DirectoryCall systemDirectoryCall = nullptr;

// The directory calls fill a buffer of 255 characters. A result beyond the buffer is the
// size the platform would need: a failure, not a path.
QString directoryPath(unsigned (*call)(QString*, unsigned)) {
    constexpr unsigned bufferSize = 255;
    QString buffer;
    const unsigned length = call(&buffer, bufferSize);
    // A length of 255 already fails; 254 is the longest accepted.
    if (length == 0 || length >= bufferSize)
        return QString();
    QString path = CutAtNul(buffer.left(int(length)));
    AddBackslash(path);
    return path;
}
} // namespace

QVariant StringToVariant(const QString& text) {
    return QVariant(text);
}

QString CutAtNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString Quote(const QString& text) {
    QString quoted = text;
    // Doubling comes before the outer quotes are added, or those would be doubled too: a"b becomes
    // "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void AddBackslash(QString& path) {
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char(' '))
        --end;
    const QString trimmed = path.left(end);
    // An empty or all-blank path becomes a lone backslash.
    if (!trimmed.endsWith(QLatin1Char('\\')))
        path = trimmed + QLatin1Char('\\');
}

QString WindowsDirPath() {
    return directoryPath(windowsDirectoryCall ? windowsDirectoryCall : &win::GetWindowsDirectoryA);
}
QString SystemDirPath() {
    return directoryPath(systemDirectoryCall ? systemDirectoryCall : &win::GetSystemDirectoryA);
}
void setDirectoryCalls(DirectoryCall windowsDirectory, DirectoryCall systemDirectory) {
    windowsDirectoryCall = windowsDirectory;
    systemDirectoryCall = systemDirectory;
}

bool QueryTextValue(win::HKEY key, const QString& valueName, QString& text) {
    unsigned long type = 0;
    unsigned long size = 0;
    // Without a buffer this call only learns type and size, so another type is refused before its
    // data is read.
    if (win::RegQueryValueExA(key, valueName, &type, nullptr, &size) != win::ERROR_SUCCESS ||
        type != win::REG_SZ)
        return false;
    QByteArray buffer(qsizetype(size), ' ');
    if (win::RegQueryValueExA(key, valueName, &type, &buffer, &size) != win::ERROR_SUCCESS)
        return false;
    // Assigned only after both calls succeed; a NUL stored with the value is cut off here.
    text = CutAtNul(QString::fromUtf8(buffer));
    return true;
}

bool DeleteKey(win::HKEY key, const QString& subKey) {
    return win::RegDeleteKeyA(key, subKey) == win::ERROR_SUCCESS;
}

bool IsWinNT() {
    // Bit 0 answers this test, bit 1 the next; neither excludes the other here.
    return (kvstkit::GetWinPlatform() & 1) != 0;
}
bool IsWin95() {
    return (kvstkit::GetWinPlatform() & 2) != 0;
}

} // namespace common
