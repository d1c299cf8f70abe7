// Opening the Summary on each of its tabs with an education file of 2,000 finished courses
// over 40 sessions and 500 aid items, against a window of bare Qt widgets copied from the
// Summary, shown on the same tab and filled by the same statements straight from SQLite. The
// ratio per tab is printed at the end.
#include "organizer/core/DataFile.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/education/frmSummary.h"
#include "organizer/mainwin/frmMain.h"

#include "bench/education/EducationFile.h"
#include "bench/education/WindowCopy.h"
#include "bench/support/BenchMain.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/TemplateDataFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// Times opening and closing the Summary against a bare Qt copy of it that is filled by hand. The
// copy is taken once per benchmark from a Summary that is never shown; the loop then rebuilds the
// widgets and finds the ones to fill by their place in the list of copies. The queries are
// translated to SQLite's dialect before timing starts, so the bare side pays only for preparing
// and running them. main first writes the data file and shows the main window, then registers both
// sides under names that the closing step uses again to print the ratios.
constexpr int Courses = 2000;
constexpr int Sessions = 40;
constexpr int AidItems = 500;

// The global StartPage carries the tab, so it is set before the form is obtained.
void openSummary(int tab) {
    kv::StartPage = static_cast<std::int16_t>(tab);
    kv::frmSummary& w = kv::SummaryForm();
    w.show();
    benchmark::DoNotOptimize(w.Education.lbxEduCourse.ListCount());
    w.Unload();
    // Without a running event loop, widgets waiting in deleteLater would stay alive from one
    // iteration to the next; this frees them within the time measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_Summary(benchmark::State& state, int tab) {
    for (auto _ : state)
        openSummary(tab);
}

// Returns the stored query's text in the form SQLite accepts, as UTF-8 ready to be prepared.
QByteArray storedQuery(const char* name) {
    auto query = kv::MainDb->QueryDefs(QString::fromLatin1(name));
    return jet::translateSql(query->SQL()).toUtf8();
}

// A statement prepared once per run of the bare window.
class Statement {
public:
    // If the text can't be prepared, m_st stays null; step() then returns false and the list or
    // label is simply not filled from it.
    Statement(sqlite3* db, const QByteArray& sql) {
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_st, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    // The object owns its statement, and a copy would finalize it a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // False means no more rows, but also an error; callers can't tell the two apart.
    bool step() { return sqlite3_step(m_st) == SQLITE_ROW; }
    // Copies the text, so the result outlives the next step. A NULL column gives an empty string.
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, column)));
    }
    bool isNull(int column) const { return sqlite3_column_type(m_st, column) == SQLITE_NULL; }
    long long number(int column) const { return sqlite3_column_int64(m_st, column); }
    double real(int column) const { return sqlite3_column_double(m_st, column); }
    // For binding parameters, which has to happen before the first step(). Ownership stays here.
    sqlite3_stmt* get() const { return m_st; }

private:
    sqlite3_stmt* m_st = nullptr;
};

// Money in the display form, right-aligned in 11 characters.
QString money(long long dollars) {
    // 1234 becomes "$1,234.00" with two spaces in front. A longer amount is not cut but runs past
    // the 11 characters.
    return (QLatin1Char('$') + QLocale(QLocale::English).toString(double(dollars), 'f', 2))
        .rightJustified(11);
}

