// Opening the Current Session window on the Project tab and choosing a course with 500
// projects and 500 exams on the Project and Exam tabs, against a window of bare Qt widgets of
// the same kinds, numbers, containers, places and captions, shown the same way, with the same
// lists filled straight from SQLite. All run in one process on one data file; the ratios are
// printed at the end.
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/core/WindowState.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/session/frmCurrent.h"
#include "platform/forms/ListBox.h"
#include "platform/machine/Machine.h"

#include "bench/support/BenchMain.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/TemplateDataFile.h"
#include <algorithm>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <vector>

namespace {

// Times three ways of getting the same lists on screen or into widgets: the real window, a bare
// copy of it, and loose combo boxes. blueprintOfTheWindow inspects one real window before timing
// starts and records its controls as Parts and its queries as Reads. The two baselines rebuild
// widgets from that record, and fillDirect runs the queries into them. A part's position in
// Blueprint::parts is its identity throughout: parents, query targets and the vectors of made
// widgets all use it. makeDataFile must have filled the data file first, as every benchmark checks
// its final item counts against Items.
constexpr int Items = 500; // projects, and as many exams, of the course chosen
// Must be the first entry of the course lists, because the window benchmark chooses it by index 0.
// The identifier query in blueprintOfTheWindow spells the name out again, so the two have to
// change together.
const QString Course = QStringLiteral("Biology");

// Building, showing, choosing the course and destroying the window all fall inside the timed loop.
// Choosing index 0 on each tab is what fills the identifier and subject lists, whose counts are
// checked once after the last round.
void BM_CurrentSessionWindow(benchmark::State& state) {
    int identifiers = 0;
    int subjects = 0;
    for (auto _ : state) {
        kv::StartPage = 2;
        auto window = std::make_unique<kv::frmCurrent>();
        window->show();
        window->Project.cbxPrjDescription.setListIndex(0);
        window->Exam.cbxExmDescription.setListIndex(0);
        identifiers = window->Project.cbxPrjIdentifier.ListCount();
        subjects = window->Exam.cbxExmSubject.ListCount();
        benchmark::DoNotOptimize(identifiers + subjects);
    }
    if (identifiers != Items || subjects != Items)
        state.SkipWithError("wrong item count");
}

// The window's controls, each as the bare Qt widget it is made on, in the order they are made.
struct Part {
    // blueprintOfTheWindow picks the kind from the control's class and makeBare turns it into a Qt
    // widget, so a new kind needs a branch in both.
    enum Kind {
        Combo,
        Line,
        MultiLine,
        Label,
        Picture,
        Button,
        Check,
        Option,
        Frame,
        Bar,
        List,
        Tabs
    };
    Kind kind;
    int parent = -1; // the part holding it; -1 the window
    int page = -1;   // its tab, when the part holding it is the tab control
    // Relative to the holding widget, so it is only right once the bare widget has the matching
    // parent.
    QRect geometry;
    bool hidden = false;
    bool editable = false; // a drop-down combo
    Qt::Orientation orientation = Qt::Horizontal;
    QString text;
    // For a tab control these are the tab captions, in page order.
    QStringList items; // a list's designed entries, those not read from the data file
    QPixmap picture;
};

// What the window reads from the data file, in SQLite's own dialect, and where it goes: a
// list by its part, or a label for a single value. Items join the first `columns` columns
// with commas; the exams statement reads every course's exams and keeps those of the course.
struct Read {
    QByteArray sql;
    // Index into Blueprint::parts, and equally into the vector of made widgets.
    int target;
    int columns = 1;
    bool exams = false;
};

// Holds copies only, so it outlives the window it was taken from. Each holder stands before the
// parts it holds, which lets the bare window be built in one pass.
struct Blueprint {
    std::vector<Part> parts;
    QSize size;
    std::vector<Read> onLoad;   // as the window loads
    std::vector<Read> onCourse; // as the course is chosen on the Project and Exam tabs
};

// Takes the query's text from the data file itself and translates it to SQLite's dialect, so that
// the baselines run the same queries by name instead of a copy that could drift.
QByteArray storedQuery(const char* name) {
    return jet::translateSql(kv::MainDb->QueryDefs(QString::fromLatin1(name))->SQL()).toUtf8();
}

Blueprint blueprintOfTheWindow() {
    kv::StartPage = 2;
    kv::frmCurrent window;
    Blueprint b;
    b.size = window.size();
    std::map<const QWidget*, int> index;
    // Combos whose rows come from the data file. Their entries are left out of the parts, since
    // fillDirect reads them again inside the timed loop; the other combos keep their designed
    // entries.
    const std::vector<const forms::ComboBox*> filled = {
        &window.Schedule.cbxShdDescription, &window.Project.cbxPrjDescription,
        &window.Exam.cbxExmDescription,     &window.Schedule.cbxShdInstructor,
        &window.Instructor.cbxInsLast,      &window.Instructor.cbxInsDepartment,
        &window.FinancialAid.cbxFASource,   &window.FinancialAid.cbxFASession,
        &window.Project.cbxPrjIdentifier,   &window.Exam.cbxExmSubject};
    // findChildren lists a widget before its own children, so a holder is already in the index
    // when its contents come up.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        Part p;
        if (auto* combo = dynamic_cast<forms::ComboBox*>(w)) {
            p.kind = Part::Combo;
            p.editable = combo->isEditable();
            if (std::find(filled.begin(), filled.end(), combo) == filled.end())
                for (int i = 0; i < combo->ListCount(); ++i)
                    p.items << combo->List(i);
        } else if (auto* box = dynamic_cast<forms::TextBox*>(w)) {
            p.kind = box->isMultiLine() ? Part::MultiLine : Part::Line;
        } else if (auto* label = dynamic_cast<forms::Label*>(w)) {
            p.kind = Part::Label;
            p.text = label->text();
        } else if (auto* image = dynamic_cast<forms::Image*>(w)) {
            p.kind = Part::Picture;
            p.picture = image->Picture();
        } else if (auto* button = dynamic_cast<forms::CommandButton*>(w)) {
            p.kind = Part::Button;
            p.text = button->text();
        } else if (auto* check = dynamic_cast<forms::CheckBox*>(w)) {
            p.kind = Part::Check;
            p.text = check->text();
        } else if (auto* option = dynamic_cast<forms::OptionButton*>(w)) {
            p.kind = Part::Option;
            p.text = option->text();
        } else if (auto* frame = dynamic_cast<forms::Frame*>(w)) {
            p.kind = Part::Frame;
            p.text = frame->Caption();
        } else if (auto* bar = dynamic_cast<forms::ScrollBar*>(w)) {
            p.kind = Part::Bar;
            p.orientation = bar->orientation();
        } else if (dynamic_cast<forms::ListBox*>(w)) {
            p.kind = Part::List;
        } else if (auto* tabs = dynamic_cast<forms::TabControl*>(w)) {
            p.kind = Part::Tabs;
            for (int t = 0; t < tabs->Tabs(); ++t)
                p.items << tabs->TabCaption(t);
        } else {
            // Other widgets are passed over, such as tab pages and the line edit inside an
            // editable combo. The bare widgets bring their own.
            continue;
        }
        const QWidget* holder = w->parentWidget();
        if (const auto it = index.find(holder); it != index.end()) {
            // The holder is itself a part, for instance a frame.
            p.parent = it->second;
        } else if (const auto tab = index.find(holder->parentWidget()); tab != index.end()) {
            // The holder is no part but its parent is, which is taken to mean a tab page inside a
            // tab control; the cast below relies on that. A control placed directly on the window
            // matches neither test and keeps parent -1.
            p.parent = tab->second;
            const auto* tabs = static_cast<const forms::TabControl*>(tab->first);
            for (int t = 0; t < tabs->Tabs(); ++t)
                if (tabs->page(t) == holder)
                    p.page = t;
        }
        p.geometry = w->geometry();
        // The window is not shown here, so visibility would say nothing. Qt marks a new widget
        // hidden from the start; only together with the explicit flag does it mean that hide was
        // called on this control.
        p.hidden = w->testAttribute(Qt::WA_WState_Hidden) &&
                   w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // Recorded before push_back, while the size is still the position this part is about to
        // take.
        index[w] = static_cast<int>(b.parts.size());
        b.parts.push_back(std::move(p));
    }
    // at throws if a control was not recorded as a part, so a wrong target can't slip through as
    // index 0.
    const auto part = [&](const QWidget& w) { return index.at(&w); };
    // The descriptions query appears three times because three tabs each have a course list to
    // fill. The instructors entry asks for 2 columns, so a row holding a and b becomes the item
    // "a,b".
    b.onLoad = {
        {storedQuery("CRS - Populate Descriptions"), part(window.Schedule.cbxShdDescription)},
        {storedQuery("CRS - Sum Of Credits"), part(window.Schedule.lblShdSummaryCredits)},
        {storedQuery("CRS - Populate Descriptions"), part(window.Project.cbxPrjDescription)},
        {storedQuery("CRS - Populate Descriptions"), part(window.Exam.cbxExmDescription)},
        {storedQuery("CRS - Populate Instructors"), part(window.Schedule.cbxShdInstructor), 2},
        {storedQuery("OH - Populate Instructors"), part(window.Instructor.cbxInsLast)},
        {storedQuery("OH - Populate Departments"), part(window.Instructor.cbxInsDepartment)},
        {storedQuery("FAID - Select Institutions"), part(window.FinancialAid.cbxFASource)},
        {storedQuery("FAID - Select Sessions"), part(window.FinancialAid.cbxFASession)}};
    // The order matters: the baselines take the identifier count from entry 0 and the subject
    // count from entry 1. Of the 1,000 PROJECT rows, the first query keeps the 500 of kind PR.
    b.onCourse = {
        {QByteArrayLiteral("SELECT DISTINCT Identifier FROM PROJECT WHERE Course = 'Biology' AND "
                           "Kind = 'PR' ORDER BY Identifier"),
         part(window.Project.cbxPrjIdentifier)},
        {storedQuery("PRJ - Select Exams"), part(window.Exam.cbxExmSubject), 1, true}};
    return b;
}

