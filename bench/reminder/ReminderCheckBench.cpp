// One reminder check over 100,000 [PROJECT] rows of which 1,000 are due: the query, the
// list built and its rich text rendered into the to-do list; the query alone through the
// engine; the same statement stepped straight on SQLite with the engine's LIKE; and the same
// filter written with SQLite's built-in functions on a plain connection to the same file.
#include "bench/reminder/BenchData.h"
#include "bench/support/BenchSetup.h"
#include "bench/support/RatioReporter.h"

#include "platform/jet/JetDatabase.h"
#include "platform/richtext/RichTextBox.h"
#include "reminder/ReminderData.h"

#include "platform/machine/Machine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <sqlite3.h>

namespace {

struct Machine {
    QTemporaryDir folder;
    QString dataFile = kvbench::makeReminderMachine(folder);
};

Machine& machine() {
    static Machine m;
    return m;
}

void BM_ReminderCheck(benchmark::State& state) {
    const QString file = machine().dataFile;
    QWidget window;
    forms::RichTextBox todo_List(&window, 120, 240, 5160, 2175);
    std::size_t listed = 0;
    for (auto _ : state) {
        std::unique_ptr<jet::Database> db = jet::Database::Open(file);
        todo_List.setTextRTF(QString());
        const std::vector<reminder::DueItem> items =
            reminder::readDueItems(*db, kvbench::BenchToday);
        todo_List.setTextRTF(reminder::dueListRtf(items));
        db->Close();
        listed = items.size();
        benchmark::DoNotOptimize(todo_List.document()->blockCount());
    }
    if (listed != kvbench::BenchDueRows)
        state.SkipWithError("the check did not list the due rows");
    state.counters["listed"] = static_cast<double>(listed);
}

void BM_ReminderQuery(benchmark::State& state) {
    const QString file = machine().dataFile;
    std::size_t listed = 0;
    for (auto _ : state) {
        std::unique_ptr<jet::Database> db = jet::Database::Open(file);
        const std::vector<reminder::DueItem> items =
            reminder::readDueItems(*db, kvbench::BenchToday);
        db->Close();
        listed = items.size();
        benchmark::DoNotOptimize(items.data());
    }
    if (listed != kvbench::BenchDueRows)
        state.SkipWithError("the check did not list the due rows");
}

// Steps a statement to its end reading every column as text; the rows it gave.
std::size_t stepAll(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr);
    std::size_t rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

void BM_SameQueryOnSqlite(benchmark::State& state) {
    const QString file = machine().dataFile;
    const QByteArray sql = jet::translateSql(reminder::dueItemsSql(kvbench::BenchToday)).toUtf8();
    std::size_t rows = 0;
    for (auto _ : state) {
        // Opened as the engine opens it, so the engine's LIKE is there for the statement.
        std::unique_ptr<jet::Database> db = jet::Database::Open(file);
        rows = stepAll(db->handle(), sql);
        db->Close();
    }
    if (rows != kvbench::BenchDueRows)
        state.SkipWithError("the query did not find the due rows");
    state.counters["rows"] = static_cast<double>(rows);
}

// The check's condition for BenchToday (20 December 2025) as SQLite's own functions say it:
// a "mm dd yy" text of digits whose year lies before 2025 (70-99, 00-19, 20-24), or in 2025
// up to the day.
const char* const BuiltinFilterSql =
    "SELECT * FROM \"PROJECT\" WHERE \"Remind\" LIKE '__ __ __' AND "
    "substr(\"Remind\", 1, 1) BETWEEN '0' AND '9' AND substr(\"Remind\", 2, 1) BETWEEN '0' AND '9' "
    "AND substr(\"Remind\", 4, 1) BETWEEN '0' AND '9' AND substr(\"Remind\", 5, 1) BETWEEN '0' AND "
    "'9' AND substr(\"Remind\", 8, 1) BETWEEN '0' AND '9' AND "
    "(substr(\"Remind\", 7, 1) IN ('0', '1', '7', '8', '9') OR "
    "substr(\"Remind\", 7, 2) IN ('20', '21', '22', '23', '24') OR "
    "(\"Remind\" <= '12 20 25' AND substr(\"Remind\", 7, 2) = '25')) "
    "AND NOT \"Remind\" = '' AND NOT \"Remind\" = 'Set' AND NOT \"TurnedIn\" = '1' "
    "ORDER BY \"DueDate\"";

// The same with SQLite's own wildcards, the engine's patterns as they stand.
const char* const GlobFilterSql =
    "SELECT * FROM \"PROJECT\" WHERE (\"Remind\" GLOB '[0-9][0-9] [0-9][0-9] [0-17-9][0-9]' OR "
    "\"Remind\" GLOB '[0-9][0-9] [0-9][0-9] 2[0-4]' OR (\"Remind\" <= '12 20 25' AND "
    "\"Remind\" GLOB '[0-9][0-9] [0-9][0-9] 25')) "
    "AND NOT \"Remind\" = '' AND NOT \"Remind\" = 'Set' AND NOT \"TurnedIn\" = '1' "
    "ORDER BY \"DueDate\"";

// A plain connection of SQLite's, with its own functions, for the whole run (the engine
// keeps its connection between two checks too).
void filterOnSqlite(benchmark::State& state, const char* sql) {
    const QByteArray file = win::machine::toLinuxPath(machine().dataFile).toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const QByteArray text(sql);
    std::size_t rows = 0;
    for (auto _ : state)
        rows = stepAll(db, text);
    sqlite3_close_v2(db);
    if (rows != kvbench::BenchDueRows)
        state.SkipWithError("the filter did not find the due rows");
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_BuiltinFilterOnSqlite(benchmark::State& state) {
    filterOnSqlite(state, BuiltinFilterSql);
}

void BM_GlobFilterOnSqlite(benchmark::State& state) {
    filterOnSqlite(state, GlobFilterSql);
}

BENCHMARK(BM_ReminderCheck)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ReminderQuery)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SameQueryOnSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BuiltinFilterOnSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_GlobFilterOnSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    kvbench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    machine();
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double check = reporter.time("BM_ReminderCheck");
    const double query = reporter.time("BM_ReminderQuery");
    const struct {
        const char* name;
        const char* filter;
    } baselines[] = {{"BM_BuiltinFilterOnSqlite", "SQLite's LIKE and substr"},
                     {"BM_GlobFilterOnSqlite", "SQLite's GLOB"}};
    for (const auto& b : baselines) {
        const double builtin = reporter.time(b.name);
        if (builtin <= 0)
            continue;
        if (check > 0)
            std::printf("reminder check / the same filter with %s: %.2fx (target at most "
                        "1.5x)\n",
                        b.filter, check / builtin);
        if (query > 0)
            std::printf("the check's query through the engine / the same filter with %s: "
                        "%.2fx\n",
                        b.filter, query / builtin);
    }
    benchmark::Shutdown();
    return 0;
}
