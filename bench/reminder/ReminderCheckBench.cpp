// One reminder check over 100,000 [PROJECT] rows of which 1,000 are due: the query, the
// list built and its rich text rendered into the to-do list, against the same query stepped
// straight on SQLite.
#include "bench/reminder/BenchData.h"
#include "bench/support/BenchSetup.h"

#include "platform/jet/JetDatabase.h"
#include "platform/richtext/RichTextBox.h"
#include "reminder/ReminderData.h"

#include <benchmark/benchmark.h>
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

void BM_SameQueryOnSqlite(benchmark::State& state) {
    const QString file = machine().dataFile;
    const QByteArray sql = jet::translateSql(reminder::dueItemsSql(kvbench::BenchToday)).toUtf8();
    std::size_t rows = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Opened as the engine opens it, so the engine's LIKE is there for the statement.
        std::unique_ptr<jet::Database> db = jet::Database::Open(file);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db->handle(), sql.constData(), static_cast<int>(sql.size()), &stmt,
                           nullptr);
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, c));
            }
            ++rows;
        }
        sqlite3_finalize(stmt);
        db->Close();
    }
    benchmark::DoNotOptimize(bytes);
    if (rows != kvbench::BenchDueRows)
        state.SkipWithError("the query did not find the due rows");
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_ReminderCheck)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SameQueryOnSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    kvbench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    machine();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
