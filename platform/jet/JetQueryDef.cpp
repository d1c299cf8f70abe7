/*
 * Runs a stored query through the database connection it shares: check() goes first wherever a
 * parameter is set or the query is run, and raises 3420 once the query is closed. Parameter values
 * stay in the object between runs, so a later run uses them again unless they are set anew.
 */
#include "platform/jet/JetQueryDefImpl.h"

#include "platform/jet/JetRecordsetImpl.h"

namespace jet {

void QueryDef::Impl::check() const {
    if (closed)
        detail::raise(errObjectInvalid);
    conn->checkOpen();
}

QueryDef::QueryDef(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
QueryDef::~QueryDef() = default;

QString QueryDef::Name() const {
    return d->name;
}

QString QueryDef::SQL() const {
    return d->sql;
}

QStringList QueryDef::parameterNames() const {
    QStringList names;
    for (const sql::Parameter& p : d->prepared->tr.parameters)
        names << p.name;
    return names;
}

void QueryDef::setParameter(const QString& name, const Value& value) {
    d->check();
    const auto& parameters = d->prepared->tr.parameters;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            d->values[i] = value;
            return;
        }
    }
    detail::raise(errItemNotFound);
}

std::unique_ptr<Recordset> QueryDef::OpenRecordset(int type) {
    d->check();
    return std::unique_ptr<Recordset>(
        new Recordset(Recordset::Impl::openQuery(d->conn, *d->prepared, d->sql, d->values, type)));
}

void QueryDef::Execute(int) {
    d->check();
    d->recordsAffected = 0;
    // The count is zeroed before the run, so a statement that raises leaves 0 here and not the
    // count of the run before.
    d->recordsAffected = d->conn->execute(*d->prepared, d->values, d->sql);
    d->conn->recordsAffected = d->recordsAffected;
}

long QueryDef::RecordsAffected() const {
    return d->recordsAffected;
}

void QueryDef::Close() {
    d->closed = true;
}

} // namespace jet
