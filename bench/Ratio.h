#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks and prints, for each pair, the time of the first as a
// multiple of the second (its reference measured in the same run). A name "BENCHMARK:COUNTER" compares
// that counter of the runs instead of their times.
namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
                for (const auto& [counter, value] : run.counters) {
                    times_[run.benchmark_name() + ":" + counter] = value.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Has(const std::string& name) const { return times_.count(name) != 0; }
    double Time(const std::string& name) const { return times_.at(name); }

private:
    std::map<std::string, double> times_;
};

inline int RunWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [measured, reference] : pairs) {
        if (!reporter.Has(measured) || !reporter.Has(reference))
            continue;
        std::printf("ratio %s / %s = %.2f\n", measured.c_str(), reference.c_str(),
                    reporter.Time(measured) / reporter.Time(reference));
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
