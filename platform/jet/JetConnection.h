#pragma once
// One open database file as the engine's objects share it: the SQLite handle, the caches of
// translated statements and prepared ones, the stored queries and tables by name, the
// transaction depth, and the mapping of SQLite's failures onto the engine's errors. Database,
// Recordset and QueryDef hold it jointly, so a recordset can tell when its database closed.
#include "platform/jet/JetDatabase.h"
#include "platform/jet/JetSql.h"
#include "platform/jet/JetValue.h"

#include <memory>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jet::detail {

// The description of an engine error; argument fills the name or path it mentions.
QString errorDescription(int number, const QString& argument = QString());
[[noreturn]] void raise(int number, const QString& argument = QString());

// The value of one column of the current row of a statement.
Value columnValue(sqlite3_stmt* stmt, int column);
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);

// Resets a statement and clears its bindings when the work with it ends, however it ends,
// so a cached statement never holds a lock or a value beyond one call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_stmt;
};

// A statement of the engine's dialect as a connection keeps it: translated once, with the
// SQLite statement it was last prepared as (valid while the generation matches).
struct Prepared {
    sql::Translation tr;
    sqlite3_stmt* stmt = nullptr;
    quint64 generation = 0;
};

struct StoredQuery {
    QString name;                       // as stored
    QString sql;                        // in the engine's dialect, with its PARAMETERS clause
    std::shared_ptr<Prepared> prepared; // once the query was used
};

// What tells one version of a file from another, as the file system reports it.
struct FileStamp {
    quint64 device = 0, inode = 0;
    qint64 size = 0, mtimeNs = 0, ctimeNs = 0;
    quint32 mode = 0, owner = 0, group = 0;
    bool operator==(const FileStamp&) const = default;
};

class Connection {
public:
    static std::shared_ptr<Connection> open(const QString& windowsPath, bool exclusive,
                                            bool readOnly);
    static void setBusyTimeout(int milliseconds);
    // Closes the connection kept for the next open of its file, as the end of the process
    // does.
    static void closeKept();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void close();
    bool isOpen() const { return m_db != nullptr; }
    void checkOpen() const { // 3420 once the database is closed
        if (!m_db)
            raise(errObjectInvalid);
    }
    sqlite3* handle() const { return m_db; }
    const QString& name() const { return m_name; }

    // Statements of the engine's dialect, translated once.
    std::shared_ptr<Prepared> prepared(const QString& jetSql);
    // A prepared statement for SQLite's text, kept for the next use.
    sqlite3_stmt* statement(const QString& sqliteSql, const QString& jetSql);
    sqlite3_stmt* statement(Prepared& p, const QString& jetSql);
    // The names of a statement's columns from the first one on, read once per statement.
    const QStringList& columnNames(sqlite3_stmt* stmt, int first);
    // Binds the parameters in the types their declaration asks for (3464 when a value does
    // not convert). Missing values are Null.
    void bind(sqlite3_stmt* stmt, const sql::Translation& tr, const std::vector<Value>& values);
    // Runs an action statement as one unit: on failure nothing of it stays. Returns the rows
    // changed.
    long execute(Prepared& p, const std::vector<Value>& values, const QString& jetSql);
    // Steps a write statement to its end; raises on failure.
    void runToEnd(sqlite3_stmt* stmt, const QString& jetSql);
    // The engine's error for SQLite's failure code rc on this connection.
    JetError failure(int rc, const QString& jetSql) const;

    // The temporary lists of keys (Database::CreateKeyList).
    void createKeyList(const QString& name, const std::vector<std::vector<Value>>& keys);
    void dropKeyList(const QString& name);

    void beginTrans();
    void commitTrans();
    void rollback();

    // What an OpenRecordset source names: a table, a stored query or a statement.
    enum class Source { Table, Query, Statement };
    Source classify(const QString& source, QString* name);
    StoredQuery* query(const QString& name);
    QStringList tableNames();
    QStringList queryNames();
    void forgetNames(); // after a change of the schema or of the stored queries

    long recordsAffected = 0;

private:
    Connection() = default;
    void loadNames();
    int run(const char* sql);   // the engine's own statements; SQLite's result code
    void exec(const char* sql); // the same, raising on failure
    void undoSavepoint(const char* name);

    sqlite3* m_db = nullptr;
    QString m_name;
    QByteArray m_file; // the Linux path as SQLite opened it
    bool m_readOnly = false;
    bool m_keepable = false; // opened and checked, and its file is known: device and inode
    FileStamp m_opened;
    int m_depth = 0;               // BeginTrans nesting
    void dropStatements(bool all); // all, or those not running

    QHash<QString, std::shared_ptr<Prepared>> m_translations;
    QHash<QString, sqlite3_stmt*> m_statements;
    quint64 m_generation = 1; // moves on whenever prepared statements are dropped
    struct ColumnNames {
        QStringList names;
        QByteArray first; // the first name as SQLite gave it
    };
    QHash<sqlite3_stmt*, ColumnNames> m_columnNames;
    bool m_namesLoaded = false;
    QStringList m_tables;
    QStringList m_keyLists; // made on this handle; let go before it is kept for another open
    QHash<QString, StoredQuery> m_queries; // by name in lower case
    QHash<QString, QString> m_queryKeys;   // a name as callers spell it, to its key
};

} // namespace jet::detail
