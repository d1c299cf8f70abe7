#pragma once
// The inside of a Recordset, shared by the engine's objects that open one. A snapshot holds
// its rows; a dynaset or table recordset also holds their row ids, so it reads each row
// again when it comes to it and writes by row id.
#include "platform/jet/JetConnection.h"
#include "platform/jet/JetDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jet {

struct Recordset::Impl {
    static std::unique_ptr<Impl> openTable(std::shared_ptr<detail::Connection> conn,
                                           const QString& table, int type);
    static std::unique_ptr<Impl> openQuery(std::shared_ptr<detail::Connection> conn,
                                           detail::Prepared& prepared, const QString& jetSql,
                                           const std::vector<Value>& parameters, int type);

    enum class Mode { None, Editing, Adding };
    ~Impl() { release(); }

    // A value as the rows keep it: numbers as they are, texts as UTF-8 in one buffer for
    // the whole recordset, so a text becomes a QString only when it is read.
    struct Cell {
        std::int64_t bits = 0; // the whole number, the real's bits or the text's offset
        std::int32_t size = 0; // the text's length in bytes
        std::uint8_t type = 0; // SQLite's type; 0 (or SQLITE_NULL) for Null
    };

    void load(sqlite3_stmt* stmt, bool withRowid, const QString& jetSql);
    // Reports read one large snapshot after another: the row buffers of a closed recordset
    // are kept for the next one instead of going back to the system and being fetched again.
    struct Spare {
        std::vector<Cell> cells;
        std::string texts;
    };
    static Spare& spare();
    void release(); // gives the row buffers back for the next recordset
    void store(Cell& cell, sqlite3_stmt* stmt, int column);
    Value valueOf(const Cell& cell) const;
    void useOrigins(sqlite3_stmt* stmt, const QString& table);
    void check() const;
    bool hasCurrent() const { return !onDeleted && pos >= 0 && pos < rows; }
    int indexOf(const QString& name) const;
    Value cell(int field);
    void refresh();
    void moved();
    void checkUpdatable() const;

    std::shared_ptr<detail::Connection> conn;
    int type = dbOpenSnapshot;
    bool closed = false;
    QStringList names;
    int cols = 0;
    // The names callers read fields by, with their fields. Each name is held, so its text
    // stays where it is: the same text at the same place is the same name.
    struct NameHit {
        QString name;
        int field = -1;
    };
    mutable NameHit hits[8];
    mutable unsigned nextHit = 0;
    std::vector<Cell> cells; // rows * cols
    std::string texts;
    std::vector<std::int64_t> rowids;
    qsizetype rows = 0;
    qsizetype pos = 0;
    qsizetype visited = 0;  // rows the recordset has come to, as RecordCount reports them
    bool onDeleted = false; // the current row was deleted through this recordset

    bool updatable = false;
    QString baseTable;
    std::vector<QString> origins; // the base table's column behind each field, or empty
    QString refreshSql;
    std::vector<int> refreshFields;
    qsizetype freshRow = -1; // the row whose values were read since the last move

    Mode mode = Mode::None;
    std::vector<Value> buffer;
    std::vector<bool> dirty;
};

} // namespace jet
