#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks and prints, for each pair, the time of the first as a
// multiple of the second (its reference measured in the same run). A name "BENCHMARK:COUNTER" compares
// that counter of the runs instead of their times. With repetitions the pairs compare the medians, which
// a busy machine moves far less than a single run.
namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string name = median ? run.run_name.str() : run.benchmark_name();
            if (!median && medians_.count(name) != 0)
                continue;
            if (median)
                medians_[name] = true;
            times_[name] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                times_[name + ":" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Has(const std::string& name) const { return times_.count(name) != 0; }
    double Time(const std::string& name) const { return times_.at(name); }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
};

// A measured benchmark, its reference and, when above 0, the largest ratio that meets the target.
struct Ratio {
    std::string measured;
    std::string reference;
    double target = 0;
};

inline void PrintRatios(const RatioReporter& reporter, const std::vector<Ratio>& ratios) {
    for (const Ratio& pair : ratios) {
        if (!reporter.Has(pair.measured) || !reporter.Has(pair.reference))
            continue;
        const double ratio = reporter.Time(pair.measured) / reporter.Time(pair.reference);
        std::printf("ratio %s / %s = %.2f", pair.measured.c_str(), pair.reference.c_str(), ratio);
        if (pair.target > 0)
            std::printf(" (target %.2f: %s)", pair.target, ratio <= pair.target ? "met" : "missed");
        std::printf("\n");
    }
}

// Runs the benchmarks, prints the ratios, then lets `more` print what else the run measured.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                         const std::function<void(const RatioReporter&)>& more = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter, ratios);
    if (more)
        more(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
