#pragma once
// The database engine over SQLite, with the contracts the programs were written against:
// databases opened by Windows path, SQL in the engine's dialect (translated by a tokenizer),
// snapshot/dynaset/table recordsets, stored queries with named parameters, transactions and
// engine errors with their numbers.
#include "platform/jet/JetValue.h"
#include "platform/runtime/RuntimeError.h"

#include <cstdio>
#include <memory>
#include <QString>
#include <QStringList>
#include <vector>

// Recordset::EOF keeps the engine's name; the C library's EOF macro would swallow it in
// every file that reads a recordset.
#undef EOF

struct sqlite3;

namespace jet {

// Engine errors are run-time errors with the engine's numbers and descriptions.
class JetError : public vb::RuntimeError {
public:
    using vb::RuntimeError::RuntimeError;
};
enum JetErrorNumber : int {
    errGeneric = 3000,             // any other engine failure (SQLite's text as description)
    errInvalidArgument = 3001,     // "Invalid argument."
    errUpdateWithoutEdit = 3020,   // "Update or CancelUpdate without AddNew or Edit."
    errNoCurrentRecord = 3021,     // "No current record."
    errDuplicateKey = 3022,        // "The changes you requested ... duplicate values ..."
    errFileNotFound = 3024,        // "Couldn't find file '<path>'."
    errNotUpdatable = 3027,        // "Can't update. Database or object is read-only."
    errNoTransaction = 3034,       // commit or rollback without BeginTrans
    errDiskFull = 3035,            // out of space
    errDiskIO = 3043,              // "Disk or network error."
    errFileLocked = 3045,          // file already in use / locked by another user
    errCannotOpen = 3051,          // the file exists but cannot be opened (permissions)
    errTooFewParameters = 3061,    // "Too few parameters. Expected n."
    errCannotExecuteSelect = 3065, // Execute of a SELECT
    errSyntax = 3075,              // syntax error in the statement
    errNoSuchTable = 3078,         // "... cannot find the input table or query '<name>' ..."
    errUndefinedFunction = 3085,   // "Undefined function '<name>' in expression."
    errInvalidStatement = 3129,    // not a DELETE, INSERT, SELECT, UPDATE (or definition)
    errTextAfterEnd = 3142,        // "Characters found after end of SQL statement."
    errFieldNotUpdatable = 3164,   // "Field can't be updated."
    errRecordDeleted = 3167,       // "Record is deleted."
    errInvalidOperation = 3219,    // "Invalid operation."
    errCouldNotLock = 3260,        // busy beyond the timeout
    errItemNotFound = 3265,        // "Item not found in this collection."
    errUnrecognizedFormat = 3343,  // "Unrecognized database format '<path>'."
    errValueCount = 3346,          // "Number of query values and destination fields ..."
    errObjectInvalid = 3420,       // "Object invalid or no longer set."
    errConversion = 3421,          // "Data type conversion error."
    errCriteriaMismatch = 3464     // "Data type mismatch in criteria expression."
};

// OpenRecordset types and Execute options.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;
inline constexpr int dbOpenSnapshot = 4;
inline constexpr int dbFailOnError = 128;

class Database;

class Recordset {
public:
    virtual ~Recordset();
    bool BOF() const;
    bool EOF() const;
    void MoveFirst(); // 3021 when there are no rows
    void MoveLast();  // 3021 when there are no rows
    void MoveNext();  // 3021 when already past the end
    void MovePrevious();
    // As the engine reports it: a table recordset knows its count; a snapshot or dynaset
    // counts the rows visited so far (1 after opening on any rows, 0 on none; exact after
    // MoveLast).
    long RecordCount() const;
    int fieldCount() const;
    QString fieldName(int index) const;
    // The value of a field of the current row; 3021 without a current row, 3265 for an
    // unknown name (names match without regard to case).
    Value Fields(const QString& name) const;
    Value Fields(int index) const;
    Value operator[](const QString& name) const { return Fields(name); }

