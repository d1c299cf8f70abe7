#include "platform/registry/RegText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

namespace win::regtext {

namespace {

const QByteArray regedit4 = QByteArrayLiteral("REGEDIT4");
const QByteArray regedit5 = QByteArrayLiteral("Windows Registry Editor Version 5.00");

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

// Eight bytes at a time: a hive is nearly always plain ASCII, which needs no closer look.
bool isAscii(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; p < end; ++p) {
        if (uchar(*p) >= 0x80)
            return false;
    }
    return true;
}

// Windows .reg files come as UTF-16 with a byte-order mark or in the ANSI code page; ours
// are UTF-8, which the reader works on. Text that is not UTF-8 is read as Latin-1 rather
// than losing characters.
QByteArray utf8Of(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QString(QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2))).toUtf8();
    if (bytes.startsWith("\xFE\xFF"))
        return QString(QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2))).toUtf8();
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (isAscii(body) || QByteArrayView(body).isValidUtf8())
        return body;
    return QString::fromLatin1(body).toUtf8();
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length in bytes of the white space (as Unicode counts it) that starts at text[pos],
// or 0; text is UTF-8.
qsizetype spaceAt(QByteArrayView text, qsizetype pos) {
    const auto b = [&](qsizetype i) { return pos + i < text.size() ? uchar(text[pos + i]) : 0; };
    const uchar c = b(0);
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return 1;
    if (c == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0))
        return 2; // U+0085, U+00A0
    if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80)
        return 3; // U+1680
    if (c == 0xE2 && b(1) == 0x80 && (b(2) <= 0x8A || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
        return b(2) >= 0x80 ? 3 : 0; // U+2000..U+200A, U+2028, U+2029, U+202F
    if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F)
        return 3; // U+205F
    if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80)
        return 3; // U+3000
    return 0;
}

// The same for white space that ends at text[end - 1].
qsizetype spaceBefore(QByteArrayView text, qsizetype end) {
    for (qsizetype length = 1; length <= 3 && length <= end; ++length) {
        if (spaceAt(text, end - length) == length)
            return length;
    }
    return 0;
}

// As QString::trimmed, on UTF-8.
QByteArrayView trimmed(QByteArrayView text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    for (qsizetype n; from < to && (n = spaceAt(text, from)) > 0;)
        from += n;
    for (qsizetype n; to > from && (n = spaceBefore(text, to)) > 0;)
        to -= n;
    return text.sliced(from, to - from);
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix) {
    return text.size() >= prefix.size() &&
           qstrnicmp(text.data(), prefix.data(), size_t(prefix.size())) == 0;
}

// A quoted name or text starting at text[*pos] == '"'; only \\ and \" are escapes, as
// REGEDIT writes them. Leaves *pos after the closing quote. Made in one piece: a large hive
// holds many.
// *out is a part of text when it has no escapes, else the unescaped text in *buffer.
bool readQuoted(QByteArrayView text, qsizetype* pos, QByteArrayView* out, QByteArray* buffer) {
    qsizetype end = *pos + 1;
    qsizetype escapes = 0;
    while (end < text.size() && text[end] != '"') {
        if (text[end] == '\\' && end + 1 < text.size() &&
            (text[end + 1] == '\\' || text[end + 1] == '"')) {
            ++escapes;
            ++end;
        }
        ++end;
    }
    if (end >= text.size())
        return false;
    const QByteArrayView body = text.sliced(*pos + 1, end - *pos - 1);
    *pos = end + 1;
    if (escapes == 0) {
        *out = body;
        return true;
    }
    *buffer = QByteArray(body.size() - escapes, Qt::Uninitialized);
    char* to = buffer->data();
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == '\\' && i + 1 < body.size() && (body[i + 1] == '\\' || body[i + 1] == '"'))
            ++i;
        *to++ = body[i];
    }
    *out = *buffer;
    return true;
}

void appendQuoted(QByteArray* out, QByteArrayView text) {
    out->append('"');
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' || text[i] == '"') {
            out->append(text.sliced(from, i - from));
            out->append('\\');
            from = i;
        }
    }
    out->append(text.sliced(from));
    out->append('"');
}

