#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "tools/battlesim/BattleSim.h"

namespace {

// A battle of this long, the road to it included; the speed holds steady over the length of a battle.
constexpr double kBattleSeconds = 120;
// How much faster than real time one core plays a battle of that many players.
const std::map<int, double> kTargets = {{2, 100}, {4, 50}, {8, 50}};

std::chrono::duration<double> ProcessCpu() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// Each repetition's figure, so that a run of several prints their median.
std::map<int, std::vector<double>> speeds;

// Battlesim's battle as the tool plays it, the game server's threads in the processor time: simulated
// seconds for each second of processor time.
void Battle(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    double simulated = 0;
    double cpu = 0;
    for (auto _ : state) {
        battlesim::SimOptions options;
        options.seed = 3;
        options.players = players;
        options.seconds = kBattleSeconds;
        std::ostringstream out;
        std::ostringstream err;
        const auto from = ProcessCpu();
        const battlesim::SimReport report = battlesim::RunBattle(options, out, err);
        const auto used = ProcessCpu() - from;
        state.SetIterationTime(used.count());
        if (!report.failure.empty()) {
            state.SkipWithError(("the battle did not end properly: " + report.failure).c_str());
            return;
        }
        simulated += report.simulatedSeconds;
        cpu += used.count();
    }
    speeds[players].push_back(simulated / cpu);
    state.counters["simulated_s_per_cpu_s"] = simulated / cpu;
}

BENCHMARK(Battle)
    ->Name("BattleSim/battle")
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {}, [](const bench::RatioReporter&) {
        for (auto& [players, runs] : speeds) {
            std::sort(runs.begin(), runs.end());
            const double speed = runs[runs.size() / 2];
            const double target = kTargets.at(players);
            std::printf(
                "battlesim, %d players: %.1f simulated s per CPU s, median of %zu (target %.0f: %s)\n",
                players, speed, runs.size(), target, speed >= target ? "met" : "missed");
        }
    });
}
