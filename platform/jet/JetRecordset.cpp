/*
 * Reads the whole result of a SELECT into memory when a recordset opens, then moves through it by
 * position. With row ids behind the rows, the first read of a field after a move fetches the base
 * table's columns again, and changes are written back by row id. Edits go through a buffer: AddNew
 * or Edit fills it, setField changes it, Update writes the changed fields, and a move drops it.
 * The position runs from -1 (before the first row) to the row count (past the last), and rowids
 * and cells must stay in step with it.
 */
#include "platform/jet/JetRecordsetImpl.h"

#include <cstring>
#include <sqlite3.h>

namespace jet {

using detail::raise;
using detail::StatementUse;

namespace {

// Doubles a quote inside the name so it cannot end the identifier early: a"b becomes "a""b".
QString quotedName(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Forward-only and dynamic recordsets of other engines behave here as snapshot and dynaset.
int normalisedType(int type) {
    switch (type) {
    case dbOpenTable:
    case dbOpenDynaset:
    case dbOpenSnapshot:
        return type;
    case 8:
        return dbOpenSnapshot;
    case 16:
        return dbOpenDynaset;
    default:
        raise(errInvalidArgument);
    }
}

// The limit is 33,554,432 bytes and holds for the cell buffer and the text buffer separately.
constexpr size_t kMaxSpareBytes = size_t(32) << 20;

} // namespace

std::unique_ptr<Recordset::Impl>
Recordset::Impl::openTable(std::shared_ptr<detail::Connection> conn, const QString& table,
                           int type) {
    auto d = std::make_unique<Impl>();
    d->conn = std::move(conn);
    d->type = normalisedType(type);
    if (d->type == dbOpenSnapshot) {
        const QString sql = QStringLiteral("SELECT * FROM ") + quotedName(table);
        d->load(d->conn->statement(sql, table), false, table);
    } else {
        // The row id is put first because load takes column 0 as the row id and numbers the fields
        // from column 1.
        const QString sql = QStringLiteral("SELECT rowid AS kv_rowid, * FROM ") + quotedName(table);
        sqlite3_stmt* stmt = d->conn->statement(sql, table);
        d->useOrigins(stmt, table);
        d->load(stmt, true, table);
    }
    return d;
}

std::unique_ptr<Recordset::Impl>
Recordset::Impl::openQuery(std::shared_ptr<detail::Connection> conn, detail::Prepared& prepared,
                           const QString& jetSql, const std::vector<Value>& parameters, int type) {
    const sql::Translation& tr = prepared.tr;
    auto d = std::make_unique<Impl>();
    d->conn = std::move(conn);
    d->type = normalisedType(type);
    // A table recordset is a table's own; a statement that changes rows opens none.
    if (d->type == dbOpenTable || tr.kind != sql::StatementKind::Select)
        raise(errInvalidOperation);
    if (d->type == dbOpenDynaset && !tr.baseTable.isEmpty()) {
        // Puts the row id in front of the select list: SELECT a FROM t becomes SELECT rowid AS
        // kv_rowid, a FROM t. The parameters keep their numbers, so the same translation still
        // binds them.
        const QString sql = tr.sql.left(tr.selectListAt) + QStringLiteral(" rowid AS kv_rowid,") +
                            tr.sql.mid(tr.selectListAt);
        sqlite3_stmt* stmt = nullptr;
        try {
            stmt = d->conn->statement(sql, jetSql);
        } catch (const JetError&) {
            // No row ids behind it (a view, for one): the dynaset is read-only.
        }
        if (stmt) {
            d->useOrigins(stmt, tr.baseTable);
            d->conn->bind(stmt, tr, parameters);
            d->load(stmt, true, jetSql);
            return d;
        }
    }
    // Reached by snapshots, by dynasets without a single base table and by those whose row id
    // statement failed to prepare. If the query itself is at fault, preparing it here raises the
    // error the caller sees.
    sqlite3_stmt* stmt = d->conn->statement(prepared, jetSql);
    d->conn->bind(stmt, tr, parameters);
    d->load(stmt, false, jetSql);
    return d;
}

// Finds which fields are plain columns of the given table in the main database. Expressions and
// columns of other tables keep an empty origin, which setField refuses. For the fields id, a + b,
// name the origins are id, empty, name, and refreshFields is 0, 2: result column 1 of refreshSql
// belongs to field 2. One such column is enough to make the recordset updatable.
void Recordset::Impl::useOrigins(sqlite3_stmt* stmt, const QString& table) {
    const int n = sqlite3_column_count(stmt);
    origins.assign(std::max(0, n - 1), QString());
    QStringList refresh;
    for (int i = 1; i < n; ++i) {
        const char* t = sqlite3_column_table_name(stmt, i);
        const char* c = sqlite3_column_origin_name(stmt, i);
        const char* db = sqlite3_column_database_name(stmt, i);
        if (!t || !c || !db || qstrcmp(db, "main") != 0 ||
            QString::fromUtf8(t).compare(table, Qt::CaseInsensitive) != 0)
            continue;
        baseTable = QString::fromUtf8(t);
        origins[i - 1] = QString::fromUtf8(c);
        refresh << quotedName(origins[i - 1]);
        refreshFields.push_back(i - 1);
    }
    updatable = !refreshFields.empty();
    if (updatable)
        refreshSql = QStringLiteral("SELECT ") + refresh.join(QStringLiteral(", ")) +
                     QStringLiteral(" FROM ") + quotedName(baseTable) +
                     QStringLiteral(" WHERE rowid = ?1");
}

void Recordset::Impl::load(sqlite3_stmt* stmt, bool withRowid, const QString& jetSql) {
    StatementUse use(stmt);
    // Takes over the spare buffers of this thread; clear() drops their contents but keeps their
    // capacity, so a large result needs fewer allocations.
    cells.swap(spare().cells);
    cells.clear();
    texts.swap(spare().texts);
    texts.clear();
    const int first = withRowid ? 1 : 0;
    const int n = sqlite3_column_count(stmt);
    cols = n - first;
    names = conn->columnNames(stmt, first);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (withRowid)
            rowids.push_back(sqlite3_column_int64(stmt, 0));
        cells.resize(cells.size() + cols);
        // Taken after the resize, which may move the cells. With 3 columns, row 2 starts at cell
        // 6.
        Cell* row = cells.data() + rows * cols;
        for (int i = first; i < n; ++i)
            store(row[i - first], stmt, i);
        ++rows;
    }
    if (rc != SQLITE_DONE)
        throw conn->failure(rc, jetSql);
    // Without row ids a row can be neither read again nor written, so whatever pointed to a base
    // table is dropped.
    if (!withRowid) {
        updatable = false;
        origins.clear();
        refreshFields.clear();
    }
    pos = 0;
    visited = rows > 0 ? 1 : 0;
    freshRow = -1;
}

// Numbers go into the cell itself, while texts are appended to the shared buffer and found by
// offset, which stays right when the buffer grows and moves. A text stored again by refresh is
// appended too; its old bytes stay in the buffer until release.
void Recordset::Impl::store(Cell& cell, sqlite3_stmt* stmt, int column) {
    // One look at the column, then its value's own accessors: the column calls of SQLite
    // each check the statement again.
    sqlite3_value* v = sqlite3_column_value(stmt, column);
    cell.type = std::uint8_t(sqlite3_value_type(v));
    switch (cell.type) {
    case SQLITE_INTEGER:
        cell.bits = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        std::memcpy(&cell.bits, &d, sizeof d);
        break;
    }
    case SQLITE_NULL:
        break;
    default: {
        // The text is asked for before its length, because the call may convert the value and the
        // byte count must be that of the converted text. A blob also lands here and is kept as
        // text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        cell.type = SQLITE_TEXT;
        cell.size = sqlite3_value_bytes(v);
        cell.bits = std::int64_t(texts.size());
        if (cell.size > 0)
            texts.append(text, size_t(cell.size));
        break;
    }
    }
}

