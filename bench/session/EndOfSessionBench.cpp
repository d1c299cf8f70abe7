// The Calendar tab drawn for a month with 2,000 open projects and exams, and the end of a
// session of 12 courses, each against the same statements run straight on SQLite (the
// calendar's into a bare grid of labels). All run in one process on one data file; the
// ratios are printed at the end.
#include "common/DateText.h"
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/session/SessionEnd.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/Colors.h"
#include "platform/runtime/RuntimeError.h"

#include "bench/support/BenchMain.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/TemplateDataFile.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <vector>

namespace {

// Fills a data file once, then times two jobs on it, each through the organizer and again on the
// raw SQLite handle of the same connection. makeDataFile() stores instructors and projects before
// the runs; the calendar pair queries the projects, and the session pair gets its courses anew
// from putCourses() before each round, outside the clock. Each benchmark checks its result after
// its loop and reports an error if it is wrong, so that an empty run can't pass for a fast one.
// main() finds the times by benchmark name.
constexpr int Items = 2000; // open projects and exams
constexpr int Courses = 12;

// Takes statements in the Jet manner, with names in brackets and text in double quotes. exec()
// below goes to SQLite itself, where double quotes hold names, so the two kinds of text can't be
// swapped.
void execute(const QString& sql) {
    kv::MainDb->Execute(sql, jet::dbFailOnError);
}

void exec(const char* sql) {
    sqlite3_exec(kv::MainDb->handle(), sql, nullptr, nullptr, nullptr);
}

void BM_CalendarTab(benchmark::State& state) {
    kv::StartPage = 5;
    auto window = std::make_unique<kv::frmCurrent>();
    window->show();
    // This month and the next in turn, so that every cell is drawn anew.
    const QDate months[] = {QDate::currentDate(), QDate::currentDate().addMonths(1)};
    int turn = 0;
    for (auto _ : state) {
        const QDate& month = months[turn++ % 2];
        window->TaskCalendar.LoadOpenDueDates();
        window->TaskCalendar.DrawTaskCalendar(month.month(), month.year());
        benchmark::DoNotOptimize(window->TaskCalendar.DueDates.size());
    }
    if (window->TaskCalendar.DueDates.empty())
        state.SkipWithError("no due dates");
    window->Unload();
}

// The same statement on SQLite, its dates looked up for each day of the month, into 38 bare
// labels coloured as the tab colours its cells.
void BM_CalendarBareLabels(benchmark::State& state) {
    // The grid owns the labels as their Qt parent and deletes them at the end of scope, so the
    // vector holds bare pointers. They are made before grid.show(), which shows them with it.
    QWidget grid;
    std::vector<QLabel*> cells;
    for (int i = 0; i <= 37; ++i) {
        cells.push_back(new QLabel(&grid));
        cells.back()->setGeometry((i % 7) * 58, (i / 7) * 40, 57, 39);
        // Without this a label would not paint the Window colour its palette gets below.
        cells.back()->setAutoFillBackground(true);
    }
    grid.show();
    const QDate months[] = {QDate::currentDate(), QDate::currentDate().addMonths(1)};
    int turn = 0;
    const QColor shaded = forms::vbColor(forms::vbActiveTitleBar);
    const QColor plain = forms::vbColor(forms::vbWindowBackground);
    const QColor text = forms::vbColor(forms::vbButtonText);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<QDate> dates;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(kv::MainDb->handle(),
                           "SELECT DISTINCT DueDate FROM PROJECT WHERE ( TurnedIn = '' OR "
                           "TurnedIn = '0' );",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QDate d = common::dateFromText(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
            if (d.isValid())
                dates.push_back(d);
        }
        sqlite3_finalize(st);
        // The statement has no ORDER BY, and binary_search() needs ascending dates.
        std::sort(dates.begin(), dates.end());
        const QDate& today = months[turn++ % 2];
        const QDate first(today.year(), today.month(), 1);
        // Qt counts Monday as 1 and Sunday as 7, so w is 1 for Sunday and 7 for Saturday. Day d
        // goes into cell w + d - 1: a month of 31 days starting on a Saturday ends in cell 7 + 31
        // - 1 = 37, the last there is.
        const int w = first.dayOfWeek() % 7 + 1;
        for (int i = 1; i <= w; ++i)
            cells[std::size_t(i)]->hide();
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            QLabel* cell = cells[std::size_t(w + d - 1)];
            const QDate day(today.year(), today.month(), d);
            cell->setText(QString::number(d));
            QPalette p = cell->palette();
            p.setColor(QPalette::WindowText, text);
            p.setColor(QPalette::Window,
                       std::binary_search(dates.begin(), dates.end(), day) ? shaded : plain);
            cell->setPalette(p);
            cell->show();
        }
        // Hides what the other month may have shown past this one's end. With w = 3 and 30 days,
        // the month fills cells 3 to 32 and cells 33 to 37 go.
        for (int i = w + first.daysInMonth(); i <= 37; ++i)
            cells[std::size_t(i)]->hide();
        found = dates.size();
        benchmark::DoNotOptimize(found);
    }
    if (found == 0)
        state.SkipWithError("no due dates");
}

// The transaction and the inserts share one connection, so all 24 rows are committed together. The
// general table is filled by position, and BM_EndSessionSqlite reads it back by position too (1,
// 2, 3, 4 and 6), so the order of the values must stay.
void putCourses() {
    exec("BEGIN;");
    for (int c = 1; c <= Courses; ++c) {
        // Courses 4, 8 and 12 get -1 in place of an instructor, which leaves nine to look up.
        execute(QStringLiteral("INSERT INTO [COURSE - General] VALUES (%1, \"C%1\", 3, "
                               "\"Course %1\", %2, \"0\", 1, \"0\");")
                    .arg(c)
                    .arg(c % 4 == 0 ? -1 : c));
        execute(QStringLiteral("INSERT INTO [COURSE - Availability] ([Internal], [MONFrom]) "
                               "VALUES (%1, \" 9:00\");")
                    .arg(c));
    }
    exec("COMMIT;");
}

