// The organizer's start-up in process (settings, data file, main window built and shown)
// against a bare Qt window with the same widgets built and shown, in one run. The target is
// a start-up of at most 1.5 times the bare window.
#include "bench/support/BenchSetup.h"
#include "bench/support/PairRatios.h"
#include "bench/support/RatioReporter.h"
#include "organizer/app/Startup.h"
#include "organizer/core/DataFile.h"
#include "organizer/core/DbHelpers.h"
#include "organizer/core/Settings.h"
#include "organizer/mainwin/frmMain.h"
#include "organizer/mainwin/SvgPicture.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/MsgBox.h"
#include "platform/jet/JetConnection.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <optional>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <vector>

namespace {

// A machine of its own with the shipped files in the program folder, as after setup.
class BenchMachine {
public:
    BenchMachine() {
        win::machine::setRoot(m_root.path());
        const QString folder = m_root.path() + QStringLiteral("/drive_c/Program Files/Kestrova");
        QDir().mkpath(folder);
        win::machine::setProgramFolder(folder);
        for (const char* name : {"qdb.dbf", "kvab.dbf", "qrm.dat"}) {
            const QString to = folder + QLatin1Char('/') + QLatin1String(name);
            QFile::copy(QStringLiteral(KV_BIN_DIR "/") + QLatin1String(name), to);
            QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
        }
        QFile reminder(folder + QStringLiteral("/KVRemind"));
        if (reminder.open(QIODevice::WriteOnly))
            reminder.write("#!/bin/sh\n");
        reminder.setPermissions(reminder.permissions() | QFileDevice::ExeOwner);
        vb::setMsgBoxResponder([](const vb::MsgBoxCall&) { return vb::vbOK; });
        vb::setEndHook([] {});
    }

private:
    QTemporaryDir m_root;
};

// What the organizer holds after one start-up, let go as a process end would.
void endOrganizer() {
    delete kv::MainForm.loaded();
    kv::SharedRecordset.reset();
    kv::MainDb.reset();
    // The engine keeps a closed data file's connection for its next open; a process end
    // closes it, so that every start opens the file afresh.
    jet::detail::Connection::closeKept();
    kv::ProgramSettings = {};
    kv::UserData = {};
    kv::SchoolData = {};
    kv::SemesterDates = {};
    kv::CurrentSession.clear();
}

void OrganizerStartup(benchmark::State& state) {
    BenchMachine machine;
    kv::Main(QString()); // the first start makes the data file
    endOrganizer();
    for (auto _ : state) {
        kv::Main(QString());
        state.PauseTiming();
        if (!kv::MainForm.loaded() || !kv::MainForm.loaded()->isVisible())
            state.SkipWithError("the main window did not open");
        endOrganizer();
        state.ResumeTiming();
    }
}

// The main window's widgets, made with Qt alone.
QWidget* bareMainWindow() {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("Kestrova\u2122"));
    window->resize(423, 247);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(window);
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    const std::vector<std::pair<const char*, int>> menus = {
        {"&File", 1}, {"&Options", 3}, {"&Shortcuts", 0}, {"&Help", 3}};
    for (const auto& [title, items] : menus) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < items; ++i)
            menu->addAction(QStringLiteral("Item"));
    }
    QMenu* shortcuts = bar->actions().at(2)->menu();
    for (int items : {3, 6, 3}) {
        QMenu* sub = shortcuts->addMenu(QStringLiteral("Sub"));
        for (int i = 0; i < items; ++i)
            sub->addAction(QStringLiteral("Item"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    }
    auto* client = new QWidget(window);
    layout->addWidget(client);
    auto* strip = new QFrame(client);
    strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    strip->setGeometry(4, 1, 414, 26);
    auto* toolbar = new QToolBar(strip);
    toolbar->setGeometry(2, 2, 333, 22);
    toolbar->setIconSize(QSize(16, 16));
    const char* images[] = {"toolbar-options.svg",
                            "toolbar-help.svg",
                            nullptr,
                            "toolbar-general.svg",
                            "toolbar-current.svg",
                            "toolbar-summary.svg",
                            nullptr,
                            "toolbar-addressbook.svg",
                            "toolbar-stats.svg",
                            nullptr,
                            "toolbar-internet.svg",
                            nullptr,
                            "toolbar-editor.svg",
                            "toolbar-mail.svg",
                            "toolbar-browser.svg",
                            nullptr,
                            nullptr,
                            "toolbar-corner.svg"};
    for (const char* image : images) {
        if (image)
            toolbar->addAction(kv::svgIcon(QString::fromLatin1(image)), QString())
                ->setToolTip(QStringLiteral("Tip"));
        else
            toolbar->addSeparator();
    }
    (new QPushButton(QStringLiteral("St&rip"), strip))->setGeometry(339, 2, 73, 22);
    auto* tabs = new QWidget(client);
    tabs->setGeometry(4, 32, 321, 165);
    auto* tabBar = new QTabBar(tabs);
    tabBar->addTab(QStringLiteral("Organizer files"));
    tabBar->addTab(QStringLiteral("About"));
    auto* files = new QWidget(tabs);
    files->setGeometry(tabs->rect());
    auto* about = new QWidget(tabs);
    about->setGeometry(tabs->rect());
    about->hide();
    const QFont navigatorFont = forms::designedFont(QStringLiteral("MS Sans Serif"), 9.75);
    const char* pictures[] = {"nav-general.svg", "nav-current.svg", "nav-summary.svg"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QStringLiteral("  General Information        Sheet . . ."), files);
        label->setWordWrap(true);
        label->setFont(navigatorFont);
        label->setGeometry(120, 35 + 42 * i, 137, 35);
        auto* frame = new QFrame(files);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setGeometry(69, 32 + 42 * i, 43, 40);
        auto* picture = new QLabel(frame);
        picture->setGeometry(5, 4, 32, 32);
        picture->setPixmap(kv::svgPicture(QString::fromLatin1(pictures[i]), QSize(32, 32),
                                          window->devicePixelRatioF()));
        auto* shade = new QLabel(frame);
        shade->setGeometry(2, 2, 39, 36);
        shade->setPixmap(kv::svgPicture(QStringLiteral("nav-shade.svg"), QSize(39, 36),
                                        window->devicePixelRatioF()));
    }
    for (int i = 0; i < 3; ++i)
        (new QGroupBox(QStringLiteral("Help"), files))->hide();
    auto* aboutFrame = new QGroupBox(about);
    aboutFrame->setGeometry(8, 28, 305, 129);
    auto* icon = new QLabel(aboutFrame);
    icon->setGeometry(16, 22, 32, 32);
    icon->setPixmap(
        kv::svgPicture(QStringLiteral("kvicon.svg"), QSize(32, 32), window->devicePixelRatioF()));
    for (int i = 0; i < 5; ++i)
        (new QLabel(QStringLiteral("Kestrova"), aboutFrame))->setGeometry(64, 14 + 20 * i, 225, 25);
    auto* logo = new QLabel(client);
    logo->setGeometry(340, 52, 73, 45);
    logo->setPixmap(
        kv::svgPicture(QStringLiteral("logo.svg"), QSize(71, 43), window->devicePixelRatioF()));
    (new QPushButton(QStringLiteral("&Close"), client))->setGeometry(333, 172, 86, 25);
    window->setWindowIcon(kv::svgIcon(QStringLiteral("kvicon.svg")));
    return window;
}

