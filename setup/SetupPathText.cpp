#include "setup/SetupPathText.h"

namespace kvsetup {

bool IsUncPath(const QString& path) {
    // Asked of every name of every line of a setup list: the two characters are looked at
    // directly.
    const auto separator = [](QChar c) { return c == u'\\' || c == u'/'; };
    if (path.size() < 2)
        return path.isEmpty() || separator(path.front());
    return separator(path.at(0)) && separator(path.at(1));
}

std::optional<QString> UncSharePart(const QString& path) {
    if (!IsUncPath(path))
        return std::nullopt;
    // The search starts after the two leading separators: "\\server\share\dir" gives
    // "\\server\share", and "\\server" gives nothing.
    const qsizetype first = path.indexOf(QLatin1Char('\\'), 2);
    if (first < 0)
        return std::nullopt;
    const qsizetype second = path.indexOf(QLatin1Char('\\'), first + 1);
    return second < 0 ? path : path.left(second);
}

QString FileNamePart(const QString& path) {
    qsizetype p = path.lastIndexOf(QLatin1Char('\\'));
    // Without a backslash the drive colon is the border, so "C:setup.exe" gives "setup.exe".
    if (p < 0)
        p = path.lastIndexOf(QLatin1Char(':'));
    return p < 0 ? path : path.mid(p + 1);
}

QString ExtensionOf(const QString& name) {
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name.at(i);
        // Stopping at a separator keeps a dot in a folder name from counting: "a.b\readme" has no
        // extension.
        if (c == QLatin1Char('\\') || c == QLatin1Char('/'))
            return QString();
        if (c == QLatin1Char('.'))
            return name.mid(i + 1);
    }
    return QString();
}

QString QuoteIfNeeded(const QString& path) {
    if (path.contains(QLatin1Char(' ')) || path.contains(QLatin1Char(',')))
        return QLatin1Char('"') + path + QLatin1Char('"');
    return path;
}

QString DriveRootOf(const QString& path) {
    if (path.size() > 1 && path.at(1) == QLatin1Char(':'))
        return path.left(1) + QStringLiteral(":\\");
    return QString();
}

QString StripQuotes(const QString& text) {
    QString t = text;
    if (t.startsWith(QLatin1Char('"')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('"')))
        t.chop(1);
    return t;
}

} // namespace kvsetup