bool readHexBytes(QByteArrayView list, QByteArray* out) {
    out->clear();
    list = trimmed(list);
    if (list.isEmpty())
        return true;
    out->reserve(list.size() / 3 + 1);
    qsizetype from = 0;
    for (;;) {
        qsizetype comma = list.indexOf(',', from);
        const qsizetype end = comma < 0 ? list.size() : comma;
        const QByteArrayView byte = trimmed(list.sliced(from, end - from));
        if (byte.isEmpty() || byte.size() > 2 || !isHexDigit(byte[0]) ||
            (byte.size() == 2 && !isHexDigit(byte[1])))
            return false;
        out->append(char(QByteArray::fromRawData(byte.data(), byte.size()).toUInt(nullptr, 16)));
        if (comma < 0)
            return true;
        from = comma + 1;
    }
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
bool readData(QByteArrayView data, bool unicode, ValueChange* change, QString* error) {
    if (data == "-") {
        change->remove = true;
        return true;
    }
    Value& v = change->value;
    if (data.startsWith('"')) {
        QByteArrayView text;
        QByteArray buffer;
        qsizetype pos = 0;
        if (!readQuoted(data, &pos, &text, &buffer) || !trimmed(data.sliced(pos)).isEmpty()) {
            *error = QStringLiteral("bad text value");
            return false;
        }
        v.type = typeSz;
        // A REG_SZ holds text: it ends at its first NUL.
        const qsizetype nul = text.indexOf('\0');
        v.data = (nul < 0 ? text : text.first(nul)).toByteArray();
        return true;
    }
    if (startsWithNoCase(data, "dword:")) {
        const QByteArrayView digits = trimmed(data.sliced(6));
        if (digits.isEmpty() || digits.size() > 8 ||
            !std::all_of(digits.begin(), digits.end(), isHexDigit)) {
            *error = QStringLiteral("bad dword value");
            return false;
        }
        const quint32 n = digits.toByteArray().toUInt(nullptr, 16);
        v.type = typeDword;
        v.data = QByteArray(4, '\0');
        qToLittleEndian(n, v.data.data());
        return true;
    }
    if (startsWithNoCase(data, "hex")) {
        const qsizetype colon = data.indexOf(':');
        unsigned long type = typeBinary;
        if (colon == 3) {
            type = typeBinary;
        } else if (colon > 5 && data[3] == '(' && data[colon - 1] == ')') {
            const QByteArrayView number = data.sliced(4, colon - 5);
            if (number.size() > 8 || !std::all_of(number.begin(), number.end(), isHexDigit)) {
                *error = QStringLiteral("bad value type");
                return false;
            }
            type = number.toByteArray().toULong(nullptr, 16);
        } else {
            *error = QStringLiteral("bad hex value");
            return false;
        }
        QByteArray bytes;
        if (!readHexBytes(data.sliced(colon + 1), &bytes)) {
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

bool readHeader(QByteArrayView line, Section* section, QString* error) {
    if (!line.endsWith(']')) {
        *error = QStringLiteral("bad key header");
        return false;
    }
    QString inner = QString::fromUtf8(line.sliced(1, line.size() - 2));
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

// What the reader finds, in the order of the text.
class Sink {
public:
    virtual ~Sink() = default;
    // False, with the reason, to stop the reading.
    virtual bool section(const Section& section, QString* error) = 0;
    virtual void value(ValueChange& change) = 0; // may take what it holds
};

// The lines from `from` up to the next key header: at most the section's values, which are
// then kept together.
qsizetype linesOfSection(QByteArrayView all, qsizetype from) {
    qsizetype lines = 0;
    while (from < all.size()) {
        qsizetype start = from;
        while (start < all.size() && (all[start] == ' ' || all[start] == '\t'))
            ++start;
        if (start < all.size() && all[start] == '[')
            break;
        const qsizetype end = all.indexOf('\n', from);
        if (end < 0)
            break;
        ++lines;
        from = end + 1;
    }
    return lines + 1;
}

// Reads .reg text line by line without copying it, handing each section and value to the
// sink as it comes.
bool read(const QByteArray& bytes, Sink& sink, QString* error) {
    const QByteArray text = utf8Of(bytes);
    const QByteArrayView all(text);
    qsizetype next = 0; // where the line after the current one starts; all.size() + 1 at the end
    qsizetype number = -1;
    auto nextLine = [&](QByteArrayView* line) {
        if (next > all.size())
            return false;
        const qsizetype end = all.indexOf('\n', next);
        const qsizetype stop = end < 0 ? all.size() : end;
        QByteArrayView l = all.sliced(next, stop - next);
        if (l.endsWith('\r'))
            l.chop(1);
        *line = l;
        next = stop + 1;
        ++number;
        return true;
    };
    auto fail = [&](qsizetype n, const QString& reason) {
        *error = QStringLiteral("line %1: %2").arg(n + 1).arg(reason);
        return false;
    };
    QByteArrayView line;
    bool any = false;
    while ((any = nextLine(&line)) && trimmed(line).isEmpty()) {
    }
    if (!any)
        return fail(0, QStringLiteral("no REGEDIT header"));
    const QByteArrayView header = trimmed(line);
    if (header != regedit4 && header != regedit5)
        return fail(number, QStringLiteral("no REGEDIT header"));
    const bool unicode = header == regedit5;

    bool inSection = false;
    ValueChange change;
    QByteArrayView name;
    QByteArray nameBuffer;
    QByteArray joined;
    while (nextLine(&line)) {
        const qsizetype first = number;
        line = trimmed(line);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            Section section;
            section.lines = linesOfSection(all, next);
            if (!readHeader(line, &section, error) || !sink.section(section, error))
                return fail(number, *error);
            inSection = true;
            continue;
        }
        if (!inSection)
            return fail(number, QStringLiteral("value outside a key"));

        change = ValueChange{};
        qsizetype pos = 0;
        if (line.startsWith('@')) {
            pos = 1;
        } else if (!line.startsWith('"') || !readQuoted(line, &pos, &name, &nameBuffer)) {
            return fail(number, QStringLiteral("bad value name"));
        } else {
            change.value.name = QString::fromUtf8(name);
        }
        change.name = change.value.name;
        while (pos < line.size() && spaceAt(line, pos) > 0)
            pos += spaceAt(line, pos);
        if (pos >= line.size() || line[pos] != '=')
            return fail(number, QStringLiteral("'=' expected"));
        QByteArrayView data = trimmed(line.sliced(pos + 1));
        // Long hex values go on over lines that end in a backslash.
        if (startsWithNoCase(data, "hex") && data.endsWith('\\')) {
            joined = data.toByteArray();
            QByteArrayView more;
            while (joined.endsWith('\\') && nextLine(&more)) {
                joined.chop(1);
                joined += trimmed(more);
            }
            data = joined;
        }
        if (!readData(data, unicode, &change, error))
            return fail(first, *error);
        sink.value(change);
    }
    return true;
}

// A value replaced keeps the spelling of its name.
void replaceKeeping(Value& earlier, Value&& value) {
    QString name = std::move(earlier.name);
    earlier = std::move(value);
    earlier.name = std::move(name);
}

void setKeyValue(Key& key, const Value& value) {
    const qsizetype at = key.index.find(key.values, value.name);
    if (at >= 0) {
        replaceKeeping(key.values[at], Value(value));
        return;
    }
    key.values.append(value);
    key.index.insert(key.values, key.values.size() - 1);
}

// Values appended to the key from `from` on without the index, as a reader does: indexed
// now, each one that repeats an earlier name going into the earlier one's place.
void indexFrom(Key& key, qsizetype from) {
    if (from >= key.values.size())
        return;
    key.index.reserve(key.values.size());
    // The hashes first, so the slot of each name is asked for from memory a few names ahead
    // of its look-up: the index of a large key does not fit in the cache.
    const qsizetype count = key.values.size() - from;
    std::vector<quint32> hashes(std::size_t(count), 0);
    for (qsizetype i = 0; i < count; ++i)
        hashes[std::size_t(i)] = ValueIndex::hashOf(key.values.at(from + i).name);
    constexpr qsizetype ahead = 16;
    for (qsizetype i = 0; i < std::min(ahead, count); ++i)
        key.index.prefetch(hashes[std::size_t(i)]);
    qsizetype kept = from;
    for (qsizetype i = from; i < key.values.size(); ++i) {
        const qsizetype n = i - from;
        if (n + ahead < count)
            key.index.prefetch(hashes[std::size_t(n + ahead)]);
        const quint32 hash = hashes[std::size_t(n)];
        const qsizetype at = key.index.find(key.values, key.values.at(i).name, hash);
        if (at >= 0) {
            replaceKeeping(key.values[at], std::move(key.values[i]));
            continue;
        }
        if (kept != i)
            key.values[kept] = std::move(key.values[i]);
        key.index.insert(kept, hash);
        ++kept;
    }
    key.values.resize(kept);
}

bool removeKeyValue(Key& key, const QString& name) {
    const qsizetype at = key.index.find(key.values, name);
    if (at < 0)
        return false;
    key.values.removeAt(at);
    key.index.rebuild(key.values);
    return true;
}

// Applies sections and their values to a hive in order. The values of a section are
// appended as they come and indexed when the section ends, in one pass that knows their
// number.
class Applier {
public:
    explicit Applier(Hive* hive) : m_hive(hive) {}
    ~Applier() { finish(); }
    void section(const Section& section) {
        finish();
        if (section.removeKey) {
            // Removing a whole hive is never what a .reg file means.
            if (!section.path.isEmpty())
                m_hive->remove(section.path);
            return;
        }
        m_key = &m_hive->create(section.path);
        m_from = m_key->values.size();
        m_key->values.reserve(m_from + section.lines);
    }
    void value(ValueChange change) {
        if (!m_key)
            return; // a value under [-KEY] has no key to go to
        if (change.remove) {
            indexFrom(*m_key, m_from);
            removeKeyValue(*m_key, change.name);
            m_from = m_key->values.size();
        } else {
            m_key->values.append(std::move(change.value));
        }
    }
    void finish() {
        if (m_key)
            indexFrom(*m_key, m_from);
        m_key = nullptr;
    }

private:
    Hive* m_hive;
    Key* m_key = nullptr;
    qsizetype m_from = 0;
};

// Text and no control characters but tabs: written as a quoted string.
bool plainText(const QByteArray& bytes) {
    return QByteArrayView(bytes).isValidUtf8() &&
           std::none_of(bytes.begin(), bytes.end(),
                        [](char c) { return uchar(c) < 0x20 && c != '\t'; });
}

void appendHex(QByteArray* out, qsizetype width, const QByteArray& bytes) {
    // Wrapped as REGEDIT wraps long values, so a user can read the file.
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out->append(',');
            ++width;
            if (width > 74) {
                out->append("\\\n  ");
                width = 2;
            }
        }
        const uchar b = uchar(bytes.at(i));
        out->append(digits[b >> 4]);
        out->append(digits[b & 15]);
        width += 2;
    }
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
            it = m_keys.emplace(fold(candidate), Key{candidate, {}, {}}).first;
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
    const qsizetype at = key->index.find(key->values, name);
    return at < 0 ? nullptr : &key->values.at(at);
}

void Hive::setValue(const QString& path, const Value& value) {
    setKeyValue(create(path), value);
}

bool Hive::removeValue(const QString& path, const QString& name) {
    Key* key = find(path);
    return key && removeKeyValue(*key, name);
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
    class DocumentSink : public Sink {
    public:
        explicit DocumentSink(Document* d) : m_document(d) {}
        bool section(const Section& section, QString*) override {
            m_document->sections.append(section);
            return true;
        }
        void value(ValueChange& change) override {
            m_document->sections.last().values.append(change);
        }

    private:
        Document* m_document;
    } sink(document);
    document->sections.clear();
    if (read(bytes, sink, error))
        return true;
    document->sections.clear();
    return false;
}

void apply(const Document& document, const QString& root, Hive* hive) {
    Applier applier(hive);
    for (const Section& section : document.sections) {
        if (section.root != root)
            continue;
        applier.section(section);
        for (const ValueChange& change : section.values)
            applier.value(change);
    }
}

bool parseHive(const QByteArray& bytes, const QString& root, Hive* hive, QString* error) {
    *hive = Hive();
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return std::isspace(uchar(c)); }))
        return true;
    // Straight into the hive: a large hive is never held twice.
    class HiveSink : public Sink {
    public:
        HiveSink(const QString& root, Hive* hive) : m_root(root), m_applier(hive) {}
        bool section(const Section& section, QString* error) override {
            if (section.root != m_root) {
                *error = QStringLiteral("key outside %1").arg(m_root);
                return false;
            }
            m_applier.section(section);
            return true;
        }
        void value(ValueChange& change) override { m_applier.value(std::move(change)); }
        void finish() { m_applier.finish(); }

    private:
        const QString& m_root;
        Applier m_applier;
    } sink(root, hive);
    const bool ok = read(bytes, sink, error);
    sink.finish();
    if (ok)
        return true;
    *hive = Hive();
    return false;
}

