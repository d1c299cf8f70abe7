#include "platform/jet/JetConnection.h"

#include "platform/jet/JetDatabase.h"
#include "platform/machine/Machine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QVarLengthArray>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace jet::detail {

namespace {

int g_busyTimeout = 5000;

// Above this many entries a cache is emptied and fills again with what is in use.
constexpr qsizetype kMaxTranslations = 512;
constexpr qsizetype kMaxStatements = 128;

QString sqliteText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// X LIKE Y calls like(Y, X): the engine's wildcards, without regard to case. The pattern
// is read once per statement: SQLite keeps it with the statement while the argument stays
// the same (a literal or a bound parameter) and drops it when the statement resets.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 2) {
        sqlite3_result_error(ctx, "ESCAPE is not part of the engine's LIKE", -1);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<const vb::WildcardPattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<vb::WildcardPattern> compiled;
    if (!pattern) {
        compiled = std::make_unique<vb::WildcardPattern>(sqliteText(argv[0]), sql::likeRules);
        pattern = compiled.get();
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const bool matches = pattern->matchesUtf8(text, sqlite3_value_bytes(argv[1]));
    // SQLite may free what it is given at once, so it gets the pattern after its last use.
    if (compiled)
        sqlite3_set_auxdata(ctx, 0, compiled.release(),
                            [](void* p) { delete static_cast<vb::WildcardPattern*>(p); });
    sqlite3_result_int(ctx, matches ? 1 : 0);
}

bool isOk(int rc) {
    return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::optional<FileStamp> stampOf(const QByteArray& file) {
    struct stat st {};
    if (::stat(file.constData(), &st) != 0)
        return std::nullopt;
    auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     ns(st.st_mtim),     ns(st.st_ctim),     quint32(st.st_mode),
                     quint32(st.st_uid), quint32(st.st_gid)};
}

bool sameFile(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode;
}

// Every start opens the data file to test it, closes it and opens it again for good. A
// connection closed cleanly is therefore kept for the next open of the same file in the same
// mode, which takes it over while the file is still the one it has open and unchanged
// (stamp, permissions and all): that open skips opening the file and reading its schema
// again, and checks the file as every open does. One is kept at most; an open that does not
// take it lets it go. It keeps the schema and not the pages it read: the reminder opens its
// file for a check every few minutes and would hold a full page cache in between.
class KeptConnection {
public:
    sqlite3* take(const QByteArray& file, bool readOnly) {
        QMutexLocker lock(&m_mutex);
        sqlite3* db = std::exchange(m_db, nullptr);
        if (!db)
            return nullptr;
        const std::optional<FileStamp> now = stampOf(file);
        if (file == m_file && readOnly == m_readOnly && now && *now == m_stamp)
            return db;
        sqlite3_close_v2(db);
        return nullptr;
    }
    void keep(sqlite3* db, const QByteArray& file, bool readOnly, const FileStamp& stamp) {
        QMutexLocker lock(&m_mutex);
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = db;
        m_file = file;
        m_readOnly = readOnly;
        m_stamp = stamp;
        sqlite3_db_release_memory(db);
    }
    void close() {
        QMutexLocker lock(&m_mutex);
        if (m_db)
            sqlite3_close_v2(std::exchange(m_db, nullptr));
    }

private:
    QMutex m_mutex;
    sqlite3* m_db = nullptr;
    QByteArray m_file;
    bool m_readOnly = false;
    FileStamp m_stamp;
};

// The engine's own state outlives every database object, those that the end of the process
// destroys included (a global database closed by its destructor after exit): it is made
// once and never destroyed. A connection still kept then is left to the system, which loses
// nothing, as one is kept only with no transaction pending and no statement running.
KeptConnection& kept() {
    static KeptConnection* const k = new KeptConnection;
    return *k;
}

QString afterColon(const QString& message) {
    const qsizetype colon = message.indexOf(QLatin1Char(':'));
    return colon < 0 ? message : message.mid(colon + 1).trimmed();
}

// Asking SQLite would read the schema. A file the header marks for a write-ahead log has one
// beside it as soon as it has been read, which the open has done.
bool usesWriteAheadLog(const QByteArray& file) {
    return QFileInfo::exists(QFile::decodeName(file + "-wal"));
}

} // namespace