void BM_EndSession(benchmark::State& state) {
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        exec("DELETE FROM \"COURSE - Finished\";");
        putCourses();
        state.ResumeTiming();
        // The call stands left of && so that it runs in each round; the other way about, one
        // failure would skip the archiving in the rounds after it.
        ok = kv::ArchiveSessionCourses(QStringLiteral("Fall 2026")) && ok;
    }
    if (!ok)
        state.SkipWithError("the archive failed");
}

// The archive's statements in SQLite's dialect, prepared and run one by one in a transaction.
void BM_EndSessionSqlite(benchmark::State& state) {
    sqlite3* db = kv::MainDb->handle();
    // Steps until no row is left, so it also serves statements that return none. The result is the
    // number of rows changed, 1 for an insert, which is how moved adds up to 12.
    const auto run = [db](const QByteArray& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
        return sqlite3_changes(db);
    };
    int moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        exec("DELETE FROM \"COURSE - Finished\";");
        putCourses();
        state.ResumeTiming();
        exec("BEGIN;");
        struct Course {
            QByteArray code, description;
            long long instructor, credits, requirement;
        };
        // The courses are copied and the statement finalized before anything is written. SQLite's
        // text pointers last only until the next step, so the texts can't be kept as they come.
        std::vector<Course> courses;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM \"COURSE - General\";", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            courses.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                               sqlite3_column_int64(st, 4), sqlite3_column_int64(st, 2),
                               sqlite3_column_int64(st, 6)});
        sqlite3_finalize(st);
        moved = 0;
        for (const Course& c : courses) {
            QByteArray last;
            if (c.instructor != -1) {
                const QByteArray q = "SELECT ID, Last, First FROM INSTRUCTOR WHERE ID = " +
                                     QByteArray::number(c.instructor) + ";";
                sqlite3_prepare_v2(db, q.constData(), int(q.size()), &st, nullptr);
                if (sqlite3_step(st) == SQLITE_ROW)
                    last = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                sqlite3_finalize(st);
            }
            moved += run("INSERT INTO \"COURSE - Finished\" (Code, Description, Instructor, "
                         "Grade, Credits, Requirement, Completed, Transfer, \"From\") VALUES ('" +
                         c.code + "','" + c.description + "','" + last + "',0," +
                         QByteArray::number(c.credits) + "," + QByteArray::number(c.requirement) +
                         ",'2026 Fall',0,'');");
        }
        // Without these deletes the next round would find 24 courses, and the count checked after
        // the loop would be wrong.
        run("DELETE FROM \"COURSE - General\";");
        run("DELETE FROM \"COURSE - Availability\";");
        exec("COMMIT;");
        benchmark::DoNotOptimize(moved);
    }
    if (moved != Courses)
        state.SkipWithError("wrong course count");
}

BENCHMARK(BM_CalendarTab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalendarBareLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndSession)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndSessionSqlite)->Unit(benchmark::kMicrosecond);

bool makeDataFile(const QTemporaryDir& root) {
    if (!kvbench::openTemplateAsDataFile(root))
        return false;
    kv::MainDb->BeginTrans();
    for (int c = 1; c <= Courses; ++c)
        execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID], [Title], [Last], [First]) "
                               "VALUES (%1, \"Dr.\", \"Teacher %1\", \"First\");")
                    .arg(c));
    // Due over the two months from the 1st of this month, in no particular order.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    for (int i = 0; i < Items; ++i) {
        // 7919 leaves 50 when divided by 61, so the offsets run 0, 50, 39, 28 and on. As 61 is
        // prime, 61 items in a row meet each offset once, and 2,000 items put 32 or 33 on each
        // date.
        const QDate due = first.addDays((i * 7919) % 61);
        // Odd items get "0" and even ones empty text in the tenth place, the two values that the
        // calendar statement accepts.
        execute(QStringLiteral("INSERT INTO [PROJECT] VALUES (\"Item %1\", \"Topic\", "
                               "\"Choice\", \"Course 1\", %2, \"Set\", \"\", \"\", \"\", "
                               "%3, %4);")
                    .arg(i)
                    .arg(kv::Quote(common::toSpacedDateText(due)))
                    .arg(i % 2 ? QStringLiteral("\"0\"") : QStringLiteral("\"\""))
                    .arg(i % 2 ? QStringLiteral("\"EX\"") : QStringLiteral("\"PR\"")));
    }
    kv::MainDb->CommitTrans();
    kv::SemesterDates.CurSession = QStringLiteral("Fall 2026");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    return kvbench::runInMachine(
        argc, argv, "the data file from " KV_BIN_DIR "/qdb.dbf", makeDataFile,
        [](const kvbench::RatioReporter& reporter) {
            reporter.printRatio("Calendar tab / the same statement into bare labels",
                                "BM_CalendarTab", "BM_CalendarBareLabels", "1.3x");
            reporter.printRatio("End of session / the same statements on SQLite", "BM_EndSession",
                                "BM_EndSessionSqlite", "1.3x");
            // The form goes while the database is still open, in case its destruction still needs
            // it; deleting null does nothing.
            delete kv::MainForm.loaded();
            kv::MainDb.reset();
        });
}
