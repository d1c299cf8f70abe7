#pragma once
// The setup program's path routines that look at the text alone: no file system, no state.
#include <optional>
#include <QString>

namespace kvsetup {

// The path begins with two separators (slash or backslash, in any mix); also true for an
// empty path and for a lone "\" or "/".
bool IsUncPath(const QString& path);
// Server and share of a network path ("\\srv\share" of "\\srv\share\dir\f"); the whole path
// when it has no further backslash; nothing for a path that is not a network path or has no
// backslash from the third character on.
std::optional<QString> UncSharePart(const QString& path);
// The text after the last backslash, or when none after the last ":", else the whole path.
QString FileNamePart(const QString& path);
// The text after the last "." of the name part; empty when there is none.
QString ExtensionOf(const QString& name);
// Between double quotes when the path holds a blank or a comma.
QString QuoteIfNeeded(const QString& path);
// "X:\" for a path whose second character is ":", else "".
QString DriveRootOf(const QString& path);
// One leading and one trailing double quote removed when present.
QString StripQuotes(const QString& text);

} // namespace kvsetup