QString errorDescription(int number, const QString& a) {
    switch (number) {
    case errInvalidArgument:
        return QStringLiteral("Invalid argument.");
    case errUpdateWithoutEdit:
        return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case errNoCurrentRecord:
        return QStringLiteral("No current record.");
    case errDuplicateKey:
        return QStringLiteral(
            "The changes you requested to the table were not successful because they would "
            "create duplicate values in the index, primary key, or relationship. Change the "
            "data in the field or fields that contain duplicate data, remove the index, or "
            "redefine the index to permit duplicate entries and try again.");
    case errFileNotFound:
        return QStringLiteral("Couldn't find file '") + a + QStringLiteral("'.");
    case errNotUpdatable:
        return QStringLiteral("Can't update. Database or object is read-only.");
    case errNoTransaction:
        return QStringLiteral("You tried to commit or rollback a transaction without first "
                              "beginning a transaction.");
    case errDiskFull:
        return QStringLiteral("Not enough space on disk.");
    case errDiskIO:
        return QStringLiteral("Disk or network error.");
    case errFileLocked:
        return QStringLiteral("Couldn't use '") + a + QStringLiteral("'; file already in use.");
    case errCannotOpen:
        return QStringLiteral("The database engine cannot open the file '") + a +
               QStringLiteral("'. It is already opened exclusively by another user, or you "
                              "need permission to view its data.");
    case errTooFewParameters:
        return QStringLiteral("Too few parameters. Expected ") + a + '.';
    case errCannotExecuteSelect:
        return QStringLiteral("Cannot execute a select query.");
    case errSyntax:
        return QStringLiteral("Syntax error in query expression '") + a + "'.";
    case errNoSuchTable:
        return QStringLiteral("The database engine cannot find the input table or query '") + a +
               QStringLiteral("'. Make sure it exists and that its name is spelled correctly.");
    case errUndefinedFunction:
        return QStringLiteral("Undefined function '") + a + QStringLiteral("' in expression.");
    case errFieldNotUpdatable:
        return QStringLiteral("Field can't be updated.");
    case errRecordDeleted:
        return QStringLiteral("Record is deleted.");
    case errInvalidOperation:
        return QStringLiteral("Invalid operation.");
    case errCouldNotLock:
        return QStringLiteral("Couldn't update; currently locked by another session of this "
                              "database.");
    case errItemNotFound:
        return QStringLiteral("Item not found in this collection.");
    case errUnrecognizedFormat:
        return QStringLiteral("Unrecognized database format '") + a + QStringLiteral("'.");
    case errValueCount:
        return QStringLiteral("Number of query values and destination fields aren't the same.");
    case errObjectInvalid:
        return QStringLiteral("Object invalid or no longer set.");
    case errConversion:
        return QStringLiteral("Data type conversion error.");
    case errCriteriaMismatch:
        return QStringLiteral("Data type mismatch in criteria expression.");
    default:
        return a;
    }
}

void raise(int number, const QString& argument) {
    throw JetError(number, errorDescription(number, argument));
}

