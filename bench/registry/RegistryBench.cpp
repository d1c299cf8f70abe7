// A hive of 10,000 and of 400,000 values in one key, read (the file parsed into the hive,
// the hive let go outside the time) and written (one value changed: the file re-read,
// replaced and synced); the time per value should stay flat, at most 1.5 times between the
// two sizes. A 50 MB hive read against the
// same file read and split into lines and at "=" with plain text calls: at most 1.5 times.
#include "platform/registry/HiveFile.h"
#include "platform/registry/RegText.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace {

namespace rt = win::regtext;

const QString Root = QStringLiteral("HKEY_CURRENT_USER");
const QString Key = QStringLiteral("Software\\Ortolan\\Kestrova\\Many");

struct Hives {
    QTemporaryDir folder;
    QString path(int values) const { return folder.path() + QStringLiteral("/%1.reg").arg(values); }
    QString large() const { return folder.path() + QStringLiteral("/large.reg"); }

    // Written as the registry writes a hive.
    Hives() {
        for (const int n : {10000, 400000}) {
            QByteArray text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\" + Key.toUtf8() + "]\n";
            for (int i = 0; i < n; ++i)
                text += "\"Value" + QByteArray::number(i) +
                        "\"=\"C:\\\\Program Files\\\\Kestrova\\\\data.qdb\"\n";
            write(path(n), text);
        }
        // About 50 MB: settings of many programs, each its own key.
        QByteArray text = "REGEDIT4\n\n";
        for (int k = 0; k < 2000; ++k) {
            text += "[HKEY_CURRENT_USER\\Software\\Vendor " + QByteArray::number(k) +
                    "\\Program\\Settings]\n";
            for (int v = 0; v < 300; ++v)
                text += "\"Value " + QByteArray::number(v) +
                        "\"=\"C:\\\\Program Files\\\\Some Program\\\\a value of text" +
                        QByteArray::number(v) + "\"\n";
            text += '\n';
        }
        write(large(), text);
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
};

Hives& hives() {
    static Hives h;
    return h;
}

void BM_ReadHive(benchmark::State& state) {
    const int values = int(state.range(0));
    const QString path = hives().path(values);
    for (auto _ : state) {
        auto file = std::make_unique<win::HiveFile>(path, Root); // as a program that starts
        const rt::Key* key = file->current().find(Key);
        if (!key || key->values.size() != values)
            state.SkipWithError("the hive was not read");
        // Letting the hive go is not reading it.
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * values);
}

void BM_WriteHive(benchmark::State& state) {
    const int values = int(state.range(0));
    const QString path = hives().path(values);
    win::HiveFile file(path, Root);
    file.current();
    int n = 0;
    for (auto _ : state) {
        const long rc = file.modify([&](rt::Hive& hive, bool* write) {
            hive.setValue(Key, {QStringLiteral("Value%1").arg(n++ % values), rt::typeSz,
                                QByteArray::number(n)});
            *write = true;
            return 0L;
        });
        if (rc != 0)
            state.SkipWithError("the hive was not written");
    }
    state.SetItemsProcessed(state.iterations() * values);
}

void BM_ReadLargeHive(benchmark::State& state) {
    for (auto _ : state) {
        win::HiveFile file(hives().large(), Root);
        benchmark::DoNotOptimize(file.current().keys().size());
    }
}

// The same file read line by line, each line cut at its "=", with Qt's plain text calls.
void BM_SplitLargeFileIntoLines(benchmark::State& state) {
    for (auto _ : state) {
        QFile f(hives().large());
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("no file");
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        std::vector<std::pair<QString, QString>> pairs;
        pairs.reserve(std::size_t(lines.size()));
        for (const QString& line : lines) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            pairs.emplace_back(line.left(eq), eq < 0 ? QString() : line.mid(eq + 1));
        }
        benchmark::DoNotOptimize(pairs.data());
    }
}

// Keeps each benchmark's best time of its repetitions by its name and arguments
// ("BM_ReadHive/10000"): on a machine shared with others the best is the steadiest.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const double t = run.GetAdjustedRealTime();
            if (!times.count(name) || t < times[name])
                times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const {
        const auto t = times.find(name);
        return t == times.end() ? 0 : t->second;
    }

private:
    std::map<std::string, double> times;
};

// The large pair first, on a heap that the others have not yet cut up.
BENCHMARK(BM_ReadLargeHive)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);
BENCHMARK(BM_SplitLargeFileIntoLines)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);
BENCHMARK(BM_ReadHive)->Arg(10000)->Arg(400000)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);
BENCHMARK(BM_WriteHive)->Arg(10000)->Arg(400000)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    hives();
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto perValue = [&](const char* name, int values) {
        return reporter.time(std::string(name) + "/" + std::to_string(values)) / values;
    };
    for (const char* name : {"BM_ReadHive", "BM_WriteHive"}) {
        const double small = perValue(name, 10000);
        if (small > 0)
            std::printf("%s: time per value at 400,000 values / at 10,000 values = %.2f\n", name,
                        perValue(name, 400000) / small);
    }
    const double split = reporter.time("BM_SplitLargeFileIntoLines");
    if (split > 0)
        std::printf("50 MB hive read / the same file split into lines = %.2f\n",
                    reporter.time("BM_ReadLargeHive") / split);
    benchmark::Shutdown();
    return 0;
}
