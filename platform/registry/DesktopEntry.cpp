/*
 * Builds the text of desktop entries and reads and writes their files. A command line goes from
 * execLine through the environment prefix, then argument by argument through quoting and the
 * file's escapes. That prefix depends on comparing this machine's folder with the standard one.
 * The file helpers work on raw bytes, so escaping is left to the caller.
 */
#include "platform/registry/DesktopEntry.h"

#include "platform/machine/Machine.h"

#include <algorithm>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace win::desktopentry {

namespace {

QString execArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString out = argument;
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // An empty argument is quoted as well, since a bare one would vanish between the joining
    // blanks.
    if (argument.isEmpty() || std::any_of(argument.begin(), argument.end(),
                                          [](QChar c) { return reserved.contains(c); })) {
        QString q = QStringLiteral("\"");
        for (const QChar c : out) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                q += QLatin1Char('\\');
            q += c;
        }
        out = q + QLatin1Char('"');
    }
    // Escaping comes last because the file's escapes are undone before the quoting is read. A
    // backslash thus grows twice: a\b becomes "a\\b", then "a\\\\b" in the file.
    return escapeValue(out);
}

QStringList inThisMachine(const QStringList& parts) {
    if (isStandardMachine())
        return parts;
    return QStringList{QStringLiteral("env"), QStringLiteral("KV_MACHINE=") + machineFolder()} +
           parts;
}

} // namespace

QString machineFolder() {
    return QDir::cleanPath(QFileInfo(machine::root()).absoluteFilePath());
}

bool isStandardMachine() {
    return machineFolder() ==
           QDir::cleanPath(QFileInfo(machine::standardRoot()).absoluteFilePath());
}

QString execLine(const QStringList& parts) {
    QStringList quoted;
    // The env prefix passes through the same quoting, so a machine folder with a blank stays one
    // argument.
    for (const QString& p : inThisMachine(parts))
        quoted << execArgument(p);
    return quoted.join(QLatin1Char(' '));
}

QString machineTag(const QString& folder) {
    // The path is hashed as spelled, so /a and /a/ give different tags; machineFolder() gives a
    // cleaned spelling.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("kestrova-") + QString::fromLatin1(hash.left(8)) + QLatin1Char('-');
}

QString escapeValue(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

QStringList splitArguments(const QString& text) {
    QStringList arguments;
    QString current;
    // started tells an empty quoted argument from a run of blanks: a "" b gives three arguments,
    // the middle one empty.
    bool quoted = false, started = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    return arguments;
}

std::optional<QByteArray> valueOf(const QString& path, const QByteArray& key) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // With '=' in the prefix, a search for Name passes over Name[de]=x.
    const QByteArray prefix = key + '=';
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        if (line.startsWith(prefix)) {
            if (line.endsWith('\n'))
                line.chop(1);
            return line.mid(prefix.size());
        }
    }
    return std::nullopt;
}

bool writeFile(const QString& path, const QByteArray& contents) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Without a commit QSaveFile drops its temporary file, so a failed or short write leaves the
    // old entry in place.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

} // namespace win::desktopentry