QByteArray serialize(const Hive& hive, const QString& root) {
    QByteArray out = regedit4 + "\n\n";
    const QByteArray rootName = root.toUtf8();
    QByteArray name;
    for (const Key* key : hive.keys()) {
        if (key->path.isEmpty() && key->values.isEmpty())
            continue;
        out += '[';
        out += rootName;
        if (!key->path.isEmpty()) {
            out += '\\';
            out += key->path.toUtf8();
        }
        out += "]\n";
        for (const Value& v : key->values) {
            // The width of the line so far in characters, where a long hex value wraps.
            qsizetype width = 1;
            if (v.name.isEmpty()) {
                out += '@';
            } else {
                name = v.name.toUtf8();
                appendQuoted(&out, name);
                width = v.name.size() + 2 + v.name.count(QLatin1Char('\\')) +
                        v.name.count(QLatin1Char('"'));
            }
            out += '=';
            ++width;
            if (v.type == typeSz && plainText(v.data)) {
                appendQuoted(&out, v.data);
            } else if (v.type == typeDword && v.data.size() == 4) {
                out += "dword:";
                out += QByteArray::number(qFromLittleEndian<quint32>(v.data.constData()), 16)
                           .rightJustified(8, '0');
            } else {
                QByteArray bytes = v.data;
                if (v.type == typeSz)
                    bytes.append('\0');
                const QByteArray kind = v.type == typeBinary
                                            ? QByteArrayLiteral("hex:")
                                            : "hex(" + QByteArray::number(qulonglong(v.type), 16) + "):";
                out += kind;
                appendHex(&out, width + kind.size(), bytes);
            }
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

namespace {

// Folded as a comparison without regard to case folds, character by character, without
// making the folded name.
quint32 foldedHash(const QString& n) {
    size_t h = 0;
    for (qsizetype i = 0; i < n.size(); ++i) {
        char32_t c = n.at(i).unicode();
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                c += 32;
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < n.size() && n.at(i + 1).isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), n.at(++i).unicode());
            c = QChar::toCaseFolded(c);
        }
        h = h * 31 + c;
    }
    const quint64 mixed = quint64(::qHash(h, 0)) * 0x9E3779B97F4A7C15ull;
    return quint32(mixed >> 32);
}

bool sameName(const QString& a, const QString& b) {
    // Folding keeps the length of a name; most names that match are spelled alike.
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

} // namespace

quint32 ValueIndex::hashOf(const QString& name) {
    return foldedHash(name);
}

qsizetype ValueIndex::find(const QList<Value>& values, const QString& name) const {
    return find(values, name, foldedHash(name));
}

void ValueIndex::prefetch(quint32 hash) const {
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
}

qsizetype ValueIndex::find(const QList<Value>& values, const QString& name, quint32 hash) const {
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = m_slots[i];
        if (slot == 0)
            return -1;
        if (quint32(slot >> 32) == hash) {
            const qsizetype at = qsizetype(slot & 0xffffffffu) - 1;
            if (sameName(values.at(at).name, name))
                return at;
        }
    }
}

void ValueIndex::insert(const QList<Value>& values, qsizetype at) {
    insert(at, foldedHash(values.at(at).name));
}

void ValueIndex::insert(qsizetype at, quint32 hash) {
    reserve(m_count + 1);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i] != 0)
        i = (i + 1) & mask;
    m_slots[i] = (quint64(hash) << 32) | quint64(at + 1);
    ++m_count;
}

void ValueIndex::reserve(qsizetype count) {
    // At most half full, so that a look-up ends after a slot or two.
    std::size_t wanted = 8;
    while (wanted < std::size_t(count) * 2)
        wanted *= 2;
    if (wanted > m_slots.size())
        grow(wanted);
}

void ValueIndex::grow(std::size_t size) {
    std::vector<quint64> old = std::exchange(m_slots, std::vector<quint64>(size, 0));
    const std::size_t mask = size - 1;
    for (const quint64 slot : old) {
        if (slot == 0)
            continue;
        std::size_t i = std::size_t(slot >> 32) & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void ValueIndex::rebuild(const QList<Value>& values) {
    m_slots.clear();
    m_count = 0;
    reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        insert(values, i);
}

} // namespace win::regtext
