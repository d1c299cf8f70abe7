// The Schedule tab against the same statements on SQLite into bare widgets: saving a shown
// course with six meeting days and loading it again, and filling the tab's course and
// instructor lists with 60 courses and 60 instructors. The statements the tab runs are
// recorded once through SQLite's trace and replayed by the baseline, each prepared, stepped
// and finalised as the stand-in does, its rows put into bare Qt widgets. The ratios are
// printed at the end.
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/session/frmCurrent.h"

#include "bench/support/BenchMain.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/TemplateDataFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int Courses = 60;
constexpr int Instructors = 60;

std::unique_ptr<kv::frmCurrent> Window;

// The statements SQLite ran while `work` ran, with their parameters in place.
std::vector<std::string> traced(const std::function<void()>& work) {
    std::vector<std::string> statements;
    sqlite3* db = kv::MainDb->handle();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* p, void* x) -> int {
            const char* sql = static_cast<const char*>(x);
            if (sql && sql[0] == '-' && sql[1] == '-')
                return 0; // a trigger's own line
            char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            static_cast<std::vector<std::string>*>(context)->push_back(expanded ? expanded : sql);
            sqlite3_free(expanded);
            return 0;
        },
        &statements);
    work();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return statements;
}

// Bare widgets for the baseline: a drop-down combo for the rows of a statement that returns
// several, a row of boxes for one that returns one.
struct BareWidgets {
    QComboBox list;
    std::vector<std::unique_ptr<QLineEdit>> boxes;
    BareWidgets() {
        list.setEditable(true); // as the tab's course and instructor boxes
        for (int i = 0; i < 32; ++i)
            boxes.push_back(std::make_unique<QLineEdit>());
    }
};

// Runs the statements on SQLite and puts what they return into the widgets: a statement's
// first column as list items with the row number as item data, every column of its first row
// into the boxes.
long replay(const std::vector<std::string>& statements, BareWidgets& w) {
    sqlite3* db = kv::MainDb->handle();
    long rows = 0;
    for (const std::string& sql : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) !=
            SQLITE_OK)
            continue;
        bool first = true;
        bool listed = false;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            const auto text = [statement](int i) {
                return QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            };
            if (first) {
                for (int i = 0; i < columns && i < int(w.boxes.size()); ++i)
                    w.boxes[size_t(i)]->setText(text(i));
                first = false;
            } else {
                if (!listed) {
                    w.list.clear();
                    listed = true;
                }
                w.list.addItem(text(columns > 1 ? 1 : 0), int(rows));
            }
            ++rows;
        }
        sqlite3_finalize(statement);
    }
    return rows;
}

// --- saving and loading one course ---

// The first course chosen, as a user chooses it, and saved (which shows it again).
void saveAndLoad() {
    kv::ScheduleTab& s = Window->Schedule;
    s.cbxShdDescription.setListIndex(-1);
    s.cbxShdDescription.setListIndex(0);
    if (!s.save())
        std::abort();
}

void BM_ScheduleTabSavesAndLoadsACourse(benchmark::State& state) {
    for (auto _ : state)
        saveAndLoad();
    if (Window->Schedule.chkShdDay[6].Value() != forms::CheckBox::vbChecked ||
        Window->TabDirty[0])
        state.SkipWithError("the course was not stored and shown");
}

std::vector<std::string> SaveStatements;

void BM_SqliteSavesAndLoadsACourse(benchmark::State& state) {
    BareWidgets widgets;
    long rows = 0;
    for (auto _ : state)
        rows = replay(SaveStatements, widgets);
    if (rows < 4)
        state.SkipWithError("no rows read");
}

// --- filling the lists ---

void fillLists() {
    QVariant classes;
    QVariant credits;
    kv::FillList(201, &Window->Schedule.cbxShdDescription, &classes, &credits);
    Window->Schedule.FillInstructors();
}

void BM_ScheduleTabFillsItsLists(benchmark::State& state) {
    for (auto _ : state)
        fillLists();
    if (Window->Schedule.cbxShdDescription.ListCount() != Courses ||
        Window->Schedule.cbxShdInstructor.ListCount() != Instructors + 1)
        state.SkipWithError("wrong item count");
}

std::vector<std::string> FillStatements;

void BM_SqliteFillsTwoLists(benchmark::State& state) {
    BareWidgets widgets;
    long rows = 0;
    for (auto _ : state)
        rows = replay(FillStatements, widgets);
    if (rows < Courses + Instructors)
        state.SkipWithError("wrong row count");
}

BENCHMARK(BM_ScheduleTabSavesAndLoadsACourse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteSavesAndLoadsACourse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScheduleTabFillsItsLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteFillsTwoLists)->Unit(benchmark::kMicrosecond);

void execute(const QString& sql) {
    kv::MainDb->Execute(sql, jet::dbFailOnError);
}

bool makeDataFile(const QTemporaryDir& root) {
    if (!kvbench::openTemplateAsDataFile(root))
        return false;
    kv::MainDb->BeginTrans();
    for (int i = 1; i <= Instructors; ++i)
        execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID],[Title],[Last],[First],[Dept]) "
                               "VALUES (%1,\"Dr.\",\"Teacher %2\",\"First\",\"Dept\");")
                    .arg(i)
                    .arg((i * 37) % Instructors, 2, 10, QLatin1Char('0')));
    for (int c = 1; c <= Courses; ++c) {
        execute(QStringLiteral("INSERT INTO [COURSE - General] VALUES (%1,\"C%1\",3,\"Course "
                               "%2\",%3,\"0\",1,\"0\");")
                    .arg(c)
                    .arg((c * 7) % Courses, 2, 10, QLatin1Char('0'))
                    .arg(c % Instructors + 1));
        QString days;
        for (int d = 1; d <= 6; ++d)
            days += QStringLiteral(",\" 9:00\",\"10:30\",\"Hall %1\",\"Lecture\"").arg(d);
        execute(QStringLiteral("INSERT INTO [COURSE - Availability] VALUES (%1%2);")
                    .arg(c)
                    .arg(days));
    }
    kv::MainDb->CommitTrans();
    kv::SemesterDates.CurSession = QStringLiteral("Fall 2026");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    return kvbench::runInMachine(
        argc, argv, "the data file from " KV_BIN_DIR "/qdb.dbf",
        [](const QTemporaryDir& root) {
            if (!makeDataFile(root))
                return false;
            kv::StartPage = 0;
            Window = std::make_unique<kv::frmCurrent>();
            Window->show();
            SaveStatements = traced(saveAndLoad);
            FillStatements = traced(fillLists);
            return true;
        },
        [](const kvbench::RatioReporter& reporter) {
            const std::pair<const char*, const char*> pairs[] = {
                {"BM_ScheduleTabSavesAndLoadsACourse", "BM_SqliteSavesAndLoadsACourse"},
                {"BM_ScheduleTabFillsItsLists", "BM_SqliteFillsTwoLists"},
            };
            for (const auto& [tab, bare] : pairs)
                reporter.printRatio(std::string(tab) + " / " + bare, tab, bare, "1.3x");
            std::printf("statements replayed: %zu for the save and load, %zu for the lists\n",
                        SaveStatements.size(), FillStatements.size());
            Window.reset();
            kv::MainDb.reset();
        });
}
