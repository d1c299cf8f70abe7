#pragma once
// XDG desktop entries as the platform writes them for the desktop: the log-on start of the Run
// key and the application menu of the Start Menu. Each mirror marks its entries with a key of
// its own, so an entry another program wrote is never changed or removed.
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace win::desktopentry {

// The Exec key's value that starts a program (its Linux path, then its arguments) in this
// machine: a launcher has no KV_MACHINE of its own, so a machine other than the one a program
// finds by itself is named through env. Each part is quoted as one argument: reserved
// characters put it in double quotes, where a double quote, "`", "$" and a backslash take a
// backslash; "%" is doubled; then the file's own escapes apply, as to any string value.
QString execLine(const QStringList& parts);
// A string value with the file's escapes (backslash, line breaks, tab).
QString escapeValue(const QString& text);
// Arguments as Windows splits a command line: blanks separate, double quotes group.
QStringList splitArguments(const QString& text);

// This machine's folder, absolute, as an entry started from anywhere must name it.
QString machineFolder();
// Whether a program started without KV_MACHINE finds this machine by itself.
bool isStandardMachine();
// "kestrova-<8 hex digits of the folder>-": the same in every process for the same machine
// folder, so each machine's entries have names of their own.
QString machineTag(const QString& folder);

// The raw value of the first line "key=..." in the file; none when the file cannot be read or
// has no such line.
std::optional<QByteArray> valueOf(const QString& path, const QByteArray& key);
// Writes the file whole under a temporary name and then names it, so a reader (or a kill)
// never meets half an entry; an identical file is left untouched. False when it failed.
bool writeFile(const QString& path, const QByteArray& contents);

} // namespace win::desktopentry