Value Recordset::Impl::valueOf(const Cell& cell) const {
    switch (cell.type) {
    case SQLITE_INTEGER:
        return Value(cell.bits);
    case SQLITE_FLOAT: {
        double d;
        std::memcpy(&d, &cell.bits, sizeof d);
        return Value(d);
    }
    case SQLITE_TEXT:
        return Value(QString::fromUtf8(texts.data() + cell.bits, cell.size));
    default:
        return Value();
    }
}

// One pair of buffers per thread, so no lock is needed; a recordset gives its buffers to the
// thread that closes or destroys it.
Recordset::Impl::Spare& Recordset::Impl::spare() {
    thread_local Spare buffers;
    return buffers;
}

// Keeps a buffer when it is larger than the spare one and within the limit. Runs on Close and
// again from the destructor, so it must work on buffers already given up.
void Recordset::Impl::release() {
    Spare& s = spare();
    if (cells.capacity() > s.cells.capacity() &&
        cells.capacity() * sizeof(Cell) <= kMaxSpareBytes) {
        cells.clear();
        cells.swap(s.cells);
    }
    if (texts.capacity() > s.texts.capacity() && texts.capacity() <= kMaxSpareBytes) {
        texts.clear();
        texts.swap(s.texts);
    }
    cells = {};
    texts = {};
}