Value columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return Value(std::int64_t(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return Value();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
    } else if (value.isInteger()) {
        sqlite3_bind_int64(stmt, index, value.toLong());
    } else if (value.isNumber()) {
        sqlite3_bind_double(stmt, index, value.toDouble());
    } else {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
}

StatementUse::~StatementUse() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Connection::setBusyTimeout(int milliseconds) {
    g_busyTimeout = milliseconds;
}

void Connection::closeKept() {
    kept().close();
}

std::shared_ptr<Connection> Connection::open(const QString& windowsPath, bool exclusive,
                                             bool readOnly) {
    const QString path = win::machine::toLinuxPath(windowsPath);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        raise(errFileNotFound, windowsPath);

    // No memory statistics are read: keeping them takes a lock at every allocation, a fifth
    // of what reading a file's schema costs. Only possible before the first open.
    static const bool quiet = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(quiet);

    std::shared_ptr<Connection> c(new Connection);
    c->m_name = windowsPath;
    c->m_file = path.toUtf8();
    c->m_readOnly = readOnly;
    // An exclusive open makes a connection of its own; the kept one is let go.
    c->m_db = kept().take(exclusive ? QByteArray() : c->m_file, readOnly);
    std::optional<FileStamp> opened = c->m_db ? stampOf(c->m_file) : std::nullopt;
    if (!c->m_db) {
        const std::optional<FileStamp> before = stampOf(c->m_file);
        const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                          SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
        const int rc = sqlite3_open_v2(c->m_file.constData(), &c->m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(c->m_db);
            c->m_db = nullptr;
            if (!QFileInfo::exists(path))
                raise(errFileNotFound, windowsPath);
            raise(errCannotOpen, windowsPath);
        }
        const int fn = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
        sqlite3_create_function(c->m_db, "like", 2, fn, nullptr, likeFunction, nullptr, nullptr);
        sqlite3_create_function(c->m_db, "like", 3, fn, nullptr, likeFunction, nullptr, nullptr);
        // The file SQLite opened is the one the path named before and after.
        opened = stampOf(c->m_file);
        if (!before || !opened || !sameFile(*before, *opened))
            opened.reset();
    }
    sqlite3_busy_timeout(c->m_db, g_busyTimeout);

    // A file is a database when SQLite reads its first page and finds that tables were made
    // in it: an empty file, a text or a foreign format is refused here and never written to.
    auto refuse = [&](int rcFail) {
        const int primary = rcFail & 0xff;
        c->close();
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            raise(errFileLocked, windowsPath);
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH)
            raise(errCannotOpen, windowsPath);
        if (primary == SQLITE_IOERR)
            raise(errDiskIO);
        raise(errUnrecognizedFormat, windowsPath);
    };
    if (exclusive) {
        const int lr =
            sqlite3_exec(c->m_db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (lr != SQLITE_OK)
            refuse(lr);
    }
    // The schema itself is read at the first statement, as SQLite does: the open asks only
    // for the schema's version number, which reads the first page (rolling back what a
    // crash left in a journal) and never the schema. A file that ever had tables has a
    // version above 0.
    sqlite3_stmt* probe = nullptr;
    int pr = sqlite3_prepare_v2(c->m_db, "PRAGMA schema_version", -1, &probe, nullptr);
    qint64 version = 0;
    if (pr == SQLITE_OK) {
        pr = sqlite3_step(probe);
        if (pr == SQLITE_ROW)
            version = sqlite3_column_int64(probe, 0);
    }
    sqlite3_finalize(probe);
    if (!isOk(pr))
        refuse(pr);
    if (version == 0)
        refuse(SQLITE_NOTADB);

    // A rollback journal keeps a closed file complete on its own, with nothing beside it.
    if (!readOnly && usesWriteAheadLog(c->m_file))
        sqlite3_exec(c->m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);

    if (exclusive && !readOnly) {
        const int er = sqlite3_exec(c->m_db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
        if (er != SQLITE_OK) {
            sqlite3_exec(c->m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            refuse(er);
        }
    }
    c->m_keepable = !exclusive && opened.has_value();
    if (c->m_keepable)
        c->m_opened = *opened;
    return c;
}

Connection::~Connection() {
    close();
}

void Connection::dropStatements(bool all) {
    for (auto s = m_statements.begin(); s != m_statements.end();) {
        if (!all && sqlite3_stmt_busy(s.value())) {
            ++s;
        } else {
            m_columnNames.remove(s.value());
            sqlite3_finalize(s.value());
            s = m_statements.erase(s);
        }
    }
    ++m_generation;
}

namespace {

// A name SQLite reads as it is, in any place: a letter, then letters, digits and _.
bool plainName(const QString& name) {
    if (name.isEmpty() || !(name[0].isLetter() && name[0].unicode() < 128))
        return false;
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    });
}

// The keys of a list, each as one run of bytes: per value a kind, then its content, so that
// values that compare equal come out alike (a whole number the same as an integer).
// All in one run of memory, found by a table of their hashes: a list of many keys is made
// and read without an allocation per key.
class KeyList {
public:
    void reserve(std::size_t count) { m_starts.reserve(count + 1); }
    void add(QByteArrayView key) {
        m_starts.push_back(quint32(m_bytes.size()));
        m_bytes.append(key);
    }
    void index() {
        m_starts.push_back(quint32(m_bytes.size()));
        const std::size_t count = m_starts.size() - 1;
        std::size_t size = 8;
        while (size < count * 2)
            size *= 2;
        m_slots.assign(size, 0);
        for (std::size_t k = 0; k < count; ++k) {
            std::size_t i = qHash(keyAt(k)) & (size - 1);
            while (m_slots[i] != 0)
                i = (i + 1) & (size - 1);
            m_slots[i] = quint32(k + 1);
        }
    }
    bool contains(QByteArrayView key) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = qHash(key) & mask; m_slots[i] != 0; i = (i + 1) & mask) {
            if (keyAt(m_slots[i] - 1) == key)
                return true;
        }
        return false;
    }

private:
    QByteArrayView keyAt(std::size_t k) const {
        return QByteArrayView(m_bytes.constData() + m_starts[k], m_starts[k + 1] - m_starts[k]);
    }
    QByteArray m_bytes;
    std::vector<quint32> m_starts;
    std::vector<quint32> m_slots;
};

