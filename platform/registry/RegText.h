#pragma once
// The registry's text form: the in-memory hive and the reader and writer of .reg text
// (REGEDIT4, and "Windows Registry Editor Version 5.00" on import). The hive files are this
// text, so a hive is itself an importable .reg file. Depends on QtCore alone.
#include <map>
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace win::regtext {

// Value types as the registry numbers them.
inline constexpr unsigned long typeSz = 1;
inline constexpr unsigned long typeBinary = 3;
inline constexpr unsigned long typeDword = 4;

// A REG_SZ value holds its UTF-8 text without the NUL; a REG_DWORD its four bytes, low byte
// first; any other type its raw bytes.
struct Value {
    QString name; // "" is the key's default value
    unsigned long type = typeSz;
    QByteArray data;
    bool operator==(const Value&) const = default;
};

// Where each value of a key stands in its list, by the value's name without regard to case:
// a table of the names' hashes and places, small enough that a key of many values is looked
// up without reading the names of others.
class ValueIndex {
public:
    // The place of the value of that name in values, or -1.
    qsizetype find(const QList<Value>& values, const QString& name) const;
    // Adds the value at values[at], whose name is not in the index yet.
    void insert(const QList<Value>& values, qsizetype at);
    void reserve(qsizetype count);
    // The same with the name's hash already taken, and a hint that a name of that hash is
    // looked up soon: a key of many values is indexed without waiting on memory for each.
    static quint32 hashOf(const QString& name);
    qsizetype find(const QList<Value>& values, const QString& name, quint32 hash) const;
    void insert(qsizetype at, quint32 hash);
    void prefetch(quint32 hash) const;
    void rebuild(const QList<Value>& values);

private:
    void grow(std::size_t size);
    std::vector<quint64> m_slots; // hash in the upper half, place + 1 below; 0 is empty
    qsizetype m_count = 0;
};

struct Key {
    QString path; // below the hive root, components joined by backslashes; "" is the root
    QList<Value> values; // in the order they were made; changed only through Hive
    // Where each value stands in `values`, so that a key of many values is read and
    // written in time that grows with its size alone.
    ValueIndex index;
};

// Orders folded key paths so that a key comes right before its subkeys.
struct PathLess {
    bool operator()(const QString& a, const QString& b) const;
};

// Key and value names match without regard to case and keep the case they were created with.
class Hive {
public:
    Hive();
    const Key* find(const QString& path) const;
    Key* find(const QString& path);
    // Creates the key and any missing keys above it; an existing key keeps its spelling.
    Key& create(const QString& path);
    // Removes the key with its subtree; the root itself is only emptied.
    bool remove(const QString& path);
    const Value* value(const QString& path, const QString& name) const;
    void setValue(const QString& path, const Value& value); // creates the key when missing
    bool removeValue(const QString& path, const QString& name);
    // Every key, each before its subkeys.
    QList<const Key*> keys() const;
    bool operator==(const Hive& other) const;

private:
    std::map<QString, Key, PathLess> m_keys; // by case-folded path
};

// A key path cleaned of empty components ("A\\B\" is "A\B").
QString normalizePath(const QString& path);
// Names that a line of .reg text cannot carry (line breaks, and "\" inside a key name).
bool isValidKeyName(const QString& component);
bool isValidValueName(const QString& name);

// One [KEY] section of a .reg text and the value lines under it.
struct ValueChange {
    QString name;
    bool remove = false; // "name"=-
    Value value;
};
struct Section {
    QString root;           // the root key as written, in upper case ("HKEY_CURRENT_USER")
    QString path;           // below the root, normalized
    bool removeKey = false; // [-KEY]
    QList<ValueChange> values;
    qsizetype lines = 0; // the lines up to the next section, as the reader found them
};
struct Document {
    QList<Section> sections;
};

// Reads .reg text (UTF-8, or UTF-16 with its byte-order mark). False, with the line and the
// reason in *error, when the text is not a .reg file.
bool parse(const QByteArray& bytes, Document* document, QString* error);
// Applies the sections under `root` to the hive, in order.
void apply(const Document& document, const QString& root, Hive* hive);
// A hive file: empty text is an empty hive; every section must belong to `root`.
bool parseHive(const QByteArray& bytes, const QString& root, Hive* hive, QString* error);
// The hive as REGEDIT4 text, each key's header carrying the root's name.
QByteArray serialize(const Hive& hive, const QString& root);

} // namespace win::regtext