void Recordset::Impl::check() const {
    if (closed)
        raise(errObjectInvalid);
    conn->checkOpen();
}

// Looks for a remembered name by the address of its text, then for an exact spelling, then without
// regard to case; where several fields match, the first one wins. The test for field >= 0 skips
// slots not yet filled, which an empty name could otherwise match.
int Recordset::Impl::indexOf(const QString& name) const {
    // Callers read the fields of every row by the same few names.
    for (const NameHit& h : hits)
        if (h.name.constData() == name.constData() && h.name.size() == name.size() && h.field >= 0)
            return h.field;
    int field = -1;
    // A name spelled as in the table is the usual case and the cheap one.
    const qsizetype n = name.size();
    for (int i = 0; i < cols && field < 0; ++i) {
        const QString& candidate = names.at(i);
        if (candidate.size() == n &&
            std::memcmp(candidate.constData(), name.constData(), size_t(n) * sizeof(QChar)) == 0)
            field = i;
    }
    for (int i = 0; i < cols && field < 0; ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            field = i;
    if (field < 0)
        raise(errItemNotFound);
    // The eight slots are filled in turn, so the ninth name looked up replaces the first.
    hits[nextHit++ % std::size(hits)] = {name, field};
    return field;
}

Value Recordset::Impl::cell(int field) {
    // While a row is being added or edited, reads come from the buffer. This goes before the
    // checks of the current row, since AddNew also works on a recordset with no rows.
    if (mode != Mode::None)
        return buffer[field];
    // Tested ahead of hasCurrent, which is false on a deleted row too and would give 3021 in place
    // of 3167.
    if (onDeleted)
        raise(errRecordDeleted);
    if (!hasCurrent())
        raise(errNoCurrentRecord);
    if (updatable && freshRow != pos)
        refresh();
    return valueOf(cells[pos * cols + field]);
}

// A dynaset shows a row as it is now, not as it was when the recordset opened.
void Recordset::Impl::refresh() {
    if (!updatable || freshRow == pos)
        return;
    sqlite3_stmt* stmt = conn->statement(refreshSql, refreshSql);
    StatementUse use(stmt);
    sqlite3_bind_int64(stmt, 1, rowids[pos]);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        raise(errRecordDeleted); // deleted by another session since
    if (rc != SQLITE_ROW)
        throw conn->failure(rc, refreshSql);
    // Fields without a column of the base table, such as expressions, keep the value they had when
    // the recordset opened.
    for (size_t j = 0; j < refreshFields.size(); ++j)
        store(cells[pos * cols + refreshFields[j]], stmt, int(j));
    // Set last, so a read that raised is tried again at the next field.
    freshRow = pos;
}

// Moving away from a row drops an edit that was not saved with Update.
void Recordset::Impl::moved() {
    mode = Mode::None;
    onDeleted = false;
    // Makes the next read fetch the row again, even when the move led back to the same position.
    freshRow = -1;
    if (pos >= 0 && pos < rows)
        visited = std::max(visited, pos + 1);
}

void Recordset::Impl::checkUpdatable() const {
    check();
    if (type == dbOpenSnapshot || !updatable)
        raise(errNotUpdatable);
}

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::~Recordset() = default;

bool Recordset::BOF() const {
    d->check();
    // On a deleted row both BOF and EOF are False until the next move, even if it was the last row
    // left.
    return !d->onDeleted && (d->rows == 0 || d->pos < 0);
}

bool Recordset::EOF() const {
    d->check();
    return !d->onDeleted && (d->rows == 0 || d->pos >= d->rows);
}

void Recordset::MoveFirst() {
    d->check();
    if (d->rows == 0)
        raise(errNoCurrentRecord);
    d->pos = 0;
    d->moved();
}

void Recordset::MoveLast() {
    d->check();
    if (d->rows == 0)
        raise(errNoCurrentRecord);
    d->pos = d->rows - 1;
    d->moved();
}

void Recordset::MoveNext() {
    d->check();
    if (d->onDeleted) {
        // The row after the deleted one has already moved up into its place.
        d->moved();
        return;
    }
    if (d->rows == 0 || d->pos >= d->rows)
        raise(errNoCurrentRecord);
    ++d->pos;
    d->moved();
}

void Recordset::MovePrevious() {
    d->check();
    if (d->onDeleted) {
        // The position now names the row after the deleted one, so one step back is the row before
        // it. With A, B, C and B deleted at position 1, this leads to A at 0.
        --d->pos;
        d->moved();
        return;
    }
    if (d->rows == 0 || d->pos < 0)
        raise(errNoCurrentRecord);
    --d->pos;
    d->moved();
}

long Recordset::RecordCount() const {
    d->check();
    return long(d->type == dbOpenTable ? d->rows : d->visited);
}

int Recordset::fieldCount() const {
    d->check();
    return d->cols;
}

QString Recordset::fieldName(int index) const {
    d->check();
    if (index < 0 || index >= d->cols)
        raise(errItemNotFound);
    return d->names.at(index);
}

Value Recordset::Fields(const QString& name) const {
    d->check();
    // Reading is const for the caller, yet cell may run a statement to refresh the row, so a field
    // read can raise 3167 or a database error.
    return d->cell(d->indexOf(name));
}

Value Recordset::Fields(int index) const {
    d->check();
    if (index < 0 || index >= d->cols)
        raise(errItemNotFound);
    return d->cell(index);
}

// Needs no current row and leaves the position alone. Fields start as Null and unchanged; those
// never set are left out of the INSERT, so the table's defaults apply to them.
void Recordset::AddNew() {
    d->checkUpdatable();
    d->mode = Impl::Mode::Adding;
    d->buffer.assign(d->cols, Value());
    d->dirty.assign(d->cols, false);
}

void Recordset::Edit() {
    d->checkUpdatable();
    if (d->onDeleted)
        raise(errRecordDeleted);
    if (!d->hasCurrent())
        raise(errNoCurrentRecord);
    // An earlier edit is dropped before the row is read, and Editing is set at the very end, so a
    // refresh that raises leaves no half-filled edit open.
    d->mode = Impl::Mode::None;
    d->refresh();
    d->buffer.clear();
    for (int i = 0; i < d->cols; ++i)
        d->buffer.push_back(d->valueOf(d->cells[d->pos * d->cols + i]));
    d->dirty.assign(d->cols, false);
    d->mode = Impl::Mode::Editing;
}

void Recordset::setField(const QString& name, const Value& value) {
    d->check();
    if (d->mode == Impl::Mode::None)
        raise(errUpdateWithoutEdit);
    const int i = d->indexOf(name);
    // A mode other than None comes about only after checkUpdatable has passed, so origins has an
    // entry for every field here.
    if (d->origins[i].isEmpty())
        raise(errFieldNotUpdatable);
    d->buffer[i] = value;
    d->dirty[i] = true;
}

// Writes just the fields set since AddNew or Edit. The mode returns to None at the end, so when
// the statement raises, the buffer stays open for another Update or a CancelUpdate.
void Recordset::Update() {
    d->check();
    if (d->mode == Impl::Mode::None)
        raise(errUpdateWithoutEdit);
    QStringList columns;
    std::vector<int> fields;
    for (int i = 0; i < d->cols; ++i) {
        if (d->dirty[i]) {
            columns << quotedName(d->origins[i]);
            fields.push_back(i);
        }
    }
    const QString table = quotedName(d->baseTable);
    if (d->mode == Impl::Mode::Editing) {
        // An edit that set nothing ends without a statement.
        if (fields.empty()) {
            d->mode = Impl::Mode::None;
            return;
        }
        // With a and b set, this gives SET "a" = ?1, "b" = ?2 WHERE rowid = ?3, so the row id is
        // bound after the values.
        QStringList sets;
        for (int k = 0; k < columns.size(); ++k)
            sets << columns[k] + QStringLiteral(" = ?") + QString::number(k + 1);
        // The row id comes back: a change of a whole-number key column changes it.
        const QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                            sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?") +
                            QString::number(fields.size() + 1) + QStringLiteral(" RETURNING rowid");
        sqlite3_stmt* stmt = d->conn->statement(sql, sql);
        StatementUse use(stmt);
        for (size_t k = 0; k < fields.size(); ++k)
            detail::bindValue(stmt, int(k + 1), d->buffer[fields[k]]);
        sqlite3_bind_int64(stmt, int(fields.size() + 1), d->rowids[d->pos]);
        int rc = sqlite3_step(stmt);
        // No row came back, so none has this row id any more.
        if (rc == SQLITE_DONE)
            raise(errRecordDeleted);
        if (rc != SQLITE_ROW)
            throw d->conn->failure(rc, sql);
        // Read while the statement still stands on its row; runToEnd then finishes it, and the
        // stored row id changes only if that succeeds.
        const std::int64_t rowid = sqlite3_column_int64(stmt, 0);
        d->conn->runToEnd(stmt, sql);
        d->rowids[d->pos] = rowid;
    } else {
        QString sql = QStringLiteral("INSERT INTO ") + table;
        if (fields.empty()) {
            // SQL has no form with an empty column list, so a row with no field set is inserted
            // this way.
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (size_t k = 0; k < fields.size(); ++k)
                marks << QLatin1Char('?') + QString::number(k + 1);
            sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                   QLatin1Char(')');
        }
        sql += QStringLiteral(" RETURNING rowid");
        sqlite3_stmt* stmt = d->conn->statement(sql, sql);
        StatementUse use(stmt);
        for (size_t k = 0; k < fields.size(); ++k)
            detail::bindValue(stmt, int(k + 1), d->buffer[fields[k]]);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW)
            throw d->conn->failure(rc, sql);
        const std::int64_t rowid = sqlite3_column_int64(stmt, 0);
        d->conn->runToEnd(stmt, sql);
        // The new row joins the end of the recordset; the current row stays current.
        d->rowids.push_back(rowid);
        // The new cells are Null placeholders. Coming to the row reads its real values by row id;
        // fields without a base column stay Null.
        d->cells.resize(d->cells.size() + d->cols);
        ++d->rows;
        ++d->visited;
    }
    d->mode = Impl::Mode::None;
    // The next read fetches what the table really holds, including values changed by defaults or
    // triggers.
    d->freshRow = -1;
}