// Keys are made in a buffer of the stack; only those kept in a list are copied out of it.
using KeyBuffer = QVarLengthArray<char, 512>;

void appendBytes(KeyBuffer* key, const void* bytes, std::size_t size) {
    key->append(static_cast<const char*>(bytes), qsizetype(size));
}

void appendNumber(KeyBuffer* key, double d) {
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) {
        const qint64 i = qint64(d);
        key->append('i');
        appendBytes(key, &i, sizeof i);
    } else {
        key->append('r');
        appendBytes(key, &d, sizeof d);
    }
}

void appendText(KeyBuffer* key, const char* text, int size) {
    key->append('t');
    appendBytes(key, &size, sizeof size);
    appendBytes(key, text, std::size_t(size));
}

// name(a, b, ...) in a statement: True (-1) when the values make one of the keys. A Null
// matches a Null, as a row is named by the values read from it.
void keyListFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    KeyBuffer key;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_NULL:
            key.append('n');
            break;
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_value_int64(argv[i]);
            key.append('i');
            appendBytes(&key, &v, sizeof v);
            break;
        }
        case SQLITE_FLOAT:
            appendNumber(&key, sqlite3_value_double(argv[i]));
            break;
        default: // a text, or bytes the engine reads as one
            appendText(&key, reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
                       sqlite3_value_bytes(argv[i]));
            break;
        }
    }
    const auto* list = static_cast<const KeyList*>(sqlite3_user_data(context));
    const bool found = list->contains(QByteArrayView(key.constData(), key.size()));
    sqlite3_result_int(context, found ? -1 : 0);
}

void deleteKeyList(void* list) {
    delete static_cast<KeyList*>(list);
}

} // namespace

