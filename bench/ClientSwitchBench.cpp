#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/Ratio.h"
#include "engine/base/ClientState.h"
#include "engine/testing/Lockstep.h"

namespace {

// A state of the usual make: a few numbers, a string and a container.
struct Typical {
    int count = 0;
    double seconds = 0;
    std::string name = "client";
    std::vector<int> items;
};

struct Probe {};

// Every state kind the program registers (this one included): the program links every library whole.
std::size_t Kinds() {
    static const std::size_t kinds =
        (engine::RegisterClientState<Probe>(), engine::LiveState<Probe>::index + 1);
    return kinds;
}

// One switch of the current client from one context to another.
void ClientSwitch(benchmark::State& state) {
    engine::ClientStates& before = engine::ClientStates::Current();
    engine::ClientStates first;
    engine::ClientStates second;
    first.MakeCurrent();
    second.MakeCurrent();
    bool toFirst = true;
    for (auto _ : state) {
        (toFirst ? first : second).MakeCurrent();
        toFirst = !toFirst;
    }
    before.MakeCurrent();
    state.counters["kinds"] = static_cast<double>(Kinds());
}

// What the battle simulator does between two clients' frames: their states and their engines.
void LockstepSwitch(benchmark::State& state) {
    engine::testing::Lockstep clients;
    clients.Add();
    clients.Add();
    std::size_t next = 0;
    for (auto _ : state) {
        clients.MakeCurrent(next);
        next = 1 - next;
    }
}

// The reference: one state of the usual make parked and another made live, through the same kind of
// indirect call a switch makes for each kind.
void SwapOneState(benchmark::State& state) {
    Typical live;
    Typical parked;
    parked.items.assign(8, 1);
    void (*swapWithLive)(Typical&, Typical&) = [](Typical& a, Typical& b) {
        using std::swap;
        swap(a, b);
    };
    benchmark::DoNotOptimize(swapWithLive);
    for (auto _ : state) {
        swapWithLive(parked, live);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(ClientSwitch)->Name("ClientSwitch/every_state_kind");
BENCHMARK(LockstepSwitch)->Name("ClientSwitch/lockstep_states_and_engine");
BENCHMARK(SwapOneState)->Name("PlainLoop/swap_of_one_typical_state");

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"ClientSwitch/every_state_kind", "PlainLoop/swap_of_one_typical_state"},
         {"ClientSwitch/lockstep_states_and_engine", "PlainLoop/swap_of_one_typical_state"}});
}
