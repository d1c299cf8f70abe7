// 200 MiB in 2,000 files of mixed sizes, installed by the copy engine from a setup list over
// twenty folders and into one folder, and the engine's system calls for them replayed bare;
// then the list measured for disk space and the same targets stat'ed.
#include "bench/support/BenchSetup.h"
#include "bench/support/PairRatios.h"
#include "bench/support/RatioReporter.h"
#include "platform/forms/MsgBox.h"
#include "platform/machine/Machine.h"
#include "platform/runtime/RuntimeError.h"
#include "setup/CopyEngine.h"
#include "setup/DiskSpace.h"
#include "setup/InstallLog.h"
#include "setup/SetupGlobals.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds one source tree and one setup list under a temporary machine root, then times several
// ways of copying the tree and of measuring it. prepare() must run before the benchmarks, since it
// writes the files, fills the paths in tree() and sets the setup's globals. Each copy has an
// untimed step that clears its own target (KV, CP or BARE) and a timed one, run first in plain
// loops and later in pairs with cp -r. The engine's last copy is left standing for the stat walk
// that follows. main() prints the quotients of both kinds of run.
constexpr int kFiles = 2000;
constexpr qint64 kTotal = 200LL * 1024 * 1024;

struct Tree {
    QTemporaryDir root;
    QString c;
    std::vector<QString> targets; // Linux paths of the installed files
};

// Made on the first call, which is in prepare(), and kept until the process ends, when the
// temporary folder is removed with all the copies in it.
Tree& tree() {
    static Tree t;
    return t;
}

// Mixed sizes: one file in ten is large, the rest small, summing to 200 MiB.
std::vector<qint64> sizes() {
    // Of 2,000 files, 200 get 734,003 bytes each and 1,800 get about 34,952, varied by -48 to +48
    // so that the offsets nearly cancel out. File 0 is large; file 1 has 34,952 + 16 - 48 = 34,920
    // bytes.
    std::vector<qint64> s(kFiles);
    const qint64 large = kTotal * 7 / 10 / (kFiles / 10);
    const qint64 small = (kTotal - large * (kFiles / 10)) / (kFiles - kFiles / 10);
    for (int i = 0; i < kFiles; ++i)
        s[std::size_t(i)] = i % 10 == 0 ? large : small + (i % 7) * 16 - 48;
    return s;
}

void prepare() {
    Tree& t = tree();
    win::machine::setRoot(t.root.path());
    t.c = t.root.path() + QStringLiteral("/drive_c");
    QDir().mkpath(t.c + QStringLiteral("/SOURCE"));
    QDir().mkpath(t.c + QStringLiteral("/WINDOWS/TEMP"));
    // The same files in two sections: over twenty folders, and all in one.
    QByteArray twenty("[Files]\n");
    QByteArray one("[OneFolder]\n");
    const auto s = sizes();
    QByteArray block(4 * 1024 * 1024, 'k');
    const auto line = [&](int i, const QString& name, const QString& dir) {
        return QStringLiteral("File%1=1,,%2,%2,$(AppPath)\\%3,,,1/1/96,%4\n")
            .arg(i + 1)
            .arg(name, dir)
            .arg(s[std::size_t(i)])
            .toUtf8();
    };
    for (int i = 0; i < kFiles; ++i) {
        const QString name = QStringLiteral("F%1.BIN").arg(i);
        QFile f(t.c + QStringLiteral("/SOURCE/") + name);
        f.open(QIODevice::WriteOnly);
        for (qint64 left = s[std::size_t(i)]; left > 0; left -= block.size())
            f.write(block.constData(), std::min<qint64>(left, block.size()));
        const QString dir = QStringLiteral("D%1").arg(i % 20);
        twenty += line(i, name, dir);
        one += line(i, name, QStringLiteral("ONE"));
        t.targets.push_back(t.c + QStringLiteral("/KV/") + dir + QLatin1Char('/') + name);
    }
    QFile lst(t.c + QStringLiteral("/WINDOWS/SETUP.LST"));
    lst.open(QIODevice::WriteOnly);
    lst.write(twenty + one);

    kvsetup::WinDir = QStringLiteral("C:\\WINDOWS\\");
    kvsetup::WinSysDir = QStringLiteral("C:\\WINDOWS\\SYSTEM\\");
    kvsetup::SetupListPath = QStringLiteral("C:\\WINDOWS\\SETUP.LST");
    kvsetup::SourceDir = QStringLiteral("C:\\SOURCE\\");
    kvsetup::DestDir = QStringLiteral("C:\\KV\\");
    kvsetup::TempDir = QStringLiteral("C:\\WINDOWS\\TEMP\\");
    kvsetup::AppName = QStringLiteral("Kestrova");
    kvsetup::SetupTitle = QStringLiteral("Kestrova Setup");
    kvsetup::CurrentDisk = 1;
    vb::setMsgBoxResponder([](const vb::MsgBoxCall& call) {
        std::fprintf(stderr, "unexpected box: %s\n", call.prompt.toUtf8().constData());
        return vb::vbCancel;
    });
    kvsetup::setEndSetupHandler(
        [](forms::Form*, int& code) { std::fprintf(stderr, "setup ended with %d\n", code); });
}