void Connection::close() {
    if (!m_db)
        return;
    dropStatements(true);
    m_translations.clear();
    // A handle kept for the next open holds no list of keys of this one.
    for (const QString& list : std::as_const(m_keyLists))
        sqlite3_create_function_v2(m_db, list.toLatin1().constData(), -1, SQLITE_UTF8, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    m_keyLists.clear();
    // Kept only when nothing of it is left running and the path still names its file;
    // closing with a transaction pending rolls it back.
    std::optional<FileStamp> now;
    if (m_keepable && sqlite3_get_autocommit(m_db) && !sqlite3_next_stmt(m_db, nullptr))
        now = stampOf(m_file);
    if (now && sameFile(*now, m_opened))
        kept().keep(m_db, m_file, m_readOnly, *now);
    else
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_keepable = false;
    m_depth = 0;
    forgetNames();
}

std::shared_ptr<Prepared> Connection::prepared(const QString& jetSql) {
    const auto it = m_translations.constFind(jetSql);
    if (it != m_translations.constEnd())
        return it.value();
    auto p = std::make_shared<Prepared>();
    p->tr = sql::translate(jetSql);
    if (m_translations.size() >= kMaxTranslations)
        m_translations.clear();
    m_translations.insert(jetSql, p);
    return p;
}

sqlite3_stmt* Connection::statement(Prepared& p, const QString& jetSql) {
    checkOpen();
    if (p.stmt && p.generation == m_generation)
        return p.stmt;
    p.stmt = statement(p.tr.sql, jetSql);
    p.generation = m_generation;
    return p.stmt;
}

const QStringList& Connection::columnNames(sqlite3_stmt* stmt, int first) {
    ColumnNames& c = m_columnNames[stmt];
    const int n = std::max(first, sqlite3_column_count(stmt));
    // A statement SQLite prepared again after a change of the schema may show other columns.
    const char* firstName = n > first ? sqlite3_column_name(stmt, first) : "";
    if (c.names.size() != n - first || qstrcmp(c.first, firstName) != 0) {
        c.names.clear();
        for (int i = first; i < n; ++i)
            c.names << QString::fromUtf8(sqlite3_column_name(stmt, i));
        c.first = firstName;
    }
    return c.names;
}

sqlite3_stmt* Connection::statement(const QString& sqliteSql, const QString& jetSql) {
    checkOpen();
    const auto it = m_statements.constFind(sqliteSql);
    if (it != m_statements.constEnd())
        return it.value();
    if (m_statements.size() >= kMaxStatements)
        dropStatements(false);
    const QByteArray utf8 = sqliteSql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw failure(rc, jetSql);
    }
    if (!stmt)
        raise(errSyntax, jetSql);
    for (; tail && *tail; ++tail) {
        if (!QChar::isSpace(uchar(*tail))) {
            sqlite3_finalize(stmt);
            raise(errTextAfterEnd);
        }
    }
    m_statements.insert(sqliteSql, stmt);
    return stmt;
}

void Connection::bind(sqlite3_stmt* stmt, const sql::Translation& tr,
                      const std::vector<Value>& values) {
    const int marks = sqlite3_bind_parameter_count(stmt);
    for (int k = 1; k <= marks && k <= int(tr.parameters.size()); ++k) {
        const Value v = k <= int(values.size()) ? values[k - 1] : Value();
        if (v.isNull()) {
            sqlite3_bind_null(stmt, k);
            continue;
        }
        try {
            switch (tr.parameters[k - 1].type) {
            case sql::ParamType::Text:
                bindValue(stmt, k, Value(v.toString()));
                break;
            case sql::ParamType::Integer:
                bindValue(stmt, k, Value(v.toLong()));
                break;
            case sql::ParamType::Real:
                bindValue(stmt, k, Value(v.toDouble()));
                break;
            case sql::ParamType::Bit:
                bindValue(stmt, k, Value::fromBool(v.toBool()));
                break;
            case sql::ParamType::DateTime:
            case sql::ParamType::Value:
                bindValue(stmt, k, v);
                break;
            }
        } catch (const vb::RuntimeError&) {
            raise(errCriteriaMismatch);
        }
    }
}

