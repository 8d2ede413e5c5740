#include <benchmark/benchmark.h>

#include <cstdio>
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

// Makes each of two lockstep clients current in turn, once per iteration.
void AlternateTwoClients(benchmark::State& state) {
    engine::testing::Lockstep clients;
    clients.Add();
    clients.Add();
    std::size_t next = 0;
    for (auto _ : state) {
        clients.MakeCurrent(next);
        next = 1 - next;
    }
}

// What the battle simulator does between two clients' frames: their states and their engines.
void LockstepSwitch(benchmark::State& state) {
    AlternateTwoClients(state);
}

// The battle simulator's switch among `range(0)` clients, round the table as its frames go.
void LockstepSwitchAmong(benchmark::State& state) {
    engine::testing::Lockstep clients;
    const auto count = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < count; ++i)
        clients.Add();
    std::size_t next = 0;
    for (auto _ : state) {
        clients.MakeCurrent(next);
        next = next + 1 == count ? 0 : next + 1;
    }
    state.counters["kinds"] = static_cast<double>(Kinds());
}

// Kinds of state that a later subsystem might add, each of the usual make.
template <std::size_t N>
struct MoreState {
    int count = static_cast<int>(N);
    std::string name = "more";
    std::vector<int> items;
};

constexpr std::size_t kMoreKinds = 100;

template <std::size_t... I>
void RegisterMoreKinds(std::index_sequence<I...>) {
    (engine::RegisterClientState<MoreState<I>>(), ...);
}

// The same switch between two clients once the program has a hundred kinds of state more: it must cost what
// it did, whatever the number of kinds. Registered last, so the runs before it see the program's own kinds.
void LockstepSwitchWithMoreKinds(benchmark::State& state) {
    static const bool registered = (RegisterMoreKinds(std::make_index_sequence<kMoreKinds>{}), true);
    benchmark::DoNotOptimize(registered);
    state.SetLabel(std::to_string(kMoreKinds) + " kinds more");
    AlternateTwoClients(state);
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
BENCHMARK(LockstepSwitchAmong)->Name("ClientSwitch/lockstep_clients")->Arg(2)->Arg(10);
BENCHMARK(LockstepSwitchWithMoreKinds)->Name("ClientSwitch/lockstep_clients_with_more_kinds/2");

int main(int argc, char** argv) {
    const std::vector<bench::Ratio> pairs = {
        {"ClientSwitch/every_state_kind", "PlainLoop/swap_of_one_typical_state"},
        {"ClientSwitch/lockstep_states_and_engine", "PlainLoop/swap_of_one_typical_state"},
        {"ClientSwitch/lockstep_clients/10", "ClientSwitch/lockstep_clients/2"},
        // A switch costs a fixed amount whatever the number of kinds: within a tenth of it with 100 kinds
        // more.
        {"ClientSwitch/lockstep_clients_with_more_kinds/2", "ClientSwitch/lockstep_clients/2", 1.1},
    };
    return bench::RunWithRatios(argc, argv, pairs, [](const bench::RatioReporter& reporter) {
        for (const char* clients : {"2", "10"}) {
            const std::string name = std::string("ClientSwitch/lockstep_clients/") + clients;
            if (reporter.Has(name) && reporter.Has(name + ":kinds"))
                std::printf("switch cost with %s clients: %.0f ns per switch, %.0f state kinds\n", clients,
                            reporter.Time(name), reporter.Time(name + ":kinds"));
        }
    });
}
