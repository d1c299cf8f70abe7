#include "platform/registry/RegText.h"

#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

namespace win::regtext {

namespace {

const QString regedit4 = QStringLiteral("REGEDIT4");
const QString regedit5 = QStringLiteral("Windows Registry Editor Version 5.00");

// Key paths are nearly always ASCII, whose folding is plain lower case; Unicode's tables are
// only needed for the rest.
QString fold(const QString& path) {
    bool upper = false;
    for (const QChar c : path) {
        if (c.unicode() >= 0x80)
            return path.toCaseFolded();
        upper = upper || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }
    if (!upper)
        return path;
    QString folded(path.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (const QChar c : path)
        *out++ = c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
    return folded;
}

// Windows .reg files come as UTF-16 with a byte-order mark or in the ANSI code page; ours
// are UTF-8. Text that is not UTF-8 is read as Latin-1 rather than losing characters.
QString decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A quoted name or text starting at text[*pos] == '"'; only \\ and \" are escapes, as
// REGEDIT writes them. Leaves *pos after the closing quote.
bool readQuoted(const QString& text, qsizetype* pos, QString* out) {
    out->clear();
    qsizetype i = *pos + 1;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            *pos = i + 1;
            return true;
        }
        if (c == QLatin1Char('\\') && i + 1 < text.size() &&
            (text.at(i + 1) == QLatin1Char('\\') || text.at(i + 1) == QLatin1Char('"'))) {
            out->append(text.at(i + 1));
            i += 2;
            continue;
        }
        out->append(c);
        ++i;
    }
    return false;
}

QString quoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

bool readHexBytes(const QString& list, QByteArray* out) {
    out->clear();
    const QString trimmed = list.trimmed();
    if (trimmed.isEmpty())
        return true;
    for (const QString& part : trimmed.split(QLatin1Char(','))) {
        const QString byte = part.trimmed();
        if (byte.isEmpty() || byte.size() > 2 || !isHexDigit(byte.at(0)) ||
            (byte.size() == 2 && !isHexDigit(byte.at(1))))
            return false;
        out->append(char(byte.toUInt(nullptr, 16)));
    }
    return true;
}

// A REG_SZ holds text: it ends at its first NUL.
QByteArray textBytes(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

QByteArray textFromUtf16(const QByteArray& bytes) {
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(uchar(bytes.at(i)) | (uchar(bytes.at(i + 1)) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text.toUtf8();
}

// The data part of a value line: "text", dword:XXXXXXXX, hex:.., hex(N):.. or - (delete).
bool readData(const QString& data, bool unicode, ValueChange* change, QString* error) {
    if (data == QLatin1String("-")) {
        change->remove = true;
        return true;
    }
    Value& v = change->value;
    if (data.startsWith(QLatin1Char('"'))) {
        QString text;
        qsizetype pos = 0;
        if (!readQuoted(data, &pos, &text) || !data.mid(pos).trimmed().isEmpty()) {
            *error = QStringLiteral("bad text value");
            return false;
        }
        v.type = typeSz;
        v.data = textBytes(text.toUtf8());
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        if (digits.isEmpty() || digits.size() > 8 ||
            !std::all_of(digits.begin(), digits.end(), isHexDigit)) {
            *error = QStringLiteral("bad dword value");
            return false;
        }
        quint32 n = digits.toUInt(nullptr, 16);
        v.type = typeDword;
        v.data = QByteArray(4, '\0');
        qToLittleEndian(n, v.data.data());
        return true;
    }
    if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
        qsizetype colon = data.indexOf(QLatin1Char(':'));
        unsigned long type = typeBinary;
        if (colon == 3) {
            type = typeBinary;
        } else if (colon > 5 && data.at(3) == QLatin1Char('(') &&
                   data.at(colon - 1) == QLatin1Char(')')) {
            const QString number = data.mid(4, colon - 5);
            bool ok = false;
            type = number.toULong(&ok, 16);
            if (!ok || number.size() > 8 ||
                !std::all_of(number.begin(), number.end(), isHexDigit)) {
                *error = QStringLiteral("bad value type");
                return false;
            }
        } else {
            *error = QStringLiteral("bad hex value");
            return false;
        }
        QByteArray bytes;
        if (!readHexBytes(data.mid(colon + 1), &bytes)) {
            *error = QStringLiteral("bad hex bytes");
            return false;
        }
        v.type = type;
        if (type == typeSz)
            v.data = unicode ? textFromUtf16(bytes) : textBytes(bytes);
        else
            v.data = bytes;
        return true;
    }
    *error = QStringLiteral("unknown value data");
    return false;
}

bool readHeader(const QString& line, Section* section, QString* error) {
    if (!line.endsWith(QLatin1Char(']'))) {
        *error = QStringLiteral("bad key header");
        return false;
    }
    QString inner = line.mid(1, line.size() - 2);
    if (inner.startsWith(QLatin1Char('-'))) {
        section->removeKey = true;
        inner = inner.mid(1);
    }
    const qsizetype slash = inner.indexOf(QLatin1Char('\\'));
    section->root = (slash < 0 ? inner : inner.left(slash)).toUpper();
    section->path = slash < 0 ? QString() : normalizePath(inner.mid(slash + 1));
    if (section->root.isEmpty() || !section->root.startsWith(QLatin1String("HKEY_"))) {
        *error = QStringLiteral("bad root key");
        return false;
    }
    return true;
}

void appendHex(QString* line, const QByteArray& bytes) {
    // Wrapped as REGEDIT wraps long values, so a user can read the file.
    qsizetype width = line->size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QString byte = QStringLiteral("%1").arg(uchar(bytes.at(i)), 2, 16, QLatin1Char('0'));
        if (i > 0) {
            line->append(QLatin1Char(','));
            ++width;
            if (width > 74) {
                line->append(QStringLiteral("\\\n  "));
                width = 2;
            }
        }
        line->append(byte);
        width += 2;
    }
}

// A value replaced keeps the spelling of its name.
void setKeyValue(Key& key, const Value& value) {
    for (Value& v : key.values) {
        if (v.name.compare(value.name, Qt::CaseInsensitive) == 0) {
            const QString name = v.name;
            v = value;
            v.name = name;
            return;
        }
    }
    key.values.append(value);
}

bool plainText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
}

} // namespace

