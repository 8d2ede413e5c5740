/*
 * Times event delivery through the dispatcher against plain loops of std::function calls, and JSON
 * reads by path string against direct indexing of the parsed tree. The global allocation operators
 * are replaced so that the delivery runs can report allocations per send. Each delivery benchmark
 * creates its own engine and dispatcher, subscribes its targets, sends one event per iteration,
 * and takes its handlers off the bus before it returns. main then pairs the bus and path runs with
 * their references by benchmark name.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <new>
#include <type_traits>
#include <vector>

#include "bench/Ratio.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"

// Counts heap allocations, so the delivery benchmark can show it makes none. g++ cannot see that
// the replaced operators pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> allocations{0};
// Replaces the operator for the whole program, and the default array form forwards here too, so
// both are counted. Over-aligned allocations use another overload and are not. malloc(0) may
// return null without having failed, so a size of zero asks for one byte and null can only mean
// failure.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// free accepts null, so deleting a null pointer still does nothing.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Counter {
    long hits = 0;
    void OnEvent(EventInfo_I& info) { hits += info.int1; }
};

// A battle's subscriber: an engine object, so each delivery first checks that it still lives.
struct CounterScript : engine::Script {
    long hits = 0;
    void OnEvent(EventInfo_I& info) { hits += info.int1; }
};

// Another class of subscriber on the same event, so that no two neighbours share a call.
struct TallyScript : engine::Script {
    long tally = 0;
    void OnEvent(EventInfo_I& info) { tally += info.int1; }
};

// Two more classes with bodies of their own, for a list whose neighbours differ in their call and their work.
struct PeakScript : engine::Script {
    int peak = 0;
    // With int1 at 1, peak goes from 0 to max(0, 3 - 0) = 3 and then stays, as max(3, 3 - 3) is 3.
    // The new value depends on the old one, so each call has to read what the last one wrote.
    void OnEvent(EventInfo_I& info) { peak = std::max(peak, info.int1 * 3 - peak); }
};

struct MeanScript : engine::Script {
    double mean = 0;
    long seen = 0;
    // A running mean that needs no stored sum. seen is incremented before the division, so the
    // first call divides by 1: the values 1 and 3 give 1, then 1 + (3 - 1) / 2 = 2.
    void OnEvent(EventInfo_I& info) { mean += (info.int1 - mean) / static_cast<double>(++seen); }
};

// The same bodies on plain objects, for the reference loop.
struct Peak {
    int peak = 0;
    void OnEvent(EventInfo_I& info) { peak = std::max(peak, info.int1 * 3 - peak); }
};

struct Mean {
    double mean = 0;
    long seen = 0;
    void OnEvent(EventInfo_I& info) { mean += (info.int1 - mean) / static_cast<double>(++seen); }
};

struct Tally {
    long tally = 0;
    void OnEvent(EventInfo_I& info) { tally += info.int1; }
};

// Sends to `count` targets subscribed with `subscribe` and counts the allocations per send.
template <class Target, class Subscribe, class Unsubscribe>
void Deliveries(benchmark::State& state, Subscribe subscribe, Unsubscribe unsubscribe) {
    engine::testing::TestEngine t;
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    // A deque, because emplace_back leaves its earlier elements where they are. The pointers kept
    // in targets and handed to the bus would dangle if a vector reallocated.
    std::deque<Counter> plain;
    std::vector<Target*> targets;
    for (int i = 0; i < state.range(0); ++i) {
        // Counter is no script and cannot be added to an object, so the choice is made at compile
        // time and the AddComponent branch is never instantiated for it.
        if constexpr (std::is_same_v<Target, Counter>)
            targets.push_back(&plain.emplace_back());
        else
            targets.push_back(engine::GameObject::Create("Counter")->AddComponent<Target>());
    }
    for (Target* target : targets)
        subscribe(target);
    EventInfo_I info(1);
    // Read after the targets are made and subscribed, so only what happens from here on counts:
    // 500 allocations over 1000 sends would report 0.5.
    const long before = allocations.load();
    for (auto _ : state)
        Dispatcher::Send<EventId::FuelUpdated>(info);
    // The right side of an assignment is evaluated first (since C++17), so the count is read
    // before the counter map allocates for its new key.
    state.counters["allocations_per_send"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(targets.data());
    // Handlers outlive the bus object; the next run starts without these.
    for (Target* target : targets)
        unsubscribe(target);
}

template <class Target>
void BusDelivery(benchmark::State& state) {
    // The handler is a template argument here, so both lambdas must name the same event and member
    // for the second to undo the first.
    Deliveries<Target>(
        state, [](Target* c) { Dispatcher::Subscribe<EventId::FuelUpdated, &Target::OnEvent>(c); },
        [](Target* c) { Dispatcher::Unsubscribe<EventId::FuelUpdated, &Target::OnEvent>(c); });
}

// Hands back no pointer, so the caller cannot unsubscribe the script by itself and has to clear
// the bus as a whole.
template <class T>
void SubscribeScript(const char* name) {
    Dispatcher::Subscribe<EventId::FuelUpdated, &T::OnEvent>(
        engine::GameObject::Create(name)->AddComponent<T>());
}

// Scripts of `classes` classes (two or four), subscribed in turn: each handler is reached through its own
// call.
void MixedDelivery(benchmark::State& state) {
    engine::testing::TestEngine t;
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    const int classes = static_cast<int>(state.range(1));
    for (int i = 0; i < state.range(0); ++i) {
        // The remainder deals the classes out in turn: 10 scripts in 4 classes make 3, 3, 2 and 2,
        // and in 2 classes 5 and 5, with the last two cases never reached. MixedFunctionLoop must
        // keep the same order, or the two lists stop matching.
        switch (i % classes) {
            case 0:
                SubscribeScript<CounterScript>("Counter");
                break;
            case 1:
                SubscribeScript<TallyScript>("Tally");
                break;
            case 2:
                SubscribeScript<PeakScript>("Peak");
                break;
            default:
                SubscribeScript<MeanScript>("Mean");
                break;
        }
    }
    EventInfo_I info(1);
    for (auto _ : state)
        Dispatcher::Send<EventId::FuelUpdated>(info);
    // Takes the place of the one-by-one unsubscribing in Deliveries, and runs while the engine and
    // its scripts still exist.
    Dispatcher::ResetForTests();
}

// The reference of the mixed lists: the same bodies in the same order, each through a function object.
void MixedFunctionLoop(benchmark::State& state) {
    const int classes = static_cast<int>(state.range(1));
    // Each closure below holds a reference to an element, so these containers must not move their
    // elements as they grow.
    std::deque<Counter> counters;
    std::deque<Tally> tallies;
    std::deque<Peak> peaks;
    std::deque<Mean> means;
    std::vector<std::function<void(EventInfo_I&)>> calls;
    for (int i = 0; i < state.range(0); ++i) {
        switch (i % classes) {
            case 0:
                // The init-capture adds the object and binds a reference to it in one step, as
                // emplace_back returns the new element.
                calls.emplace_back([&c = counters.emplace_back()](EventInfo_I& info) { c.OnEvent(info); });
                break;
            case 1:
                calls.emplace_back([&c = tallies.emplace_back()](EventInfo_I& info) { c.OnEvent(info); });
                break;
            case 2:
                calls.emplace_back([&c = peaks.emplace_back()](EventInfo_I& info) { c.OnEvent(info); });
                break;
            default:
                calls.emplace_back([&c = means.emplace_back()](EventInfo_I& info) { c.OnEvent(info); });
                break;
        }
    }
    EventInfo_I info(1);
    for (auto _ : state) {
        for (auto& call : calls)
            call(info);
        // Makes the compiler treat the targets' memory as read here, so it cannot keep the results
        // in registers and merge the work of several iterations.
        benchmark::ClobberMemory();
    }
}

// The same members subscribed as delegates: each call goes through the delegate's own indirection.
template <class Target>
void BusDelegateDelivery(benchmark::State& state) {
    using Handler = Dispatcher::Handler<EventId::FuelUpdated>;
    // Unsubscribing binds a second delegate to the same object and member, so removal relies on
    // the bus matching the two by what they are bound to.
    Deliveries<Target>(
        state,
        [](Target* c) { Dispatcher::Subscribe<EventId::FuelUpdated>(Handler::Bind(c, &Target::OnEvent)); },
        [](Target* c) { Dispatcher::Unsubscribe<EventId::FuelUpdated>(Handler::Bind(c, &Target::OnEvent)); });
}

void FunctionLoop(benchmark::State& state) {
    // Sized once and never grown, so the references captured below stay valid.
    std::vector<Counter> counters(state.range(0));
    std::vector<std::function<void(EventInfo_I&)>> calls;
    for (auto& c : counters) {
        calls.emplace_back([&c](EventInfo_I& info) { c.OnEvent(info); });
    }
    EventInfo_I info(1);
    for (auto _ : state) {
        for (auto& call : calls)
            call(info);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.data());
}

const char* kDocument = R"({"options": {"battle": {"maps": [{"id": 1, "name": "Bay", "players": 8},
    {"id": 2, "name": "Strait", "players": 10}], "time": 420}, "shop": {"discount": 0.25}}})";

void JsonPathReads(benchmark::State& state) {
    JsonPrefs prefs{std::string_view(kDocument)};
    for (auto _ : state) {
        // The "1" in the path picks the second map, so the sum is 10 + 420 = 430. Parsing is done
        // before the loop, and only the lookups are timed.
        int sum = prefs.ValueInt("options/battle/maps/1/players") + prefs.ValueInt("options/battle/time");
        benchmark::DoNotOptimize(sum);
    }
}

void JsonDirectReads(benchmark::State& state) {
    core::JsonNode node;
    std::string error;
    core::ParseJson(kDocument, node, error);
    for (auto _ : state) {
        // Reads the same two values as JsonPathReads, one index per level and with no path string
        // to split. The two must keep reading the same values for their ratio to mean anything.
        int sum = node["options"]["battle"]["maps"][1]["players"].get<int>() +
                  node["options"]["battle"]["time"].get<int>();
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

// Each Arg is appended to the name, giving "Bus/local_delivery/10", and Args({10, 2}) appends
// "/10/2". The pairs in main must spell these full names.
BENCHMARK(BusDelivery<CounterScript>)->Name("Bus/local_delivery")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(MixedDelivery)->Name("Bus/local_delivery_to_mixed_scripts")->Args({10, 2})->Args({10, 4});
BENCHMARK(BusDelegateDelivery<CounterScript>)->Name("Bus/local_delivery_to_delegates")->Arg(10);
BENCHMARK(BusDelivery<Counter>)->Name("Bus/local_delivery_to_plain_members")->Arg(10);
BENCHMARK(BusDelegateDelivery<Counter>)->Name("Bus/local_delivery_to_plain_delegates")->Arg(10);
BENCHMARK(FunctionLoop)->Name("PlainLoop/std_function_calls")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(MixedFunctionLoop)->Name("PlainLoop/std_function_calls_mixed")->Args({10, 2})->Args({10, 4});
BENCHMARK(JsonPathReads)->Name("Json/two_path_reads");
BENCHMARK(JsonDirectReads)->Name("Json/two_direct_reads");

int main(int argc, char** argv) {
    // A third value is the limit set for that ratio: 1.5 allows the first run half as much time
    // again as the second.
    const std::vector<bench::Ratio> pairs = {
        {"Bus/local_delivery/1", "PlainLoop/std_function_calls/1"},
        {"Bus/local_delivery/10", "PlainLoop/std_function_calls/10", 1.5},
        {"Bus/local_delivery_to_mixed_scripts/10/2", "PlainLoop/std_function_calls/10"},
        {"Bus/local_delivery_to_mixed_scripts/10/2", "PlainLoop/std_function_calls_mixed/10/2", 1.5},
        {"Bus/local_delivery_to_mixed_scripts/10/4", "PlainLoop/std_function_calls_mixed/10/4", 1.5},
        {"Bus/local_delivery_to_delegates/10", "PlainLoop/std_function_calls/10"},
        {"Bus/local_delivery_to_plain_members/10", "PlainLoop/std_function_calls/10"},
        {"Bus/local_delivery_to_plain_delegates/10", "PlainLoop/std_function_calls/10"},
        {"Bus/local_delivery/100", "PlainLoop/std_function_calls/100"},
        {"Json/two_path_reads", "Json/two_direct_reads"},
    };
    return bench::RunWithRatios(argc, argv, pairs);
}