void BM_BareSummaryFromSqlite(benchmark::State& state, int tab) {
    QSize size;
    std::vector<kvbench::Copy> copies;
    std::size_t courseListAt = 0, aidListAt = 0, filterSessionsAt = 0, aidSessionsAt = 0;
    std::vector<std::size_t> valueAt; // the labels the statements fill
    {
        // This Summary only serves as the pattern and is gone before the loop starts. What
        // outlives the block are the copies and the indices, not the widgets they were taken from.
        kv::frmSummary w;
        size = w.size();
        copies = kvbench::copyOfWindow(w, w.tabSummaryMain, [&w](const QComboBox* combo) {
            // These two lists are filled from the data file in the loop, so they are copied empty.
            return combo != &w.Education.cbxEduFltSession && combo != &w.FinancialAid.cbxFASession;
        });
        // The order is relied on further down: 0 to 2 take the completed sums, 3 to 7 the aid
        // amounts in the order of `kinds`, and 8 to 10 the results of generalSql. A new label must
        // keep these blocks in step.
        const std::vector<const QWidget*> values = {
            &w.Education.lblEduSummaryCompletedCore,  &w.Education.lblEduSummaryCompletedMajor,
            &w.Education.lblEduSummaryCompletedElective, &w.FinancialAid.lblFASummaryULoan,
            &w.FinancialAid.lblFASummarySLoan,         &w.FinancialAid.lblFASummaryAid,
            &w.FinancialAid.lblFASummaryAid,           &w.FinancialAid.lblFASummaryScholarship,
            &w.General.lblShoSumRes[2],                &w.General.lblShoSumRes[3],
            &w.General.lblShoSumRes[5]};
        valueAt.resize(values.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const QWidget* original = copies[i].original;
            if (original == &w.Education.lbxEduCourse)
                courseListAt = i;
            else if (original == &w.FinancialAid.lbxFASource)
                aidListAt = i;
            else if (original == &w.Education.cbxEduFltSession)
                filterSessionsAt = i;
            else if (original == &w.FinancialAid.cbxFASession)
                aidSessionsAt = i;
            // Goes on after a match, because a label may be listed more than once and each of its
            // places needs the index.
            for (std::size_t v = 0; v < values.size(); ++v)
                if (values[v] == original)
                    valueAt[v] = i;
        }
    }
    const QByteArray coursesSql = storedQuery("SUM ED - Select All Taken");
    const QByteArray sessionsSql = storedQuery("FAID - Select Sessions");
    const QByteArray aidSql = storedQuery("FAID - List Items");
    const QByteArray sumsSql[] = {storedQuery("SUM ED - Core Completed"),
                                  storedQuery("SUM ED - Required Completed"),
                                  storedQuery("SUM ED - Electives Completed")};
    const char* const kinds[] = {"Unsubsidized*", "Subsidized*", "State Aid", "Federal Aid",
                                 "Scholarship"};
    // K and P are declared as parameters in this order, so they are bound as 1 and 2 below.
    const QByteArray kindSql = jet::translateSql(QStringLiteral(
        "SELECT DISTINCTROW Sum(Received) AS [Has Received] FROM [FINANCIAL AID] WHERE [Kind] "
        "LIKE [K] AND [Applied] LIKE [P];"), {QStringLiteral("K"), QStringLiteral("P")}).toUtf8();
    const QByteArray generalSql[] = {
        storedQuery("GEN - Begin Education"),
        jet::translateSql(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCTROW [Completed] "
                                         "FROM [COURSE - Finished] GROUP BY [Completed]);"))
            .toUtf8(),
        storedQuery("SUM ED - GPA")};
    sqlite3* db = kv::MainDb->handle();
    for (auto _ : state) {
        // Built and destroyed in each iteration, to match the Summary's own opening and unloading.
        QWidget window;
        window.resize(size);
        QTabWidget* tabs = nullptr;
        const std::vector<QWidget*> made = kvbench::buildCopy(copies, window, tabs);
        // Leads from a place in `values` to the new widget. The cast holds because buildCopy makes
        // a QLabel of every label copied.
        const auto label = [&](std::size_t v) { return static_cast<QLabel*>(made[valueAt[v]]); };

        auto* courses = static_cast<QListWidget*>(made[courseListAt]);
        // Sorting is switched on before the rows arrive, so each one is put in its place as it is
        // added and that work is timed.
        courses->setSortingEnabled(true);
        {
            Statement st(db, coursesSql);
            while (st.step()) {
                // Pads the first column to 10 characters to line up the second: a code of two
                // characters gets eight spaces. The list takes ownership of the item.
                auto* item = new QListWidgetItem(st.text(0).leftJustified(10) + st.text(1));
                item->setData(Qt::UserRole, int(st.number(2)));
                courses->addItem(item);
            }
        }
        for (int i = 0; i < 3; ++i) {
            Statement st(db, sumsSql[i]);
            label(std::size_t(i))->setText(st.step() ? QString::number(st.number(0)) : QString());
        }
        // The sessions are read twice, once per list, and only the aid list starts with an entry
        // for all of them.
        for (std::size_t combo : {filterSessionsAt, aidSessionsAt}) {
            auto* sessions = static_cast<QComboBox*>(made[combo]);
            if (combo == aidSessionsAt)
                sessions->addItem(QStringLiteral("All Semesters"));
            Statement st(db, sessionsSql);
            while (st.step())
                sessions->addItem(st.text(0));
        }
        auto* aid = static_cast<QListWidget*>(made[aidListAt]);
        aid->setSortingEnabled(true);
        {
            Statement st(db, aidSql);
            // The star lets items of any session through. The literal lives as long as the
            // program, so SQLite needs no copy of it.
            sqlite3_bind_text(st.get(), 1, "*", -1, SQLITE_STATIC);
            while (st.step()) {
                // Here longer names are cut as well as shorter ones padded, so the number always
                // starts after exactly 40 characters.
                auto* item = new QListWidgetItem(st.text(0).leftJustified(40, QLatin1Char(' '), true) +
                                                 QString::number(st.number(1)));
                item->setData(Qt::UserRole, int(st.number(1)));
                aid->addItem(item);
            }
        }
        long long total = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            Statement st(db, kindSql);
            // The pattern has to match from the start of the text, so "Subsidized*" finds
            // "Subsidized Loan" but not "Unsubsidized Loan".
            sqlite3_bind_text(st.get(), 1, kinds[k], -1, SQLITE_STATIC);
            sqlite3_bind_text(st.get(), 2, "*", -1, SQLITE_STATIC);
            // A sum over no rows still returns one row, holding NULL. The label then keeps the
            // text copied from the Summary.
            if (st.step() && !st.isNull(0)) {
                total += st.number(0);
                label(3 + k)->setText(money(st.number(0)));
            }
        }
        for (std::size_t g = 0; g < 3; ++g) {
            Statement st(db, generalSql[g]);
            // The third result is a number shown with two decimals, 2.5 as "2.50"; the others are
            // shown as SQLite returns them.
            if (st.step())
                label(8 + g)->setText(g == 2 ? QString::number(st.real(0), 'f', 2) : st.text(0));
        }
        benchmark::DoNotOptimize(total);
        // The page is chosen before the window is shown, so the first showing is already on the
        // tab being timed.
        tabs->setCurrentIndex(tab);
        window.show();
        benchmark::DoNotOptimize(courses->count());
    }
}