void BareWindow(benchmark::State& state) {
    delete bareMainWindow(); // the same first-use costs as the organizer's warm-up
    for (auto _ : state) {
        QWidget* window = bareMainWindow();
        window->show();
        window->repaint();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}

// One start-up and one bare window in each iteration, in turns, each timed by itself: on a
// machine whose speed wanders, the ratio of the two of one pair is taken at one speed.
std::vector<double> pairRatios;

void StartupAgainstBareInPairs(benchmark::State& state) {
    BenchMachine machine;
    kv::Main(QString());
    endOrganizer();
    delete bareMainWindow();
    kvbench::takePairs(
        state,
        [] {
            const double took = kvbench::secondsOf([] { kv::Main(QString()); });
            endOrganizer();
            return took;
        },
        [] {
            QWidget* window = nullptr;
            const double took = kvbench::secondsOf([&] {
                window = bareMainWindow();
                window->show();
                window->repaint();
            });
            delete window;
            return took;
        },
        pairRatios);
}

} // namespace

// The offscreen platform says for every window that it keeps no size hints.
QtMessageHandler standardHandler = nullptr;
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (standardHandler)
        standardHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv) {
    // A desktop session has a runtime folder kept in memory; a bare shell may not.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
        QFileInfo(QStringLiteral("/dev/shm")).isDir()) {
        runtime.emplace(QStringLiteral("/dev/shm/kestrova-bench-XXXXXX"));
        if (runtime->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    standardHandler = qInstallMessageHandler(quietPlatform);
    kvbench::useOffscreenPlatform();
    QApplication app(argc, argv);
    // Unless told otherwise: short runs of the two, taken in turns, so that a machine busy for
    // a while weighs on both alike; the medians are compared.
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=16";
    char minTime[] = "--benchmark_min_time=0.25";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {interleaved, repetitions, minTime, aggregates});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    // KV_BENCH_ITERATIONS=n runs each exactly n times, for a profiler to compare the two.
    const int iterations = qEnvironmentVariableIntValue("KV_BENCH_ITERATIONS");
    for (auto [name, run] :
         {std::pair{"OrganizerStartup", &OrganizerStartup}, std::pair{"BareWindow", &BareWindow}}) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, run);
        b->Unit(benchmark::kMillisecond);
        if (iterations > 0)
            b->Iterations(iterations);
    }
    benchmark::RegisterBenchmark("StartupAgainstBareInPairs", &StartupAgainstBareInPairs)
        ->Unit(benchmark::kMillisecond);
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double organizer = reporter.time("OrganizerStartup");
    const double bare = reporter.time("BareWindow");
    if (organizer > 0 && bare > 0)
        std::printf("start-up / bare window: %.2f (medians; target 1.50 at most)\n",
                    organizer / bare);
    if (!pairRatios.empty())
        std::printf("start-up / bare window, pair by pair: %.2f (median of %zu pairs)\n",
                    kvbench::medianOf(pairRatios), pairRatios.size());
    benchmark::Shutdown();
    return 0;
}
