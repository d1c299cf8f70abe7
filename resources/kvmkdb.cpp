// Builds a template database from its SQL: kvmkdb <output file> <schema.sql> [queries].
// Every stored query is translated and prepared, so a query that would fail in the program
// fails the build instead; with a count given, the file must hold exactly that many.
#include "platform/jet/JetDatabase.h"
#include "platform/jet/JetSql.h"

#include <cstdio>
#include <QFile>
#include <sqlite3.h>

namespace {

// Gives back 1 so that main can report and end with the failing exit code in one return.
int fail(const QString& message) {
    std::fprintf(stderr, "kvmkdb: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4)
        return fail(QStringLiteral("usage: kvmkdb <output> <schema.sql> [queries]"));
    const QString output = QString::fromLocal8Bit(argv[1]);
    QFile schema(QString::fromLocal8Bit(argv[2]));
    if (!schema.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + schema.fileName());
    const QByteArray sql = schema.readAll();

    // The database is built beside the output and renamed at the very end, so a failure up to the
    // close leaves an earlier output as it was. A leftover from a stopped run goes first, or the
    // schema would run against tables that already exist.
    const QString temporary = output + QStringLiteral(".tmp");
    QFile::remove(temporary);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.toLocal8Bit().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("cannot create ") + temporary);
    // Closes before removing the file. Open statements must be finalized before this is called,
    // because sqlite3_close refuses a connection that still has some.
    auto abandon = [&](const QString& message) {
        sqlite3_close(db);
        QFile::remove(temporary);
        return fail(message);
    };
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        return abandon(schema.fileName() + QStringLiteral(": ") + message);
    }

    int queries = 0;
    sqlite3_stmt* list = nullptr;
    // A schema without this table makes the prepare fail, which counts as zero stored queries and
    // not as an error of its own.
    if (sqlite3_prepare_v2(db, "SELECT Name, SQL FROM MSysKVQueries", -1, &list, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
            const QString text =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
            QString translated;
            try {
                translated = jet::sql::translate(text).sql;
            } catch (const jet::JetError& e) {
                sqlite3_finalize(list);
                return abandon(name + QStringLiteral(": ") + e.description());
            }
            sqlite3_stmt* check = nullptr;
            // Holds the bytes in a variable because the prepare reads them through a plain
            // pointer. Preparing compiles against the new schema, so an unknown table or column
            // shows up without the query being run.
            const QByteArray utf8 = translated.toUtf8();
            if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &check, nullptr) !=
                SQLITE_OK) {
                // Copied before the finalize, since later calls on the connection may replace the
                // text.
                const QString message = QString::fromUtf8(sqlite3_errmsg(db));
                sqlite3_finalize(list);
                return abandon(name + QStringLiteral(": ") + message);
            }
            sqlite3_finalize(check);
            ++queries;
        }
    }
    sqlite3_finalize(list);
    if (argc == 4 && queries != QByteArray(argv[3]).toInt())
        return abandon(QStringLiteral("%1 stored queries, %2 expected").arg(queries).arg(argv[3]));
    if (sqlite3_close(db) != SQLITE_OK)
        return fail(QStringLiteral("cannot close ") + temporary);
    // QFile::rename does not overwrite, so the old output has to go first.
    QFile::remove(output);
    if (!QFile::rename(temporary, output))
        return fail(QStringLiteral("cannot write ") + output);
    return 0;
}