// Indexed by tab number, so the order must be that of the tabs.
const char* const TabNames[] = {"General", "Education", "FinancialAid", "Statistics"};

bool makeEducationFile(const QTemporaryDir& root) {
    if (!kvbench::openTemplateAsDataFile(root))
        return false;
    const char* const aidKinds[] = {"Unsubsidized Loan", "Subsidized Loan", "Federal Aid",
                                    "State Aid", "Scholarship"};
    // Gives 40 sessions from "1990 Spring" to "2009 Fall", two a year. For i = 43, s is 3, which
    // is "1991 Fall".
    const auto session = [](int i) {
        const int s = i % Sessions;
        return QStringLiteral("%1 %2").arg(1990 + s / 2).arg(s % 2 ? QStringLiteral("Fall")
                                                                   : QStringLiteral("Spring"));
    };
    kv::MainDb->BeginTrans();
    // Grades run through 20, 30, 40 and 10, and each session gets 50 courses.
    for (int i = 1; i <= Courses; ++i)
        kvbench::addFinishedCourse(i, session(i), 10 + (i % 4) * 10);
    // Each kind gets 100 items and the amounts run from 101 to 600. Item 1 is a "Subsidized Loan"
    // of "Fund 1" for "1990 Fall" over 101. The texts of aidKinds must fit the patterns in
    // `kinds`, or the sums come out empty.
    for (int i = 1; i <= AidItems; ++i)
        kv::MainDb->Execute(
            QStringLiteral("INSERT INTO [FINANCIAL AID] VALUES(%1, \"Fund %2\", \"1 Main St\", "
                           "\"Town\", \"5551234\", \"\", \"Ms. Hart\", \"%3\", \"%4\", %5);")
                .arg(i)
                .arg(i % 60)
                .arg(QString::fromLatin1(aidKinds[i % 5]))
                .arg(session(i))
                .arg(100 + i),
            jet::dbFailOnError);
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
            kv::SchoolData.R_Core = 60;
            kv::SchoolData.R_Major = 60;
            kv::SchoolData.R_Free = 30;
            kv::MainForm().show(); // each unload of the Summary shows the main window
            for (int tab = 0; tab <= 3; ++tab) {
                const std::string name = TabNames[tab];
                benchmark::RegisterBenchmark(("Summary_" + name).c_str(), BM_Summary, tab)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("BareSummary_" + name).c_str(),
                                             BM_BareSummaryFromSqlite, tab)
                    ->Unit(benchmark::kMillisecond);
            }
            return true;
        },
        [](const kvbench::RatioReporter& reporter) {
            for (int tab = 0; tab <= 3; ++tab) {
                const std::string name = TabNames[tab];
                reporter.printRatio("Summary on " + name + " / the same bare window from SQLite",
                                    "Summary_" + name, "BareSummary_" + name, "1.3x");
            }
            // The window is destroyed before the data file is closed, so its teardown still finds
            // the file open.
            delete kv::MainForm.loaded();
            kv::MainDb.reset();
        });
}
