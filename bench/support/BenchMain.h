#pragma once
// The frame of a benchmark program over a machine of its own: the offscreen desktop and the
// application, the benchmark options, a fresh machine folder that `prepare` fills (false: it
// could not, and the program fails saying what was missing), the run, then `finish` with the
// reporter's times for the figures and whatever the program must put away.
#include "bench/support/BenchSetup.h"
#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>

namespace kvbench {

template <typename Prepare, typename Finish>
int runInMachine(int argc, char** argv, const char* missing, Prepare&& prepare, Finish&& finish) {
    useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir root;
    if (!root.isValid() || !prepare(root)) {
        std::fprintf(stderr, "cannot make %s\n", missing);
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    finish(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace kvbench