bool PathLess::operator()(const QString& a, const QString& b) const {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The separator sorts before every character, so a key's subtree follows it.
        const unsigned x = a.at(i) == QLatin1Char('\\') ? 0 : a.at(i).unicode() + 1u;
        const unsigned y = b.at(i) == QLatin1Char('\\') ? 0 : b.at(i).unicode() + 1u;
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

QString normalizePath(const QString& path) {
    // Paths come clean from the programs nearly always; only an untidy one is rebuilt.
    const QLatin1Char separator('\\');
    bool clean = true;
    bool afterSeparator = true; // the start counts as one: a leading separator is untidy
    for (const QChar c : path) {
        const bool isSeparator = c == separator;
        clean = clean && !(isSeparator && afterSeparator);
        afterSeparator = isSeparator;
    }
    if (clean && (!afterSeparator || path.isEmpty()))
        return path;
    return path.split(separator, Qt::SkipEmptyParts).join(separator);
}

bool isValidKeyName(const QString& component) {
    return !component.isEmpty() && !component.contains(QLatin1Char('\\')) &&
           isValidValueName(component);
}

bool isValidValueName(const QString& name) {
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) &&
           !name.contains(QChar(0));
}

Hive::Hive() {
    m_keys.emplace(QString(), Key{});
}

const Key* Hive::find(const QString& path) const {
    const auto it = m_keys.find(fold(normalizePath(path)));
    return it == m_keys.end() ? nullptr : &it->second;
}

Key* Hive::find(const QString& path) {
    const auto it = m_keys.find(fold(normalizePath(path)));
    return it == m_keys.end() ? nullptr : &it->second;
}

Key& Hive::create(const QString& path) {
    Key* key = &m_keys.find(QString())->second;
    QString spelled;
    for (const QString& component : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        const QString candidate =
            spelled.isEmpty() ? component : spelled + QLatin1Char('\\') + component;
        auto it = m_keys.find(fold(candidate));
        if (it == m_keys.end())
            it = m_keys.emplace(fold(candidate), Key{candidate, {}}).first;
        key = &it->second;
        spelled = key->path;
    }
    return *key;
}

bool Hive::remove(const QString& path) {
    const QString folded = fold(normalizePath(path));
    if (folded.isEmpty()) {
        m_keys.clear();
        m_keys.emplace(QString(), Key{});
        return true;
    }
    auto it = m_keys.find(folded);
    if (it == m_keys.end())
        return false;
    const QString prefix = folded + QLatin1Char('\\');
    while (it != m_keys.end() && (it->first == folded || it->first.startsWith(prefix)))
        it = m_keys.erase(it);
    return true;
}

