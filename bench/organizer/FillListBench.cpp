// FillList against the plainest way to the same rows: SQLite's own calls into a bare combo
// box. Both run in one process on one data file; the ratio is printed at the end.
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "platform/forms/ComboBox.h"
#include "platform/machine/Machine.h"

#include "bench/support/BenchMain.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/TemplateDataFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

constexpr int Rows = 1000;
constexpr int InstructorList = 300; // the instructors' last names, one column per row

// The same statement the list filler runs, in SQLite's own dialect.
QString directSql() {
    auto query = kv::MainDb->QueryDefs(QStringLiteral("OH - Populate Instructors"));
    return jet::translateSql(query->SQL());
}

void BM_FillList(benchmark::State& state) {
    forms::ComboBox box(nullptr, 0, 0, 2000, 315);
    for (auto _ : state) {
        kv::FillList(InstructorList, &box);
        benchmark::DoNotOptimize(box.count());
    }
    if (box.count() != Rows)
        state.SkipWithError("wrong row count");
}

void BM_SqliteIntoComboBox(benchmark::State& state) {
    QComboBox box;
    const QByteArray sql = directSql().toUtf8();
    for (auto _ : state) {
        box.clear();
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(kv::MainDb->handle(), sql.constData(), int(sql.size()), &statement,
                           nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            box.addItem(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                                  sqlite3_column_bytes(statement, 0)));
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(box.count());
    }
    if (box.count() != Rows)
        state.SkipWithError("wrong row count");
}

BENCHMARK(BM_FillList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteIntoComboBox)->Unit(benchmark::kMicrosecond);

bool makeDataFile(const QTemporaryDir& root) {
    if (!kvbench::openTemplateAsDataFile(root))
        return false;
    kv::MainDb->BeginTrans();
    for (int i = 0; i < Rows; ++i) {
        // Names in no particular order, so a sorting query has work to do.
        const int n = (i * 7919) % Rows;
        kv::MainDb->Execute(
            QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID], [Last], [First], "
                           "[Dept]) VALUES (%1, %2, \"First\", \"Dept\")")
                .arg(i + 1)
                .arg(kv::Quote(QStringLiteral("Instructor %1").arg(n, 4, 10, QLatin1Char('0')))),
            jet::dbFailOnError);
    }
    kv::MainDb->CommitTrans();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    return kvbench::runInMachine(argc, argv, "the data file from " KV_BIN_DIR "/qdb.dbf",
                                 makeDataFile, [](const kvbench::RatioReporter& reporter) {
                                     reporter.printRatio("FillList / direct SQLite", "BM_FillList",
                                                         "BM_SqliteIntoComboBox", "1.5x");
                                     kv::MainDb.reset();
                                 });
}
