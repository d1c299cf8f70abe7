#pragma once
// Rows as the data file holds them, read on a connection of their own, past the organizer, so
// that only what was committed is seen.
#include "tests/support/TestMachine.h"

#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace kvtest {

// Each row of the query as its columns joined by "|" (Null as "<null>").
inline QStringList storedRows(const TestMachine& machine, const char* sql) {
    const QByteArray path =
        (machine.programFolderLinux() + QStringLiteral("/data.qdb")).toUtf8();
    sqlite3* db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QStringList columns;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    const auto* text = sqlite3_column_text(statement, i);
                    columns << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text))
                                     : QStringLiteral("<null>"));
                }
                rows << columns.join(QLatin1Char('|'));
            }
        } else {
            rows << QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace kvtest
