// Any text as the lines of one [Files] section. Every line is either refused (the reader then
// names it in the invalid-line box) or gives a record that keeps the list's rules; a split file
// still open when the lines run out is refused as well. Nothing may crash or hang.
#include "platform/runtime/RuntimeError.h"
#include "setup/SetupListLine.h"
#include "setup/SetupPathText.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The machine-free stand-ins of the directory rule: a relative directory lies in C:\KV\, a
// full one must begin with a drive and a backslash.
QString expand(QStringView field) {
    if (field.startsWith(QLatin1String("$(AppPath)"), Qt::CaseInsensitive))
        return QStringLiteral("C:\\KV\\") + field.mid(10).toString();
    if ((field.size() > 1 && field.at(1) == QLatin1Char(':')) ||
        field.startsWith(QLatin1Char('\\')))
        return field.toString();
    return QStringLiteral("C:\\KV\\") + field.toString();
}

QString normalize(const QString& dir) {
    if (dir.size() < 3 || dir.at(1) != QLatin1Char(':') || dir.at(2) != QLatin1Char('\\'))
        return QString();
    return dir.endsWith(QLatin1Char('\\')) ? dir : dir + QLatin1Char('\\');
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const kvsetup::ListLineRules rules{[](QStringView field) { return normalize(expand(field)); }};
    QString chain;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        kvsetup::FileRecord r;
        const QString before = chain;
        if (!kvsetup::ParseFileLineText(line, r, chain, rules)) {
            chain.clear(); // the reader ends the setup after an invalid line
            continue;
        }
        check(r.Disk >= 1 && r.Disk <= 32767);
        check(!r.SourceName.isEmpty() && !r.DestName.isEmpty());
        check(!kvsetup::IsUncPath(r.SourceName) && !kvsetup::IsUncPath(r.DestName));
        check(r.FileSize >= 0);
        check(!(r.IsShared && r.IsSystemFile));
        if (r.TargetDir.isEmpty())
            check(!before.isEmpty()); // a part line needs an open split file
        else
            check(r.TargetDir == QLatin1String("?") || r.TargetDir.endsWith(QLatin1Char('\\')));
        check(r.Split ? chain.compare(r.DestName, Qt::CaseInsensitive) == 0 : chain.isEmpty());

        qsizetype pos = 0;
        bool failed = false;
        while (pos < line.size()) {
            const qsizetype at = pos;
            kvsetup::NextListField(line, pos, failed);
            pos = pos > at ? pos + 1 : at + 1;
        }
    }
    // Fields on their own: a date either passes the test and converts, or is refused.
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    if (kvsetup::IsListDate(firstLine))
        check(kvsetup::ParseListDate(firstLine).isValid());
    try {
        kvsetup::ParseListDate(firstLine);
    } catch (const vb::RuntimeError&) {
    }
    win::VS_FIXEDFILEINFO v;
    kvsetup::ParseVersionText(firstLine, v);
    return 0;
}
