#pragma once
// A console reporter that also keeps each benchmark's time, so a benchmark program can
// print the ratio between the stand-in and its baseline in the same run.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kvbench {

// Keeps each benchmark's time: the median when repetitions are asked for, else the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                times[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const {
        if (const auto m = medians.find(name); m != medians.end())
            return m->second;
        const auto t = times.find(name);
        return t == times.end() ? 0 : t->second;
    }
    // "label: 1.23x (target at most 1.3x)" when both ran; `target` may be left out.
    void printRatio(const std::string& label, const std::string& measured,
                    const std::string& baseline, const char* target = nullptr) const {
        const double m = time(measured);
        const double b = time(baseline);
        if (m <= 0 || b <= 0)
            return;
        if (target)
            std::printf("%s: %.2fx (target at most %s)\n", label.c_str(), m / b, target);
        else
            std::printf("%s: %.2fx\n", label.c_str(), m / b);
    }

private:
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

} // namespace kvbench
