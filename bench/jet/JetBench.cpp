// The engine against the same statements sent straight to SQLite, on one copy of the
// template data file: a one-row INSERT with fail-on-error, a 10,000-row snapshot read by
// field name, and a stored query with one parameter. The SQLite side runs the statements
// the engine makes of the same text and reads the same values into the same types. The
// scan's figure is also taken pair by pair, the two scans in turns.
#include "bench/support/PairRatios.h"
#include "platform/jet/JetDatabase.h"
#include "platform/jet/JetSql.h"
#include "platform/machine/Machine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// The template copied into a temporary folder and filled with the rows that both sides read. The
// engine and the raw SQLite calls share this one file and this one connection, so neither gains
// from a different cache or different settings.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<jet::Database> db;

    Fixture() {
        // The root has to be set before the path is turned into a Windows one, since Open is given
        // a Windows path and the file lies in this folder.
        win::machine::setRoot(dir.path());
        const QString file = dir.path() + QStringLiteral("/data.qdb");
        QFile::copy(QStringLiteral(KV_BIN_DIR "/qdb.dbf"), file);
        // QFile::copy carries the source's permissions over, so a read-only template would give a
        // read-only copy and the inserts below would fail.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db = jet::Database::Open(win::machine::toWindowsPath(file));
        // One transaction around all 10,060 inserts; without it SQLite would commit them one by
        // one and the setup would take far longer.
        db->BeginTrans();
        for (int i = 0; i < 10000; ++i)
            db->Execute(QStringLiteral("INSERT INTO [COURSE - Finished] ([Code], [Description], "
                                       "[Instructor], [Grade], [Credits], [Requirement], "
                                       "[Completed], [Transfer], [From]) VALUES (\"C%1\", "
                                       "\"Course number %1\", \"Smith\", 30, 3, %2, \"1996 Fall\", "
                                       "0, \"\")")
                            .arg(i)
                            .arg(i % 3 + 1),
                        jet::dbFailOnError);
        // The IDs run from 1 to 60, the same range the stored query benchmarks cycle through, so
        // their lookups find a row.
        for (int i = 1; i <= 60; ++i) {
            QString sql =
                QStringLiteral("INSERT INTO [INSTRUCTOR] VALUES (%1, \"Dr.\", \"Last%1\", "
                               "\"First%1\", \"Dept\", \"Hall\", \"101\", \"5551234567\", "
                               "\"12\", \"\"")
                    .arg(i);
            // With no column list, INSERT needs a value for every column: ten stand in the text
            // above and twelve times follow here, 22 in all. The closing parenthesis is added when
            // the statement is run.
            for (int k = 0; k < 12; ++k)
                sql += QStringLiteral(", \"9:00\"");
            db->Execute(sql + QLatin1Char(')'), jet::dbFailOnError);
        }
        db->CommitTrans();
    }
    // The engine's own connection, lent out: it stays owned by db and must not be closed by the
    // caller.
    sqlite3* raw() const { return db->handle(); }
};

// Built on the first call, which the benchmarks make before their timed loop, so the setup is not
// measured. The library may call a benchmark function several times, and all those calls share
// this data; rows added to [PROJECT] pile up, but the scans and the stored query read other
// tables.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The number makes the text differ from pass to pass, so within one run no statement repeats an
// earlier one.
QString insertStatement(std::int64_t n) {
    return QStringLiteral("INSERT INTO [PROJECT] ([Identifier], [Topic], [Course], [DueDate], "
                          "[Remind], [Kind]) VALUES (\"Item %1\", \"Topic\", \"Calculus I\", "
                          "\"10 15 96\", \"10 10 96\", \"PR\");")
        .arg(n);
}

void JetInsert(benchmark::State& state) {
    auto& f = fixture();
    std::int64_t n = 0;
    for (auto _ : state) {
        f.db->Execute(insertStatement(++n), jet::dbFailOnError);
        benchmark::DoNotOptimize(f.db->RecordsAffected());
    }
}

void RawInsert(benchmark::State& state) {
    auto& f = fixture();
    std::int64_t n = 0;
    for (auto _ : state) {
        // Formatting the text is inside the timed loop here as in JetInsert, so both figures
        // include it.
        const QByteArray sql =
            QStringLiteral("INSERT INTO \"PROJECT\" (\"Identifier\", \"Topic\", \"Course\", "
                           "\"DueDate\", \"Remind\", \"Kind\") VALUES ('Item %1', 'Topic', "
                           "'Calculus I', '10 15 96', '10 10 96', 'PR')")
                .arg(++n)
                .toUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(f.raw(), sql.constData(), int(sql.size()), &stmt, nullptr);
        // An INSERT returns no rows, so success is SQLITE_DONE on the first step. With no
        // transaction open, SQLite commits within this step, and that cost is part of the figure.
        if (sqlite3_step(stmt) != SQLITE_DONE)
            state.SkipWithError("insert failed");
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sqlite3_changes(f.raw()));
    }
}

const QString scanSql = QStringLiteral("SELECT DISTINCTROW * FROM [COURSE - Finished];");