// Copies the text into a QString, which is needed because SQLite's buffer lasts only until the
// next step or finalize. A NULL column comes out as an empty string.
QString columnText(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Runs each statement and puts what it reads into its bare widget.
void fillDirect(const std::vector<Read>& reads, const std::vector<QWidget*>& made) {
    for (const Read& read : reads) {
        // Null when the target is a label, which is how the two sorts of target are told apart
        // below.
        auto* box = qobject_cast<QComboBox*>(made[static_cast<std::size_t>(read.target)]);
        if (box)
            box->clear();
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(kv::MainDb->handle(), read.sql.constData(), int(read.sql.size()),
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The exams query has the course in column 0 and the item in column 1. Rows of other
            // courses are stepped over here, so their reading still counts in the time.
            if (read.exams && Course != columnText(statement, 0))
                continue;
            QString item = columnText(statement, read.exams ? 1 : 0);
            for (int c = 1; c < read.columns; ++c)
                item += QLatin1Char(',') + columnText(statement, c);
            if (box)
                box->addItem(item);
            else
                static_cast<QLabel*>(made[static_cast<std::size_t>(read.target)])->setText(item);
        }
        // Frees the statement; one left open would also hold up closing the database.
        sqlite3_finalize(statement);
    }
}

// Makes the widget as a child of its holder, so Qt deletes it with the window and the caller must
// not. For a tab control the new pages go into pages.back(), so the caller has to append this
// part's own entry first.
QWidget* makeBare(const Part& p, QWidget* holder, std::vector<std::vector<QWidget*>>& pages) {
    switch (p.kind) {
    case Part::Combo: {
        auto* combo = new QComboBox(holder);
        combo->setEditable(p.editable);
        for (const QString& item : p.items)
            combo->addItem(item);
        return combo;
    }
    case Part::Line:
        return new QLineEdit(holder);
    case Part::MultiLine:
        return new QPlainTextEdit(holder);
    case Part::Label:
        return new QLabel(p.text, holder);
    case Part::Picture: {
        auto* picture = new QLabel(holder);
        picture->setPixmap(p.picture);
        return picture;
    }
    case Part::Button:
        return new QPushButton(p.text, holder);
    case Part::Check:
        return new QCheckBox(p.text, holder);
    case Part::Option:
        return new QRadioButton(p.text, holder);
    case Part::Frame:
        return new QGroupBox(p.text, holder);
    case Part::Bar:
        return new QScrollBar(p.orientation, holder);
    case Part::List:
        return new QListWidget(holder);
    case Part::Tabs: {
        auto* tabs = new QTabWidget(holder);
        for (const QString& caption : p.items) {
            // Created without a parent because addTab takes the page over. Pages are stored in
            // caption order, so Part::page indexes them directly.
            pages.back().push_back(new QWidget);
            tabs->addTab(pages.back().back(), caption);
        }
        return tabs;
    }
    }
    return nullptr;
}

// The same window of bare widgets: made, shown on the Project tab, its lists filled straight
// from SQLite, the course lists once it shows, as the window fills them.
void BM_BareWindowFromSqlite(benchmark::State& state) {
    // Taken once, outside the timed loop, so that building the real window does not count against
    // the baseline.
    const Blueprint b = blueprintOfTheWindow();
    int identifiers = 0;
    int subjects = 0;
    for (auto _ : state) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Current Session"));
        window.resize(b.size);
        // Grows in step with b.parts, so a Read's target finds its widget here.
        std::vector<QWidget*> made;
        std::vector<std::vector<QWidget*>> pages; // of each part, for a tab control
        QTabWidget* tabs = nullptr;
        for (const Part& p : b.parts) {
            QWidget* holder = &window;
            if (p.parent >= 0) {
                const auto parent = static_cast<std::size_t>(p.parent);
                // A control on a tab goes into that page's widget, and any other into the widget
                // made for its parent part. Both exist by now because holders come first.
                holder =
                    p.page >= 0 ? pages[parent][static_cast<std::size_t>(p.page)] : made[parent];
            }
            // Every part gets an entry, mostly empty, to keep pages aligned with made.
            pages.emplace_back();
            QWidget* w = makeBare(p, holder, pages);
            if (p.kind == Part::Tabs)
                tabs = static_cast<QTabWidget*>(w);
            w->setGeometry(p.geometry);
            // An explicit hide keeps the widget hidden when the window is shown; without it, show
            // would bring up every child.
            if (p.hidden)
                w->hide();
            made.push_back(w);
        }
        // The same index as the StartPage of the real window, so both lay out and show the same
        // tab.
        tabs->setCurrentIndex(2);
        fillDirect(b.onLoad, made);
        window.show();
        // Filled after show, so these lists change in a window already on view, as they do in the
        // real one.
        fillDirect(b.onCourse, made);
        identifiers =
            static_cast<QComboBox*>(made[static_cast<std::size_t>(b.onCourse[0].target)])->count();
        subjects =
            static_cast<QComboBox*>(made[static_cast<std::size_t>(b.onCourse[1].target)])->count();
        benchmark::DoNotOptimize(identifiers + subjects);
    }
    if (identifiers != Items || subjects != Items)
        state.SkipWithError("wrong item count");
}

