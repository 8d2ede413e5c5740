/*
 * Times one engine tick of twenty steered ships against one tick of twenty plain bodies, and hands
 * the two results to the ratio runner as a pair. Both benchmarks build their bodies through the
 * same helper and run 100 ticks before the timed loop, so they differ in what drives the bodies:
 * the full ship controller with its tuning and controls, or a script that sets two velocities. The
 * ship run also installs process-wide hooks, which it must clear before it returns.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/Ratio.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/data/VariablesCollectionData.h"

namespace {

// A fleet of ships in line abreast, each with its own body, far enough apart not to touch.
constexpr int kShips = 20;
constexpr float kSpacing = 40;

// Ship i stands at x = 40 * i, so the last, i = 19, is at x = 760. View ids start at 1, which
// keeps them distinct and nonzero. Gravity is off because there is no ground or water here to hold
// a body up.
engine::Rigidbody* Hull(int i) {
    engine::GameObject* object = engine::GameObject::Create("Ship" + std::to_string(i));
    object->transform()->SetPosition(engine::Vector3(i * kSpacing, 0, 0));
    object->AddComponent<engine::rooms::NetworkView>()->SetViewID(i + 1);
    object->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(8, 6, 30));
    engine::GameObject::Create("Body", object->transform());
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    return body;
}

// The reference: a body whose speed and yaw rate a bare script sets at each physics step.
class BareHelm final : public engine::Script {
public:
    // The velocity is taken from the current heading at each step, so the path bends as the body
    // yaws. The speed of 10 equals the maximum the ships are given.
    void FixedUpdate() override {
        engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
        body->SetVelocity(transform()->forward() * 10.0F);
        body->SetAngularVelocity(engine::Vector3(0, 0.36F, 0));
    }
};

// Ships under way with the helm held over, as their players' thumbs would hold them.
void ShipMovementStep(benchmark::State& state) {
    engine::testing::TestEngine t(0.02);
    ScriptedControls hands;
    // The hook holds a reference to the local controls, so it is valid only while this function
    // runs.
    VehicleController::controls = [&hands] { return static_cast<VehicleControls*>(&hands); };
    VehicleLinks::isCameraZoomed = [] { return false; };
    VariablesCollectionData tuning("Ship");
    tuning.floatsArray = {{VariablesCollectionFloatEnum::StepAccelY, 0.5F},
                          {VariablesCollectionFloatEnum::StepAccelX, 2},
                          {VariablesCollectionFloatEnum::RotationSpeedQualifier, 1.2F},
                          {VariablesCollectionFloatEnum::MaxTiltAngleZ, 6}};
    tuning.rangesArray = {{VariablesCollectionRangeEnum::CountGear, Halvo::Range::Range(-1, 3)},
                          {VariablesCollectionRangeEnum::RatioLimitSpeed, Halvo::Range::Range(-0.5F, 1)},
                          {VariablesCollectionRangeEnum::MaxTiltAngleX, Halvo::Range::Range(-2, 4)}};
    // Every ship carries the local player's id, so that each takes the player's helm as its own.
    constexpr int kPlayerId = 1;
    for (int i = 0; i < kShips; ++i) {
        engine::GameObject* hull = Hull(i)->gameObject();
        // All the ships point at this one tuning object, so a change to it reaches the whole
        // fleet.
        hull->AddComponent<VehicleParameters>()->variablesCD = &tuning;
        auto* ship = hull->AddComponent<ShipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = kPlayerId;
        // One controller serves the fleet, made with the first ship once that ship's player id is
        // set.
        if (i == 0)
            engine::GameObject::Create("BattleController")->AddComponent<BattleController>()->SetMainVehicle(ship);
        ship->SetMaxSpeedPure(10);
        ship->SetIsAvailable(true);
    }
    hands.Press("Upshift");
    hands.Press("Steering Right");
    // The ships start at rest, and these ticks keep their getting under way out of the timing.
    t.Tick(100);
    for (auto _ : state)
        t.Tick();
    // The hooks are static and would otherwise outlive the controls captured above.
    VehicleController::controls = nullptr;
    VehicleLinks::isCameraZoomed = nullptr;
}

void BareBodyStep(benchmark::State& state) {
    engine::testing::TestEngine t(0.02);
    for (int i = 0; i < kShips; ++i)
        Hull(i)->gameObject()->AddComponent<BareHelm>();
    t.Tick(100);
    for (auto _ : state)
        t.Tick();
}

}  // namespace

BENCHMARK(ShipMovementStep);
BENCHMARK(BareBodyStep);

int main(int argc, char** argv) {
    // These names must match the registered benchmarks, which take their function names.
    return bench::RunWithRatios(argc, argv, {{"ShipMovementStep", "BareBodyStep"}});
}