JetError Connection::failure(int rc, const QString& jetSql) const {
    const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : rc;
    auto make = [](int number, const QString& a = QString()) {
        return JetError(number, errorDescription(number, a));
    };
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return make(errCouldNotLock);
    case SQLITE_READONLY:
        return make(errNotUpdatable);
    case SQLITE_FULL:
        return make(errDiskFull);
    case SQLITE_IOERR:
        return make(errDiskIO);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return make(errUnrecognizedFormat, m_name);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return make(errCannotOpen, m_name);
    case SQLITE_MISMATCH:
        return make(errConversion);
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY ||
            rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return make(errDuplicateKey);
        if (extended == SQLITE_CONSTRAINT_DATATYPE || rc == SQLITE_CONSTRAINT_DATATYPE)
            return make(errConversion);
        return JetError(errGeneric, message);
    case SQLITE_ERROR:
        // An unknown name is a parameter without a value to the engine.
        if (message.startsWith(QLatin1String("no such column")))
            return make(errTooFewParameters, QStringLiteral("1"));
        if (message.startsWith(QLatin1String("no such table")))
            return make(errNoSuchTable, afterColon(message));
        if (message.startsWith(QLatin1String("no such function")))
            return make(errUndefinedFunction, afterColon(message));
        if (message.contains(QLatin1String("values were supplied")) ||
            message.contains(QLatin1String("values for")))
            return make(errValueCount);
        if (message.contains(QLatin1String("syntax error")) ||
            message.contains(QLatin1String("incomplete input")) ||
            message.contains(QLatin1String("unrecognized token")))
            return make(errSyntax, jetSql);
        return JetError(errGeneric, message);
    default:
        return JetError(errGeneric, message);
    }
}

void Connection::runToEnd(sqlite3_stmt* stmt, const QString& jetSql) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        throw failure(rc, jetSql);
}