void removeTarget(const QString& folder) {
    QDir(folder).removeRecursively();
}

// Each copy starts without its target tree and, for the engine, with an empty log.
void beforeEngineCopy() {
    Tree& t = tree();
    removeTarget(t.c + QStringLiteral("/KV"));
    QFile log(t.c + QStringLiteral("/WINDOWS/ST.LOG"));
    log.open(QIODevice::WriteOnly | QIODevice::Truncate);
    log.close();
    kvsetup::BytesCopied = 0;
    kvsetup::SectionBytes = kTotal;
}

void copySection(const QString& section) {
    kvsetup::LogEnable(QStringLiteral("C:\\WINDOWS\\ST.LOG"));
    kvsetup::CopySectionFiles(section);
    kvsetup::LogDisable();
}

void engineCopy() {
    copySection(QStringLiteral("Files"));
}

void engineCopyIntoOneFolder() {
    copySection(QStringLiteral("OneFolder"));
}

// What the designed copy asks of the system for each file, replayed with no logic around it:
// its three log lines, the source's version record read, the copy written without a name,
// its date and permissions kept, flushed to the disk and then named, and one look at each of
// the source, the target and its folder; each folder flushed at the end. The least the copy
// engine can take here.
void beforeBareCopy() {
    // The old copies must go because linkat() refuses a name that exists, and the folders must
    // stand because each unnamed file is opened in one of them.
    Tree& t = tree();
    removeTarget(t.c + QStringLiteral("/BARE"));
    for (int d = 0; d < 20; ++d)
        QDir().mkpath(t.c + QStringLiteral("/BARE/D%1").arg(d));
}

void bareCopy() {
    Tree& t = tree();
    const QByteArray c = QFile::encodeName(t.c);
    const int log = ::open((c + "/WINDOWS/BARE.LOG").constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    const char line[] = "OPEN\t1\tPrivateFile\t\"C:\\KV\\D15\\F1235.BIN\"\n";
    const auto logLine = [&] {
        struct stat st {};
        ::fstat(log, &st);
        benchmark::DoNotOptimize(::write(log, line, sizeof line - 1));
    };
    char record[60];
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray name = "F" + QByteArray::number(i) + ".BIN";
        const QByteArray folder = c + "/BARE/D" + QByteArray::number(i % 20);
        const QByteArray source = c + "/SOURCE/" + name;
        const QByteArray target = folder + '/' + name;
        struct stat st {};
        logLine();
        ::lstat(folder.constData(), &st);
        ::lstat(target.constData(), &st);
        ::lstat(source.constData(), &st);
        const int version = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
        ::fstat(version, &st);
        benchmark::DoNotOptimize(::pread(version, record, sizeof record, st.st_size - 60));
        ::close(version);
        const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
        for (off_t left = st.st_size; left > 0;) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(left), 0);
            if (n <= 0)
                break;
            left -= n;
        }
        const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        ::futimens(out, times);
        ::fchmod(out, 0644);
        ::fsync(out);
        ::linkat(out, "", AT_FDCWD, target.constData(), AT_EMPTY_PATH);
        ::close(out);
        ::close(in);
        logLine();
        logLine();
    }
    for (int d = 0; d < 20; ++d) {
        const QByteArray folder = c + "/BARE/D" + QByteArray::number(d);
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
    ::close(log);
}