    // Dynaset and table recordsets: AddNew/Edit, set fields, Update; Delete the current row.
    void AddNew();
    void Edit();
    void setField(const QString& name, const Value& value);
    void Update();
    void CancelUpdate();
    void Delete();
    void Close();

private:
    friend class Database;
    friend class QueryDef;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

class QueryDef {
public:
    ~QueryDef();
    QString Name() const;
    QString SQL() const; // the stored statement as written
    QStringList parameterNames() const;
    // Parameters by name, without regard to case; 3265 for an unknown name.
    void setParameter(const QString& name, const Value& value);
    std::unique_ptr<Recordset> OpenRecordset(int type = dbOpenSnapshot);
    void Execute(int options = 0);
    long RecordsAffected() const;
    void Close();

private:
    friend class Database;
    struct Impl;
    explicit QueryDef(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

class Database {
public:
    // Opens an existing database file by its Windows path, shared, read/write. Never
    // creates a file: a missing file raises 3024; a file that is not a database raises 3343;
    // a file held by another session beyond the busy timeout raises 3045.
    static std::unique_ptr<Database> Open(const QString& windowsPath, bool exclusive = false,
                                          bool readOnly = false);
    // How long a statement waits for another session's lock before it fails with 3260
    // (5 seconds). Applies to databases opened afterwards; tests shorten it.
    static void setBusyTimeout(int milliseconds);
    ~Database();
    QString Name() const; // the Windows path it was opened by

    // Runs an action statement in the engine's dialect. A failure raises and leaves nothing
    // of the statement behind, with dbFailOnError or without it (the engine's own habit of
    // going on past a failing row would report a failure as success); RecordsAffected
    // counts the rows changed. A SELECT raises 3065.
    void Execute(const QString& sql, int options = 0);
    long RecordsAffected() const;
    // A table name, a stored query name or an SQL text (SELECT ...).
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = dbOpenDynaset);
    // A stored query by name; 3265 when there is none.
    std::unique_ptr<QueryDef> QueryDefs(const QString& name);
    QStringList tableNames() const;
    QStringList queryNames() const;

    // A list of keys for the statements after it to test rows against, so that no key is
    // written out as SQL text: in a statement, name(a, b, ...) is True where its values, in
    // order, make one of the keys (as many values as the key), each value alike as IS
    // compares them: texts by their characters, numbers by value, a number never a text, and
    // a Null only a Null, so a row is named by the values read from it. The list is made anew
    // in place of one of that name (names match without regard to case) and lasts until
    // DropKeyList or Close, whatever transactions do. Raises 3001 for a name that is not a
    // letter followed by letters, digits and _, or that already names a function of the
    // engine, and 3260 for a list of that name while a recordset of the database is still
    // being read; then a list of that name stays as it was.
    void CreateKeyList(const QString& name, const std::vector<std::vector<Value>>& keys);
    // Lets a list made by CreateKeyList go; a name without one is no failure. Raises 3260
    // while a recordset of the database is still being read.
    void DropKeyList(const QString& name);

    // Transactions nest; CommitTrans or Rollback without one raises 3034.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    void Close();
    bool isOpen() const;

    sqlite3* handle() const; // for the engine's own helpers and benchmarks

private:
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// One stretch of work in a transaction: begun when made, ended by commit(). Let go without
// commit() (a statement raised), it is rolled back; the engine may have ended it already,
// and the error that made it do so is the one to report, so a failed rollback is silent.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_ended = false;
};

// Turns a statement of the engine's dialect into SQLite's, token by token: double-quoted
// literals become single-quoted ones, [names] pass as quoted identifiers, DISTINCTROW and
// the * of DELETE * are dropped, & joins texts, True and False are -1 and 0, / divides in
// floating point, #dates# become ISO texts, and a name declared by a PARAMETERS clause or
// listed in parameterNames becomes parameter ?1, ?2, ... LIKE keeps its place: every
// database the engine opens has SQLite's like() replaced by likeMatch. Raises 3075 on an
// unterminated literal or name and on what SQLite would read as its own (parameter marks,
// comments), 3129 on a statement that is not a SELECT, INSERT, UPDATE, DELETE or a
// definition, 3142 on text after its closing semicolon.
QString translateSql(const QString& jetSql, const QStringList& parameterNames = {});

// The engine's LIKE: * any run, ? one character, # one digit, [abc] [a-z] [!x] sets;
// without regard to case.
bool likeMatch(const QString& text, const QString& pattern);

} // namespace jet
