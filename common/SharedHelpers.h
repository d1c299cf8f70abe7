#pragma once
// Small text, path, registry and platform routines shared by the organizer, the setup
// program and the uninstaller. No state; none of them shows a message.
#include "platform/registry/Registry.h"

#include <QString>
#include <QVariant>

namespace common {

QVariant StringToVariant(const QString& text);
QString CutAtNul(const QString& text);
// A text as a statement takes it: between double quotes, inner ones doubled, so it stays
// one literal whatever it holds.
QString Quote(const QString& text);
// Appends a backslash unless the right-trimmed path already ends with one; a path that
// does is left exactly as it is, trailing blanks included.
void AddBackslash(QString& path);
QString WindowsDirPath(); // with a trailing backslash; "" when the platform call fails
QString SystemDirPath();
// A platform call that fills a directory buffer: the path's length, 0 on failure, or the
// size it needs when the buffer is too small. Tests put failing calls in place of the
// platform's; nullptr puts the platform's own back.
using DirectoryCall = unsigned (*)(QString* buffer, unsigned size);
void setDirectoryCalls(DirectoryCall windowsDirectory, DirectoryCall systemDirectory);
// True and the text when the value is a REG_SZ; false and the text unchanged otherwise.
bool QueryTextValue(win::HKEY key, const QString& valueName, QString& text);
bool DeleteKey(win::HKEY key, const QString& subKey);
bool IsWinNT();
bool IsWin95();

} // namespace common
