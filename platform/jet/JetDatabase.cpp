/*
 * Carries out the public database calls by passing them to one shared detail::Connection, which
 * does the SQLite work. Text to run is first turned into a Prepared by that connection, then
 * either executed or handed to a Recordset or QueryDef that receives the same connection. Closing
 * a Database therefore closes the connection for those objects too, even while they still hold it.
 * Transaction wraps the begin, commit and rollback calls in a scope.
 */
#include "platform/jet/JetDatabase.h"

#include "platform/jet/JetConnection.h"
#include "platform/jet/JetQueryDefImpl.h"
#include "platform/jet/JetRecordsetImpl.h"

namespace jet {

struct Database::Impl {
    std::shared_ptr<detail::Connection> conn;
};

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Database::~Database() {
    Close();
}

std::unique_ptr<Database> Database::Open(const QString& windowsPath, bool exclusive,
                                         bool readOnly) {
    auto impl = std::make_unique<Impl>();
    impl->conn = detail::Connection::open(windowsPath, exclusive, readOnly);
    return std::unique_ptr<Database>(new Database(std::move(impl)));
}

void Database::setBusyTimeout(int milliseconds) {
    detail::Connection::setBusyTimeout(milliseconds);
}

QString Database::Name() const {
    return d->conn->name();
}

// The count is zeroed before the text is translated, so a statement that fails leaves 0 and not
// the count of the one before. The second argument is ignored.
void Database::Execute(const QString& sql, int) {
    d->conn->checkOpen();
    d->conn->recordsAffected = 0;
    const auto p = d->conn->prepared(sql);
    d->conn->recordsAffected = d->conn->execute(*p, {}, sql);
}

long Database::RecordsAffected() const {
    return d->conn->recordsAffected;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type) {
    QString name;
    std::unique_ptr<Recordset::Impl> rs;
    switch (d->conn->classify(source, &name)) {
    case detail::Connection::Source::Table:
        rs = Recordset::Impl::openTable(d->conn, name, type);
        break;
    case detail::Connection::Source::Query:
    case detail::Connection::Source::Statement: {
        // An empty name means the source is itself the statement; otherwise it names a stored
        // query, whose text is used.
        const QString sql = name.isEmpty() ? source : d->conn->query(name)->sql;
        const auto p = d->conn->prepared(sql);
        // Opened without a QueryDef, a query's parameters have no way to get values.
        if (!p->tr.parameters.isEmpty())
            detail::raise(errTooFewParameters, QString::number(p->tr.parameters.size()));
        rs = Recordset::Impl::openQuery(d->conn, *p, sql, {}, type);
        break;
    }
    }
    return std::unique_ptr<Recordset>(new Recordset(std::move(rs)));
}

// The Prepared is kept on the stored query, so later calls for the same name reuse it. The values
// belong to each QueryDef, one slot per parameter: a query with two parameters starts with two
// default Values.
std::unique_ptr<QueryDef> Database::QueryDefs(const QString& name) {
    d->conn->checkOpen();
    detail::StoredQuery* q = d->conn->query(name);
    if (!q)
        detail::raise(errItemNotFound);
    if (!q->prepared)
        q->prepared = d->conn->prepared(q->sql);
    auto impl = std::make_unique<QueryDef::Impl>();
    impl->conn = d->conn;
    impl->name = q->name;
    impl->sql = q->sql;
    impl->prepared = q->prepared;
    impl->values.assign(impl->prepared->tr.parameters.size(), Value());
    return std::unique_ptr<QueryDef>(new QueryDef(std::move(impl)));
}

QStringList Database::tableNames() const {
    d->conn->checkOpen();
    return d->conn->tableNames();
}

QStringList Database::queryNames() const {
    d->conn->checkOpen();
    return d->conn->queryNames();
}

void Database::CreateKeyList(const QString& name, const std::vector<std::vector<Value>>& keys) {
    d->conn->createKeyList(name, keys);
}

void Database::DropKeyList(const QString& name) {
    d->conn->dropKeyList(name);
}

void Database::BeginTrans() {
    d->conn->beginTrans();
}
void Database::CommitTrans() {
    d->conn->commitTrans();
}
void Database::Rollback() {
    d->conn->rollback();
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.BeginTrans();
}

// Without a successful commit, leaving the scope rolls back. The engine's error is swallowed
// because an exception escaping a destructor would end the process.
Transaction::~Transaction() {
    if (m_ended)
        return;
    try {
        m_db.Rollback();
    } catch (const vb::RuntimeError&) {
    }
}

void Transaction::commit() {
    // Must come before the flag is set: if the commit throws, m_ended stays false and the
    // destructor still rolls back.
    m_db.CommitTrans();
    m_ended = true;
}

// Also runs from the destructor, so after an explicit Close the connection's close() is called a
// second time and has to accept that.
void Database::Close() {
    if (d && d->conn)
        d->conn->close();
}

bool Database::isOpen() const {
    return d->conn->isOpen();
}

sqlite3* Database::handle() const {
    return d->conn->handle();
}

} // namespace jet