// Returns a sum over the values read, so that none of the reads can be dropped as unused. The
// fixture's row 0 adds 30 + 3 for grade and credits, and 2 + 15 + 9 for the lengths of "C0",
// "Course number 0" and "1996 Fall": 59.
std::int64_t jetScan(jet::Database& db) {
    auto rs = db.OpenRecordset(scanSql, jet::dbOpenSnapshot);
    std::int64_t total = 0;
    while (!rs->EOF()) {
        const QString code = rs->Fields(QStringLiteral("Code")).toString();
        const QString description = rs->Fields(QStringLiteral("Description")).toString();
        const QString completed = rs->Fields(QStringLiteral("Completed")).toString();
        total += rs->Fields(QStringLiteral("Grade")).toLong() +
                 rs->Fields(QStringLiteral("Credits")).toLong() + code.size() + description.size() +
                 completed.size();
        rs->MoveNext();
    }
    rs->Close();
    return total;
}

// Reads by zero-based position what jetScan reads by name: 1 Code, 2 Description, 4 Grade, 5
// Credits, 7 Completed. The numbers follow the table's column order, so a change to the table or
// to the fields jetScan reads must be repeated here.
std::int64_t rawScan(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    std::int64_t total = 0;
    // SQLite's text pointer is good only until the next step, so the text is copied into a QString
    // at once. A NULL column gives an empty string.
    auto text = [&](int i) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    };
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString code = text(1);
        const QString description = text(2);
        const QString completed = text(7);
        total += sqlite3_column_int64(stmt, 4) + sqlite3_column_int64(stmt, 5) + code.size() +
                 description.size() + completed.size();
    }
    sqlite3_finalize(stmt);
    return total;
}

void JetSnapshotScan(benchmark::State& state) {
    auto& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(jetScan(*f.db));
}

void RawSnapshotScan(benchmark::State& state) {
    auto& f = fixture();
    // Translated once, outside the timed loop, whereas jetScan hands the engine the untranslated
    // text on each pass.
    const QByteArray sql = jet::translateSql(scanSql).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(rawScan(f.raw(), sql));
}

// Filled by the paired benchmark and read in main after the run.
std::vector<double> scanRatios;

void SnapshotScanAgainstRawInPairs(benchmark::State& state) {
    auto& f = fixture();
    const QByteArray sql = jet::translateSql(scanSql).toUtf8();
    kvbench::takePairs(
        state,
        [&] { return kvbench::secondsOf([&] { benchmark::DoNotOptimize(jetScan(*f.db)); }); },
        [&] {
            return kvbench::secondsOf([&] { benchmark::DoNotOptimize(rawScan(f.raw(), sql)); });
        },
        scanRatios);
}

void JetStoredQuery(benchmark::State& state) {
    auto& f = fixture();
    int id = 0;
    for (auto _ : state) {
        auto q = f.db->QueryDefs(QStringLiteral("OH - Retrieve Data by ID"));
        // Cycles through the fixture's instructors: id 0 asks for 1, id 59 for 60, and id 60 for 1
        // again.
        q->setParameter(QStringLiteral("thisID"), id++ % 60 + 1);
        auto rs = q->OpenRecordset(jet::dbOpenSnapshot);
        // The query is closed before the fields are read, so the recordset has to outlive it.
        q->Close();
        const QString last = rs->Fields(QStringLiteral("Last")).toString();
        const QString first = rs->Fields(QStringLiteral("First")).toString();
        rs->Close();
        benchmark::DoNotOptimize(last.size() + first.size());
    }
}

void RawStoredQuery(benchmark::State& state) {
    auto& f = fixture();
    // The query's statement as the engine runs it, prepared once as a careful program would.
    auto q = f.db->QueryDefs(QStringLiteral("OH - Retrieve Data by ID"));
    const QByteArray sql = jet::sql::translate(q->SQL()).sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(f.raw(), sql.constData(), int(sql.size()), &stmt, nullptr);
    int id = 0;
    for (auto _ : state) {
        // Parameter indexes start at 1 in SQLite, while the column indexes below start at 0.
        sqlite3_bind_int64(stmt, 1, id++ % 60 + 1);
        if (sqlite3_step(stmt) != SQLITE_ROW)
            state.SkipWithError("no row");
        const QString last =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                              sqlite3_column_bytes(stmt, 2));
        const QString first =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)),
                              sqlite3_column_bytes(stmt, 3));
        // Steps on to the end, so that the whole query is run and not just its first row.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        // A statement that has been stepped must be reset before it is bound again; otherwise the
        // next bind fails with SQLITE_MISUSE.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(last.size() + first.size());
    }
    sqlite3_finalize(stmt);
}

} // namespace

BENCHMARK(JetInsert);
BENCHMARK(RawInsert);
BENCHMARK(JetSnapshotScan)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSnapshotScan)->Unit(benchmark::kMillisecond);
BENCHMARK(JetStoredQuery);
BENCHMARK(RawStoredQuery);
BENCHMARK(SnapshotScanAgainstRawInPairs)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Empty when a benchmark filter on the command line left the paired scan out; then no ratio is
    // printed.
    if (!scanRatios.empty())
        std::printf("snapshot scan / raw SQLite: %.2f\n", kvbench::medianOf(scanRatios));
    benchmark::Shutdown();
    return 0;
}