const Value* Hive::value(const QString& path, const QString& name) const {
    const Key* key = find(path);
    if (!key)
        return nullptr;
    for (const Value& v : key->values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

void Hive::setValue(const QString& path, const Value& value) {
    setKeyValue(create(path), value);
}

bool Hive::removeValue(const QString& path, const QString& name) {
    Key* key = find(path);
    if (!key)
        return false;
    for (qsizetype i = 0; i < key->values.size(); ++i) {
        if (key->values.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            key->values.removeAt(i);
            return true;
        }
    }
    return false;
}

QList<const Key*> Hive::keys() const {
    QList<const Key*> all;
    all.reserve(qsizetype(m_keys.size()));
    for (const auto& [folded, key] : m_keys)
        all.append(&key);
    return all;
}

bool Hive::operator==(const Hive& other) const {
    if (m_keys.size() != other.m_keys.size())
        return false;
    for (auto a = m_keys.begin(), b = other.m_keys.begin(); a != m_keys.end(); ++a, ++b) {
        if (a->first != b->first || a->second.path != b->second.path ||
            a->second.values != b->second.values)
            return false;
    }
    return true;
}

bool parse(const QByteArray& bytes, Document* document, QString* error) {
    document->sections.clear();
    const QStringList lines = decode(bytes).split(QLatin1Char('\n'));
    qsizetype i = 0;
    auto lineAt = [&](qsizetype n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    };
    auto fail = [&](qsizetype n, const QString& reason) {
        *error = QStringLiteral("line %1: %2").arg(n + 1).arg(reason);
        document->sections.clear();
        return false;
    };
    while (i < lines.size() && lineAt(i).trimmed().isEmpty())
        ++i;
    if (i == lines.size())
        return fail(0, QStringLiteral("no REGEDIT header"));
    const QString header = lineAt(i).trimmed();
    if (header != regedit4 && header != regedit5)
        return fail(i, QStringLiteral("no REGEDIT header"));
    const bool unicode = header == regedit5;

    for (++i; i < lines.size(); ++i) {
        const qsizetype first = i;
        QString line = lineAt(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            Section section;
            if (!readHeader(line, &section, error))
                return fail(i, *error);
            document->sections.append(section);
            continue;
        }
        if (document->sections.isEmpty())
            return fail(i, QStringLiteral("value outside a key"));

        ValueChange change;
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (!line.startsWith(QLatin1Char('"')) ||
                   !readQuoted(line, &pos, &change.value.name)) {
            return fail(i, QStringLiteral("bad value name"));
        }
        change.name = change.value.name;
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            return fail(i, QStringLiteral("'=' expected"));
        QString data = line.mid(pos + 1).trimmed();
        // Long hex values go on over lines that end in a backslash.
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            while (data.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                data.chop(1);
                data += lineAt(++i).trimmed();
            }
        }
        if (!readData(data, unicode, &change, error))
            return fail(first, *error);
        document->sections.last().values.append(change);
    }
    return true;
}

void apply(const Document& document, const QString& root, Hive* hive) {
    for (const Section& section : document.sections) {
        if (section.root != root)
            continue;
        if (section.removeKey) {
            // Removing a whole hive is never what a .reg file means.
            if (!section.path.isEmpty())
                hive->remove(section.path);
            continue;
        }
        Key& key = hive->create(section.path);
        for (const ValueChange& change : section.values) {
            if (change.remove)
                hive->removeValue(section.path, change.name);
            else
                setKeyValue(key, change.value);
        }
    }
}

bool parseHive(const QByteArray& bytes, const QString& root, Hive* hive, QString* error) {
    *hive = Hive();
    if (bytes.trimmed().isEmpty())
        return true;
    Document document;
    if (!parse(bytes, &document, error))
        return false;
    for (const Section& section : document.sections) {
        if (section.root != root) {
            *error = QStringLiteral("key outside %1").arg(root);
            return false;
        }
    }
    apply(document, root, hive);
    return true;
}

QByteArray serialize(const Hive& hive, const QString& root) {
    QString out = regedit4 + QStringLiteral("\n\n");
    for (const Key* key : hive.keys()) {
        if (key->path.isEmpty() && key->values.isEmpty())
            continue;
        out += QLatin1Char('[') + root;
        if (!key->path.isEmpty())
            out += QLatin1Char('\\') + key->path;
        out += QStringLiteral("]\n");
        for (const Value& v : key->values) {
            QString line = v.name.isEmpty() ? QStringLiteral("@") : quoted(v.name);
            line += QLatin1Char('=');
            if (v.type == typeSz && plainText(v.data)) {
                line += quoted(QString::fromUtf8(v.data));
            } else if (v.type == typeDword && v.data.size() == 4) {
                line += QStringLiteral("dword:%1")
                            .arg(qFromLittleEndian<quint32>(v.data.constData()), 8, 16,
                                 QLatin1Char('0'));
            } else {
                QByteArray bytes = v.data;
                if (v.type == typeSz)
                    bytes.append('\0');
                line += v.type == typeBinary ? QStringLiteral("hex:")
                                             : QStringLiteral("hex(%1):").arg(v.type, 0, 16);
                appendHex(&line, bytes);
            }
            out += line + QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

} // namespace win::regtext
