// The machine's own settings files in its root folder: drives.ini and machine.ini.
#include "platform/machine/MachineInternal.h"

#include <algorithm>
#include <QTextStream>
#include <sys/stat.h>

namespace win::machine {

namespace detail {

// Read as they stand at each question: a file is small and most machines have none, so the
// common case is one look that finds nothing.
IniSections machineFile(const QString& name) {
    return readIniFile(root() + QLatin1Char('/') + name);
}

} // namespace detail

QHash<QString, QHash<QString, QString>> readIniFile(const QString& linuxPath) {
    QHash<QString, QHash<QString, QString>> sections;
    // A failed open would cost a file object and its error text each time.
    struct stat st {};
    if (::stat(detail::NativePath(linuxPath).c_str(), &st) != 0)
        return sections;
    QFile file(linuxPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    QString current;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed().toLower();
            sections[current];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        auto& section = sections[current];
        if (!section.contains(key))
            section.insert(key, line.mid(eq + 1).trimmed());
    }
    return sections;
}

PlatformKind platformKind() {
    PlatformKind kind;
    const auto ini = detail::machineFile(QStringLiteral("machine.ini"));
    const auto section = ini.value(QStringLiteral("platform"));
    kind.nt =
        section.value(QStringLiteral("family")).compare(QLatin1String("NT"), Qt::CaseInsensitive) ==
        0;
    kind.newShell =
        section.value(QStringLiteral("newshell"), QStringLiteral("1")) != QLatin1String("0");
    return kind;
}

bool protocolSequenceInstalled(const QString& protseq) {
    const auto ini = detail::machineFile(QStringLiteral("machine.ini"));
    const QString listed =
        ini.value(QStringLiteral("network")).value(QStringLiteral("protocolsequences"));
    const QStringList names = listed.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return !protseq.isEmpty() && std::any_of(names.begin(), names.end(), [&](const QString& n) {
        return n.trimmed().compare(protseq, Qt::CaseInsensitive) == 0;
    });
}

} // namespace win::machine