int Connection::run(const char* sql) {
    sqlite3_stmt* stmt = statement(QString::fromLatin1(sql), QString::fromLatin1(sql));
    StatementUse use(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void Connection::exec(const char* sql) {
    const int rc = run(sql);
    if (rc != SQLITE_OK)
        throw failure(rc, QString::fromLatin1(sql));
}

void Connection::undoSavepoint(const char* name) {
    // After some failures (a full disk) SQLite has already rolled the whole transaction
    // back; there is then no savepoint left to undo.
    if (sqlite3_get_autocommit(m_db))
        return;
    const QByteArray back = QByteArray("ROLLBACK TO ") + name;
    const QByteArray release = QByteArray("RELEASE ") + name;
    sqlite3_exec(m_db, back.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, release.constData(), nullptr, nullptr, nullptr);
}

long Connection::execute(Prepared& p, const std::vector<Value>& values, const QString& jetSql) {
    checkOpen();
    const sql::Translation& tr = p.tr;
    if (tr.kind == sql::StatementKind::Select)
        raise(errCannotExecuteSelect);
    sqlite3_stmt* stmt = statement(p, jetSql);
    exec("SAVEPOINT kv_execute");
    long changes = 0;
    try {
        StatementUse use(stmt);
        bind(stmt, tr, values);
        runToEnd(stmt, jetSql);
        changes = long(sqlite3_changes64(m_db));
    } catch (...) {
        undoSavepoint("kv_execute");
        throw;
    }
    const int rc = run("RELEASE kv_execute");
    if (rc != SQLITE_OK) {
        // The commit of a statement outside a transaction failed (another session reads):
        // the statement is undone, not left pending.
        const JetError e = failure(rc, jetSql);
        undoSavepoint("kv_execute");
        throw e;
    }
    if (tr.kind == sql::StatementKind::Definition ||
        tr.sql.contains(QLatin1String("MSysKVQueries"), Qt::CaseInsensitive))
        forgetNames();
    return changes;
}

void Connection::createKeyList(const QString& name,
                               const std::vector<std::vector<Value>>& keys) {
    checkOpen();
    if (!plainName(name))
        raise(errInvalidArgument);
    // SQLite calls functions without regard to case.
    if (!m_keyLists.contains(name, Qt::CaseInsensitive)) {
        // A name SQLite or the engine already calls would change what their statements do.
        const QByteArray probe = "SELECT " + name.toLatin1() + "()";
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, probe.constData(), -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK ||
            !QByteArray(sqlite3_errmsg(m_db)).startsWith("no such function"))
            raise(errInvalidArgument);
    }
    auto list = std::make_unique<KeyList>();
    list->reserve(keys.size());
    KeyBuffer key;
    QByteArray utf8;
    for (const std::vector<Value>& row : keys) {
        key.clear();
        for (const Value& v : row) {
            if (v.isNull()) {
                key.append('n');
            } else if (v.isText()) {
                const QString text = v.toString();
                // Most names are plain ASCII, whose UTF-8 is the characters themselves.
                utf8.resize(text.size());
                char* out = utf8.data();
                bool ascii = true;
                for (const QChar c : text) {
                    ascii = ascii && c.unicode() < 0x80;
                    *out++ = char(c.unicode());
                }
                if (!ascii)
                    utf8 = text.toUtf8();
                appendText(&key, utf8.constData(), int(utf8.size()));
            } else if (v.isInteger()) {
                const qint64 i = v.toLong();
                key.append('i');
                appendBytes(&key, &i, sizeof i);
            } else {
                appendNumber(&key, v.toDouble());
            }
        }
        list->add(QByteArrayView(key.constData(), key.size()));
    }
    list->index();
    // Made anew in place of a list of that name; SQLite lets the old one go, and the new one
    // too when it fails.
    const int rc = sqlite3_create_function_v2(
        m_db, name.toLatin1().constData(), -1,
        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, list.release(), keyListFunction,
        nullptr, nullptr, deleteKeyList);
    if (rc != SQLITE_OK)
        throw failure(rc, name);
    if (!m_keyLists.contains(name, Qt::CaseInsensitive))
        m_keyLists << name;
}

void Connection::dropKeyList(const QString& name) {
    checkOpen();
    if (!m_keyLists.contains(name, Qt::CaseInsensitive))
        return;
    const int rc = sqlite3_create_function_v2(m_db, name.toLatin1().constData(), -1, SQLITE_UTF8,
                                              nullptr, nullptr, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw failure(rc, name);
    m_keyLists.removeIf([&](const QString& list) { return list.compare(name, Qt::CaseInsensitive) == 0; });
}

void Connection::beginTrans() {
    checkOpen();
    if (m_depth > 0 && sqlite3_get_autocommit(m_db))
        m_depth = 0; // SQLite ended a transaction after a failure
    if (m_depth == 0)
        exec("BEGIN");
    else
        exec(QByteArray("SAVEPOINT kv_trans_" + QByteArray::number(m_depth)).constData());
    ++m_depth;
}

void Connection::commitTrans() {
    checkOpen();
    if (m_depth == 0)
        raise(errNoTransaction);
    if (sqlite3_get_autocommit(m_db)) {
        m_depth = 0;
        throw JetError(errGeneric, QStringLiteral("The transaction was rolled back after a "
                                                  "failure; its changes were not saved."));
    }
    if (m_depth == 1)
        exec("COMMIT");
    else
        exec(QByteArray("RELEASE kv_trans_" + QByteArray::number(m_depth - 1)).constData());
    --m_depth;
}

void Connection::rollback() {
    checkOpen();
    if (m_depth == 0)
        raise(errNoTransaction);
    if (sqlite3_get_autocommit(m_db)) {
        m_depth = 0;
        return;
    }
    if (m_depth == 1)
        exec("ROLLBACK");
    else
        undoSavepoint(QByteArray("kv_trans_" + QByteArray::number(m_depth - 1)).constData());
    --m_depth;
}

void Connection::forgetNames() {
    m_namesLoaded = false;
    m_tables.clear();
    m_queries.clear();
    m_queryKeys.clear();
    m_columnNames.clear();
}

void Connection::loadNames() {
    checkOpen();
    forgetNames();
    {
        sqlite3_stmt* stmt =
            statement(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND "
                                     "name <> 'MSysKVQueries' AND substr(name, 1, 7) <> 'sqlite_' "
                                     "ORDER BY name COLLATE NOCASE"),
                      QString());
        StatementUse use(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            m_tables << columnValue(stmt, 0).toString();
        if (rc != SQLITE_DONE)
            throw failure(rc, QString());
    }
    {
        sqlite3_stmt* has = statement(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'MSysKVQueries'"),
            QString());
        StatementUse use(has);
        const int rc = sqlite3_step(has);
        if (rc != SQLITE_ROW)
            throw failure(rc, QString());
        if (sqlite3_column_int(has, 0) == 0) {
            m_namesLoaded = true;
            return;
        }
    }
    sqlite3_stmt* stmt =
        statement(QStringLiteral("SELECT Name, SQL FROM MSysKVQueries ORDER BY Name"), QString());
    StatementUse use(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        StoredQuery q{columnValue(stmt, 0).toString(), columnValue(stmt, 1).toString(), nullptr};
        m_queries.insert(q.name.toLower(), q);
    }
    if (rc != SQLITE_DONE)
        throw failure(rc, QString());
    m_namesLoaded = true;
}

StoredQuery* Connection::query(const QString& name) {
    if (!m_namesLoaded)
        loadNames();
    // Callers open the same few queries by the same names over and over.
    auto key = m_queryKeys.constFind(name);
    if (key == m_queryKeys.constEnd()) {
        if (m_queryKeys.size() >= kMaxTranslations)
            m_queryKeys.clear();
        key = m_queryKeys.insert(name, name.toLower());
    }
    const auto it = m_queries.find(key.value());
    return it == m_queries.end() ? nullptr : &it.value();
}

QStringList Connection::tableNames() {
    loadNames();
    return m_tables;
}

QStringList Connection::queryNames() {
    loadNames();
    QStringList names;
    for (const StoredQuery& q : std::as_const(m_queries))
        names << q.name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

Connection::Source Connection::classify(const QString& source, QString* name) {
    checkOpen();
    QString s = source.trimmed();
    if (s.size() > 2 && s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')) &&
        s.indexOf(QLatin1Char(']')) == s.size() - 1)
        s = s.mid(1, s.size() - 2);
    // A statement begins with its keyword; anything else is a name, looked up again in the
    // file when it is not known yet (another session may have added it).
    static const char* const keywords[] = {"SELECT", "PARAMETERS", "TRANSFORM", "INSERT", "UPDATE",
                                           "DELETE", "CREATE",     "DROP",      "ALTER"};
    bool statement = false;
    for (const char* k : keywords) {
        const qsizetype n = qsizetype(qstrlen(k));
        if (s.size() > n && s.left(n).compare(QLatin1String(k), Qt::CaseInsensitive) == 0 &&
            !s.at(n).isLetterOrNumber() && s.at(n) != QLatin1Char('_'))
            statement = true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_namesLoaded || attempt == 1)
            loadNames();
        for (const QString& t : std::as_const(m_tables)) {
            if (t.compare(s, Qt::CaseInsensitive) == 0) {
                *name = t;
                return Source::Table;
            }
        }
        if (const StoredQuery* q = query(s)) {
            *name = q->name;
            return Source::Query;
        }
        if (statement)
            return Source::Statement;
    }
    raise(errNoSuchTable, s);
}

} // namespace jet::detail
