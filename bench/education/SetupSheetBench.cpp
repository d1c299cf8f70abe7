// Opening the General Information Sheet on each of its tabs with an education file of 2,000
// finished courses, against a window of bare Qt widgets copied from the sheet (same kinds,
// containers, places and texts), shown on the same tab, its year label and school list filled
// straight from SQLite and its session list built the same way. The ratio per tab is printed
// at the end.
#include "organizer/core/DataFile.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/education/frmSetup.h"
#include "organizer/mainwin/frmMain.h"
#include "platform/forms/TabControl.h"
#include "platform/runtime/RuntimeError.h"

#include "bench/education/EducationFile.h"
#include "bench/education/WindowCopy.h"
#include "bench/support/BenchMain.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/TemplateDataFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Times a full open and close of the sheet against building, filling and dropping a plain Qt copy
// of it. main hands runInMachine two steps: the first writes the data file, shows the main window
// and registers a pair of benchmarks per tab, and the second prints the ratios and tears down.
// Both sides read the same open data file through kv::MainDb, so that file has to exist before
// either runs. The sheet's side receives its tab through the global kv::StartPage, the copy's side
// through setCurrentIndex.
constexpr int Courses = 2000;

// StartPage is set before the sheet is obtained and shown, as it is the only way the tab number
// reaches it.
void openSheet(int tab) {
    kv::StartPage = static_cast<std::int16_t>(tab);
    kv::frmSetup& sheet = kv::SetupForm();
    sheet.show();
    benchmark::DoNotOptimize(sheet.cbxPastFrom.ListCount());
    sheet.Unload();
    // No event loop runs between iterations, so objects left to deleteLater would pile up. Sending
    // the deferred deletes here frees them and counts their cost in the iteration that made them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_SetupSheet(benchmark::State& state, int tab) {
    for (auto _ : state)
        openSheet(tab);
}

using kvbench::Copy;

// The two lists the predicate turns down are copied without entries, because the timed loop fills
// them itself. The other combo boxes carry their entries over.
std::vector<Copy> copyOfTheSheet(QSize& size, const kv::frmSetup& sheet) {
    size = sheet.size();
    return kvbench::copyOfWindow(sheet, sheet.SSTab1, [&sheet](const QComboBox* combo) {
        return combo != &sheet.cbxPastSession && combo != &sheet.cbxPastFrom;
    });
}

// Gives an empty string when there is no row, when the value is NULL, or when the statement can't
// be prepared: st is then null, which sqlite3_step refuses and sqlite3_finalize ignores.
QString firstText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    QString text;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The column's bytes belong to the statement, so the text must be copied into the QString
    // before this call.
    sqlite3_finalize(st);
    return text;
}

QByteArray storedQuery(const char* name) {
    return jet::translateSql(kv::MainDb->QueryDefs(QString::fromLatin1(name))->SQL()).toUtf8();
}

void BM_BareSheetFromSqlite(benchmark::State& state, int tab) {
    QSize size;
    // openSheet leaves its last tab in this global, so it is reset to have the sheet copied start
    // from the same page whichever tab is timed.
    kv::StartPage = 0;
    std::vector<Copy> copies;
    std::size_t firstYearAt = 0;
    std::size_t sessionsAt = 0;
    std::size_t schoolsAt = 0;
    {
        // The sheet lives only in this block. The `original` pointers are compared while it
        // exists, and afterwards only the indices found are used, which stay good because
        // buildCopy makes one widget per copy in the same order.
        kv::frmSetup sheet;
        copies = copyOfTheSheet(size, sheet);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (copies[i].original == &sheet.lblPrsFirstYear)
                firstYearAt = i;
            else if (copies[i].original == &sheet.cbxPastSession)
                sessionsAt = i;
            else if (copies[i].original == &sheet.cbxPastFrom)
                schoolsAt = i;
        }
    }
    const QByteArray beginSql = storedQuery("GEN - Begin Education");
    const QByteArray schoolsSql = storedQuery("CRS - Retrieve Schools");
    sqlite3* db = kv::MainDb->handle();
    for (auto _ : state) {
        // Declared inside the loop, so that destroying the window is timed too, as Unload is on
        // the other side.
        QWidget window;
        window.resize(size);
        QTabWidget* tabs = nullptr;
        const std::vector<QWidget*> made = kvbench::buildCopy(copies, window, tabs);
        auto* firstYear = static_cast<QLabel*>(made[firstYearAt]);
        auto* sessions = static_cast<QComboBox*>(made[sessionsAt]);
        auto* schools = static_cast<QComboBox*>(made[schoolsAt]);
        // Keeps the year alone: "1991 Fall" becomes "1991", and an empty text stays empty.
        firstYear->setText(firstText(db, beginSql.constData()).left(4));
        // Runs from the newest session to the oldest. The year 1991 adds "1991 Spring" and "1990
        // Fall", and the last pass, 1990, ends the list with "1989 Fall".
        for (int year = vb::Date().year(); year >= 1990; --year)
            sessions->addItems({QString::number(year) + QStringLiteral(" Spring"),
                                QString::number(year - 1) + QStringLiteral(" Fall")});
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, schoolsSql.constData(), int(schoolsSql.size()), &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            schools->addItem(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        tabs->setCurrentIndex(tab);
        window.show();
        benchmark::DoNotOptimize(schools->count());
    }
}

const char* const TabNames[] = {"Personal", "TakenCourses", "School"};

bool makeEducationFile(const QTemporaryDir& root) {
    if (!kvbench::openTemplateAsDataFile(root))
        return false;
    // One transaction spares SQLite a commit for each of the 2,000 rows.
    kv::MainDb->BeginTrans();
    // Since 36 is even, a year always meets the same season, which gives 36 sessions: row 1 is
    // "1991 Fall", row 2 "1992 Spring", row 36 "1990 Spring", and row 37 is "1991 Fall" again.
    for (int i = 1; i <= Courses; ++i)
        kvbench::addFinishedCourse(i,
                                   QStringLiteral("%1 %2").arg(1990 + i % 36).arg(
                                       i % 2 ? QStringLiteral("Fall") : QStringLiteral("Spring")),
                                   30);
    kv::MainDb->CommitTrans();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    return kvbench::runInMachine(
        argc, argv, "the data file",
        [](const QTemporaryDir& root) {
            if (!makeEducationFile(root))
                return false;
            kv::AppTitle = QStringLiteral("Kestrova");
            kv::MainForm().show(); // each unload of the sheet shows the main window
            // One name per tab and window, as the reporter keeps times by name.
            for (int tab = 0; tab <= 2; ++tab) {
                const std::string name = TabNames[tab];
                benchmark::RegisterBenchmark(("SetupSheet_" + name).c_str(), BM_SetupSheet, tab)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("BareSheet_" + name).c_str(), BM_BareSheetFromSqlite,
                                             tab)
                    ->Unit(benchmark::kMillisecond);
            }
            return true;
        },
        [](const kvbench::RatioReporter& reporter) {
            for (int tab = 0; tab <= 2; ++tab) {
                const std::string name = TabNames[tab];
                reporter.printRatio("General Information Sheet on " + name +
                                        " / the same bare window from SQLite",
                                    "SetupSheet_" + name, "BareSheet_" + name, "1.3x");
            }
            // The main window goes first, while the data file it may still use is open.
            delete kv::MainForm.loaded();
            kv::MainDb.reset();
        });
}