// The measure looks at targets that are there, as the twenty folders' copy leaves them.
void installTargets() {
    if (!QFileInfo::exists(tree().targets.front())) {
        beforeEngineCopy();
        engineCopy();
    }
}

// One measuring pass over the list, as the setup makes it.
void measure() {
    kvsetup::InitDriveTables();
    kvsetup::MeasureSection(QStringLiteral("Files"));
    benchmark::DoNotOptimize(kvsetup::SectionBytes);
}

void BM_MeasureSection(benchmark::State& state) {
    installTargets();
    for (auto _ : state)
        measure();
}

// A path that can't be stat'ed adds nothing and raises no error. The sum is kept only so that the
// compiler can't drop the work.
void statWalk() {
    qint64 total = 0;
    for (const QString& path : tree().targets) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            total += st.st_size;
    }
    benchmark::DoNotOptimize(total);
}

void BM_StatWalk(benchmark::State& state) {
    for (auto _ : state)
        statWalk();
}

// The comparisons that decide, pair by pair (see PairRatios.h).
std::vector<double> barePairs, folderPairs, measurePairs;

// One timed copy, into a target made ready first.
double timedCopy(void (*before)(), void (*copy)()) {
    before();
    return kvbench::secondsOf(copy);
}

void BM_EngineAgainstBareCallsInPairs(benchmark::State& state) {
    kvbench::takePairs(
        state, [] { return timedCopy(beforeEngineCopy, engineCopy); },
        [] { return timedCopy(beforeBareCopy, bareCopy); }, barePairs);
}

void BM_OneFolderAgainstTwentyInPairs(benchmark::State& state) {
    kvbench::takePairs(
        state, [] { return timedCopy(beforeEngineCopy, engineCopyIntoOneFolder); },
        [] { return timedCopy(beforeEngineCopy, engineCopy); }, folderPairs);
}

void BM_MeasureAgainstStatWalkInPairs(benchmark::State& state) {
    installTargets();
    kvbench::takePairs(
        state, [] { return kvbench::secondsOf(measure); },
        [] { return kvbench::secondsOf(statWalk); }, measurePairs);
}

BENCHMARK(BM_MeasureSection)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StatWalk)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_EngineAgainstBareCallsInPairs)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_OneFolderAgainstTwentyInPairs)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_MeasureAgainstStatWalkInPairs)->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace

int main(int argc, char** argv) {
    kvbench::useOffscreenPlatform();
    qunsetenv("TMP");
    qunsetenv("TEMP");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double measure = reporter.time("BM_MeasureSection") / reporter.time("BM_StatWalk");
    std::printf("disk space measure / stat walk: %.2f (target at most 1.5)\n", measure);
    std::printf("copy engine / the same system calls bare, pair by pair: %.2f\n",
                kvbench::medianOf(barePairs));
    std::printf("copy engine, one folder / twenty folders, pair by pair: %.2f\n",
                kvbench::medianOf(folderPairs));
    std::printf("disk space measure / stat walk, pair by pair: %.2f (median of %zu pairs)\n",
                kvbench::medianOf(measurePairs), measurePairs.size());
    benchmark::Shutdown();
    return 0;
}