// The lists alone: one bare combo box per list, and a label for the sum of credits.
void BM_SqliteIntoComboBoxes(benchmark::State& state) {
    // Only the part kinds and the queries are used here, not the places or captions. Nothing is
    // shown, so what remains is SQLite's work plus adding the items.
    const Blueprint b = blueprintOfTheWindow();
    int identifiers = 0;
    int subjects = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QWidget>> owned;
        // Full length with null gaps, so that the targets still index correctly. Just the parts
        // that a query fills get a widget, and fillDirect touches no others.
        std::vector<QWidget*> made(b.parts.size(), nullptr);
        for (const std::vector<Read>* reads : {&b.onLoad, &b.onCourse})
            for (const Read& read : *reads) {
                if (b.parts[static_cast<std::size_t>(read.target)].kind == Part::Combo)
                    owned.push_back(std::make_unique<QComboBox>());
                else
                    owned.push_back(std::make_unique<QLabel>());
                // The widgets have no parent, so owned frees them at the end of each round while
                // made merely points at them.
                made[static_cast<std::size_t>(read.target)] = owned.back().get();
            }
        fillDirect(b.onLoad, made);
        fillDirect(b.onCourse, made);
        identifiers =
            static_cast<QComboBox*>(made[static_cast<std::size_t>(b.onCourse[0].target)])->count();
        subjects =
            static_cast<QComboBox*>(made[static_cast<std::size_t>(b.onCourse[1].target)])->count();
        benchmark::DoNotOptimize(identifiers + subjects);
    }
    if (identifiers != Items || subjects != Items)
        state.SkipWithError("wrong item count");
}

