#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/Ratio.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/battle/vehicles/weapons/ShellTB.h"

// Counts heap allocations, so the salvo benchmark can show that a warm pool makes none. g++ cannot see that
// the replaced operators pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> allocations{0};
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr std::size_t SALVO = 6;
const std::string SHELL = "Shell_1";

// An offline battle with the local player's ship and the usual shell's template loaded, on a client of its
// own: the benchmark library runs each benchmark more than once.
struct Battle {
    engine::ClientStates client;
    engine::ClientStatesScope current{client};
    engine::testing::TestEngine t{0.02};
    engine::di::Container container;
    VehicleController* owner = nullptr;
    // The template loaded.
    bool ready = false;

    Battle() {
        engine::ProjectLayers::Load();
        auto loading = battle::testing::StartBundles(container);
        t.TickUntil([&] { return loading->IsDone(); }, 10);
        auto* controllerObject = engine::GameObject::Create("BattleController");
        controllerObject->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        auto* controller = controllerObject->AddComponent<BattleController>();
        auto* ship = engine::GameObject::Create("Ship");
        ship->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        owner = ship->AddComponent<VehicleController>();
        owner->data = std::make_shared<TankData>();
        owner->data->playerId = 1;
        controller->SetMainVehicle(owner);
        ShellPoolManager::PreloadShells();
        Shell* first = nullptr;
        ShellPoolManager::GetShell(SHELL, [&first](Shell* shell) { first = shell; });
        ready = t.TickUntil([&] { return first != nullptr; }, 60);
        if (ready)
            ShellPoolManager::ReturnToPool(*first);
    }

    // Takes a salvo from the pool and flies each shell one step through empty sky.
    std::array<Shell*, SALVO> Fire() {
        std::array<Shell*, SALVO> salvo{};
        for (std::size_t i = 0; i < SALVO; ++i)
            ShellPoolManager::GetShell(SHELL, engine::Vector3(0, 50, 0), engine::Quaternion::identity(),
                                       [&salvo, i](Shell* shell) { salvo[i] = shell; });
        for (Shell* shell : salvo) {
            shell->SetOwnerSpeed(5);
            shell->Activate(*owner, 100, BattleController::HitMask(), -1, GunShellInfo::ShellType::Usual);
            shell->Update();
        }
        return salvo;
    }
};

// The pool warmed by one salvo: each salvo reuses the shells the last one gave back.
void WarmSalvo(benchmark::State& state) {
    Battle battle;
    if (!battle.ready) {
        state.SkipWithError("the shell template did not load");
        return;
    }
    for (Shell* shell : battle.Fire())
        shell->Disactivate();
    const long before = allocations.load();
    for (auto _ : state)
        for (Shell* shell : battle.Fire())
            shell->Disactivate();
    state.counters["allocations_per_salvo"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// The reference: the same salvo with shells made anew from the template each time.
void NewShellsSalvo(benchmark::State& state) {
    Battle battle;
    if (!battle.ready) {
        state.SkipWithError("the shell template did not load");
        return;
    }
    const long before = allocations.load();
    for (auto _ : state)
        for (Shell* shell : battle.Fire())
            engine::Object::DestroyImmediate(shell->gameObject());
    state.counters["allocations_per_salvo"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// A ship of the local player firing ship shells on an arc to a point 600 m off; its pool holds ship shells
// only.
struct ShipBattle : Battle {
    ShipController* ship = nullptr;

    ShipBattle() {
        auto* object = engine::GameObject::Create("ShipTB");
        ship = object->AddComponent<ShipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = 2;
        ship->SetTargetAimPoint(engine::Vector3(0, 0, 600));
        if (!ready)
            return;
        Shell* first = nullptr;
        ShellPoolManager::GetShell(SHELL, [&first](Shell* shell) { first = shell; });
        engine::Object::DestroyImmediate(first->gameObject());
        for (std::size_t i = 0; i < SALVO; ++i)
            ShellPoolManager::ReturnToPool(*MakeShell());
    }

    static ShellTB* MakeShell() {
        auto* object = engine::GameObject::Create(SHELL);
        auto* shell = object->AddComponent<ShellTB>();
        object->SetActive(false);
        return shell;
    }

    // Takes a salvo of ship shells from the pool, or makes them anew, and flies each one step.
    std::array<ShellTB*, SALVO> Fire(bool fromPool) {
        std::array<ShellTB*, SALVO> salvo{};
        for (std::size_t i = 0; i < SALVO; ++i) {
            if (fromPool)
                ShellPoolManager::GetShellAs<ShellTB>(SHELL, engine::Vector3(0, 50, 0),
                                                      engine::Quaternion::identity(),
                                                      [&salvo, i](ShellTB* shell) { salvo[i] = shell; });
            else
                salvo[i] = MakeShell();
        }
        for (std::size_t i = 0; i < SALVO; ++i) {
            ShellTB* shell = salvo[i];
            shell->SetOwnerSpeed(5);
            shell->Activate(*ship, 100, BattleController::HitMask(), static_cast<int>(i), 0, 600, -1,
                            GunShellInfo::ShellType::Usual);
            shell->Update();
        }
        return salvo;
    }
};

// The pool warmed with ship shells: each salvo reuses the shells the last one gave back.
void WarmShipSalvo(benchmark::State& state) {
    ShipBattle battle;
    if (!battle.ready) {
        state.SkipWithError("the shell template did not load");
        return;
    }
    for (ShellTB* shell : battle.Fire(true))
        shell->Disactivate();
    const long before = allocations.load();
    for (auto _ : state)
        for (ShellTB* shell : battle.Fire(true))
            shell->Disactivate();
    state.counters["allocations_per_salvo"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// The reference: the same salvo of ship shells made anew each time.
void NewShipShellsSalvo(benchmark::State& state) {
    ShipBattle battle;
    if (!battle.ready) {
        state.SkipWithError("the shell template did not load");
        return;
    }
    const long before = allocations.load();
    for (auto _ : state)
        for (ShellTB* shell : battle.Fire(false))
            engine::Object::DestroyImmediate(shell->gameObject());
    state.counters["allocations_per_salvo"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

BENCHMARK(WarmSalvo)->Name("Shells/warm_pool_salvo");
BENCHMARK(NewShellsSalvo)->Name("Shells/new_shells_salvo");
BENCHMARK(WarmShipSalvo)->Name("Shells/warm_pool_ship_salvo");
BENCHMARK(NewShipShellsSalvo)->Name("Shells/new_ship_shells_salvo");

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"Shells/warm_pool_salvo:allocations_per_salvo", "Shells/new_shells_salvo:allocations_per_salvo"},
         {"Shells/warm_pool_salvo", "Shells/new_shells_salvo"},
         {"Shells/warm_pool_ship_salvo:allocations_per_salvo",
          "Shells/new_ship_shells_salvo:allocations_per_salvo"},
         {"Shells/warm_pool_ship_salvo", "Shells/new_ship_shells_salvo"}});
}