void Recordset::CancelUpdate() {
    d->check();
    if (d->mode == Impl::Mode::None)
        raise(errUpdateWithoutEdit);
    // The buffer keeps its old values, but they are not read again: AddNew and Edit both refill
    // it.
    d->mode = Impl::Mode::None;
}

void Recordset::Delete() {
    d->checkUpdatable();
    d->mode = Impl::Mode::None;
    if (d->onDeleted)
        raise(errRecordDeleted);
    if (!d->hasCurrent())
        raise(errNoCurrentRecord);
    const QString sql = QStringLiteral("DELETE FROM ") + quotedName(d->baseTable) +
                        QStringLiteral(" WHERE rowid = ?1");
    sqlite3_stmt* stmt = d->conn->statement(sql, sql);
    {
        StatementUse use(stmt);
        sqlite3_bind_int64(stmt, 1, d->rowids[d->pos]);
        d->conn->runToEnd(stmt, sql);
    }
    // A count of 0 means the row was already gone; the rows in memory are then left as they were.
    if (sqlite3_changes(d->conn->handle()) == 0)
        raise(errRecordDeleted);
    // Row id and cells go together, or later positions would pair a row with another row's id. The
    // position stays and now names the following row, or the end.
    d->rowids.erase(d->rowids.begin() + d->pos);
    d->cells.erase(d->cells.begin() + d->pos * d->cols, d->cells.begin() + (d->pos + 1) * d->cols);
    --d->rows;
    if (d->pos < d->visited)
        --d->visited;
    d->onDeleted = true;
    d->freshRow = -1;
}

// Does not call check, so closing twice raises nothing.
void Recordset::Close() {
    d->closed = true;
    d->release();
    d->rowids.clear();
}

} // namespace jet
