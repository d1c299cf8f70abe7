#pragma once
// The database engine over SQLite, with the contracts the programs were written against:
// databases opened by Windows path, SQL in the engine's dialect (translated by a tokenizer),
// snapshot/dynaset/table recordsets, stored queries with named parameters, transactions and
// engine errors with their numbers.
#include "platform/jet/JetValue.h"
#include "platform/runtime/RuntimeError.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;

namespace jet {

// Engine errors are run-time errors with the engine's numbers and descriptions.
class JetError : public vb::RuntimeError {
public:
    using vb::RuntimeError::RuntimeError;
};
enum JetErrorNumber : int {
    errNoCurrentRecord = 3021,    // "No current record."
    errDuplicateKey = 3022,       // "The changes you requested ... duplicate values ..."
    errFileNotFound = 3024,       // "Couldn't find file '<path>'."
    errSyntax = 3075,             // syntax error in the statement
    errTooFewParameters = 3061,   // "Too few parameters. Expected n."
    errUpdateWithoutEdit = 3020,  // "Update or CancelUpdate without AddNew or Edit."
    errFileLocked = 3045,         // file already in use / locked by another user
    errCouldNotLock = 3260,       // busy beyond the timeout
    errItemNotFound = 3265,       // "Item not found in this collection."
    errNotUpdatable = 3027,       // "Can't update. Database or object is read-only."
    errUnrecognizedFormat = 3343, // "Unrecognized database format '<path>'."
    errDiskFull = 3035,           // out of space
    errGeneric = 3000             // any other engine failure (SQLite's text as description)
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
    // creates a file: a missing file raises 3024; a file that is not a database raises 3343.
    static std::unique_ptr<Database> Open(const QString& windowsPath, bool exclusive = false,
                                          bool readOnly = false);
    ~Database();
    QString Name() const; // the Windows path it was opened by

    // Runs an action statement in the engine's dialect. With dbFailOnError a failure
    // raises and a partial change is undone; RecordsAffected counts the rows changed.
    void Execute(const QString& sql, int options = 0);
    long RecordsAffected() const;
    // A table name, a stored query name or an SQL text (SELECT ...).
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = dbOpenDynaset);
    // A stored query by name; 3265 when there is none.
    std::unique_ptr<QueryDef> QueryDefs(const QString& name);
    QStringList tableNames() const;
    QStringList queryNames() const;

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

// Turns a statement of the engine's dialect into SQLite's, token by token: double-quoted
// literals become single-quoted ones, [names] pass as quoted identifiers, DISTINCTROW and
// the * of DELETE * are dropped, LIKE uses the engine's wildcards through a registered
// function, and a [name] listed in parameterNames becomes a named parameter. Raises 3075 on
// an unterminated literal or name.
QString translateSql(const QString& jetSql, const QStringList& parameterNames = {});

// The engine's LIKE: * any run, ? one character, # one digit, [abc] [a-z] [!x] sets;
// without regard to case.
bool likeMatch(const QString& text, const QString& pattern);

} // namespace jet
