#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/Ratio.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"

namespace {

constexpr int kScripts = 1000;

struct EmptyUpdate : engine::Script {
    void Update() override {}
};

struct Idle : engine::Script {};

template <class S>
void EngineFrame(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < kScripts; ++i) engine::GameObject::Create("s")->AddComponent<S>();
    engine.Frame(1.0 / 60.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * kScripts);
}

struct Base {
    virtual ~Base() = default;
    virtual void Update() = 0;
};
struct Impl : Base {
    void Update() override {}
};

// The reference is a real indirect call, as the engine makes: the compiler must not turn
// it into a direct one because it can see the only implementation.
Base* Opaque(Base* b) {
    benchmark::DoNotOptimize(b);
    return b;
}

// clang knows no such switch; Opaque alone keeps its calls indirect.
#if defined(__clang__)
#define NO_DEVIRTUALIZE
#else
#define NO_DEVIRTUALIZE __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively")))
#endif

NO_DEVIRTUALIZE void VirtualCalls(
    benchmark::State& state) {
    std::vector<Base*> items;
    std::vector<std::unique_ptr<Base>> owned;
    for (int i = 0; i < kScripts; ++i) {
        owned.push_back(std::make_unique<Impl>());
        items.push_back(Opaque(owned.back().get()));
    }
    for (auto _ : state) {
        for (Base* item : items) item->Update();
    }
    state.SetItemsProcessed(state.iterations() * kScripts);
}

}  // namespace

BENCHMARK(EngineFrame<EmptyUpdate>)->Name("EngineFrame/1000_scripts_with_empty_Update");
BENCHMARK(EngineFrame<Idle>)->Name("EngineFrame/1000_scripts_without_Update");
BENCHMARK(VirtualCalls)->Name("PlainLoop/1000_virtual_calls");

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"EngineFrame/1000_scripts_with_empty_Update", "PlainLoop/1000_virtual_calls"},
                                 {"EngineFrame/1000_scripts_without_Update", "PlainLoop/1000_virtual_calls"}});
}
