// Acknowledge of 30,000 shown items (the rows named by what was read, in one transaction)
// against one plain UPDATE of the same rows on SQLite: at most 1.5 times.
#include "bench/reminder/BenchData.h"
#include "bench/support/RatioReporter.h"

#include "platform/jet/JetDatabase.h"
#include "reminder/ReminderData.h"
#include "common/DateText.h"
#include "common/SharedHelpers.h"
#include "reminder/ReminderDates.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Measures how long postponing the shown reminders takes compared with one UPDATE that moves the
// same rows by their date. Both benchmarks share one data file and one list of shown items, built
// once by machine(), and move the rows from one day to the other and back, so each pass has real
// changes to write. The state of the rows carries over from one benchmark to the next.
constexpr int Items = 30000;
// The shown rows go back and forth between two days of a past year, where no other row is.
const QDate DayA(2020, 1, 1);
const QDate DayB(2020, 1, 2);

// The order of the members matters: the folder must exist before makeReminderMachine fills it, and
// dataFile is set before the constructor body opens it. With 60,000 rows and 30,000 due, every
// second row is due.
struct Machine {
    QTemporaryDir folder;
    QString dataFile = kvbench::makeReminderMachine(folder, 2 * Items, Items);
    std::vector<reminder::DueItem> shown;
    Machine() {
        std::unique_ptr<jet::Database> db = jet::Database::Open(dataFile);
        // The due rows are every other one, the first among them.
        const QByteArray sql = "UPDATE PROJECT SET Remind = '" +
                               common::toSpacedDateText(DayA).toUtf8() + "' WHERE rowid % 2 = 1";
        sqlite3_exec(db->handle(), sql.constData(), nullptr, nullptr, nullptr);
        shown = reminder::readDueItems(*db, kvbench::BenchToday);
        db->Close();
    }
};

Machine& machine() {
    static Machine m;
    return m;
}

// The rows are found by what the items say they hold, so each item takes the new day after a pass,
// outside the time. The items outlive this call and still match the rows when from starts again at
// DayA.
void BM_Acknowledge(benchmark::State& state) {
    Machine& m = machine();
    QDate from = DayA;
    for (auto _ : state) {
        const QDate to = from == DayA ? DayB : DayA;
        reminder::postponeItems(m.dataFile, m.shown, to);
        state.PauseTiming();
        for (reminder::DueItem& item : m.shown)
            item.remind = jet::Value(common::toSpacedDateText(to));
        from = to;
        state.ResumeTiming();
    }
    state.counters["items"] = double(m.shown.size());
    if (m.shown.size() != std::size_t(Items))
        state.SkipWithError("not every item was shown");
}

void BM_PlainUpdateOnSqlite(benchmark::State& state) {
    Machine& m = machine();
    QDate from = DayA;
    // The UPDATE in the loop finds rows by their day alone, so all must stand on DayA first, or
    // the first pass would change nothing.
    const bool moved = [&] {
        // The items stand where Acknowledge left them.
        std::unique_ptr<jet::Database> db = jet::Database::Open(m.dataFile);
        db->Execute(QStringLiteral("UPDATE [PROJECT] SET [Remind] = ") +
                        common::Quote(common::toSpacedDateText(DayA)) +
                        QStringLiteral(" WHERE [Remind] = ") +
                        common::Quote(common::toSpacedDateText(DayB)) + QLatin1Char(';'));
        db->Close();
        return true;
    }();
    benchmark::DoNotOptimize(moved);
    long changed = 0;
    for (auto _ : state) {
        const QDate to = from == DayA ? DayB : DayA;
        const QByteArray sql = "UPDATE PROJECT SET Remind = '" +
                               common::toSpacedDateText(to).toUtf8() + "' WHERE Remind = '" +
                               common::toSpacedDateText(from).toUtf8() + "'";
        // Opening and closing are timed here as well, because postponeItems is given only the
        // file's path.
        std::unique_ptr<jet::Database> db = jet::Database::Open(m.dataFile);
        sqlite3_exec(db->handle(), sql.constData(), nullptr, nullptr, nullptr);
        // Read before Close, while the connection still holds the count of its latest statement.
        changed = long(sqlite3_changes(db->handle()));
        db->Close();
        from = to;
    }
    state.counters["rows"] = double(changed);
    if (changed != Items)
        state.SkipWithError("the update did not find the rows");
}

// Acknowledge is registered first because the plain UPDATE moves the rows without telling the
// shared items.
BENCHMARK(BM_Acknowledge)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_PlainUpdateOnSqlite)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    machine();
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.time("BM_PlainUpdateOnSqlite");
    if (plain > 0)
        std::printf("Acknowledge of %d items / one plain UPDATE = %.2f\n", Items,
                    reporter.time("BM_Acknowledge") / plain);
    benchmark::Shutdown();
    return 0;
}