// Each is registered under its function's name, and main passes the same names to printRatio as
// strings; a renamed function needs both changed.
BENCHMARK(BM_CurrentSessionWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowFromSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteIntoComboBoxes)->Unit(benchmark::kMillisecond);

// dbFailOnError asks for an error when a statement fails, so that a bad row does not go unnoticed
// and leave the lists short.
void execute(const QString& sql) {
    kv::MainDb->Execute(sql, jet::dbFailOnError);
}

// Used as the setup step in main; false means the template could not be opened. The window reads
// what is stored here, so it has to run before any benchmark.
bool makeDataFile(const QTemporaryDir& root) {
    if (!kvbench::openTemplateAsDataFile(root))
        return false;
    // One transaction covers all 1,010 inserts, which spares SQLite a commit for each.
    kv::MainDb->BeginTrans();
    const QStringList courses = {Course, QStringLiteral("Calculus I"), QStringLiteral("Chemistry"),
                                 QStringLiteral("English"), QStringLiteral("History")};
    // Course and instructor share a number: c = 0 gives course 1 with code C1, and Teacher 1 of
    // Dept 1.
    for (int c = 0; c < courses.size(); ++c) {
        execute(QStringLiteral("INSERT INTO [COURSE - General] VALUES (%1, \"C%1\", 3, %2, %1, "
                               "\"0\", 1, \"0\");")
                    .arg(c + 1)
                    .arg(kv::Quote(courses[c])));
        execute(QStringLiteral("INSERT INTO [INSTRUCTOR] ([ID], [Title], [Last], [First], [Dept]) "
                               "VALUES (%1, \"Dr.\", \"Teacher %1\", \"First\", \"Dept %1\");")
                    .arg(c + 1));
    }
    for (int i = 0; i < Items; ++i) {
        // Identifiers in no particular order, so the sorted list has work to do.
        const int n = (i * 7919) % Items;
        // Each identifier is stored twice, once as a project and once as an exam. Padding to three
        // digits, as in Item 007, makes text order agree with number order.
        for (const char* kind : {"PR", "EX"})
            execute(QStringLiteral("INSERT INTO [PROJECT] VALUES (\"Item %1\", \"Topic\", "
                                   "\"Choice\", %2, \"11 02 26\", \"Set\", \"\", \"\", \"\", "
                                   "\"0\", \"%3\");")
                        .arg(n, 3, 10, QLatin1Char('0'))
                        .arg(kv::Quote(Course))
                        .arg(QString::fromLatin1(kind)));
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
            reporter.printRatio("Current Session window / the same bare window from SQLite",
                                "BM_CurrentSessionWindow", "BM_BareWindowFromSqlite", "1.5x");
            // Printed without a target, for comparison only.
            reporter.printRatio("Current Session window / its lists alone from SQLite",
                                "BM_CurrentSessionWindow", "BM_SqliteIntoComboBoxes");
            // The main form, if one was loaded, goes while the data file is still open; the file
            // is closed last.
            delete kv::MainForm.loaded();
            kv::MainDb.reset();
        });
}
