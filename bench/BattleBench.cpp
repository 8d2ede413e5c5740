#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bench/Ratio.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/TankData.h"
#include "game/battle/VehicleControls.h"
#include "game/battle/VehicleParameters.h"
#include "game/battle/aiming/AimingController.h"
#include "game/battle/ship/ShipController.h"
#include "game/battle/weapons/Shell.h"
#include "game/battle/weapons/ShellPoolManager.h"
#include "game/battle/weapons/ShellTB.h"
#include "game/data/VariablesCollectionData.h"

namespace {

// Sixteen ships in two lines facing each other across open water, each in turn firing a salvo at the ship
// across from it, a salvo every fourth frame.
constexpr int kShips = 16;
constexpr float kSpacing = 60;
constexpr float kLinesApart = 400;
constexpr std::size_t kSalvo = 6;
constexpr int kFramesBetweenSalvos = 50;
// A salvo that has not come down by then is taken back, so the sky holds a steady number of shells.
constexpr int kShellFrames = 150;
constexpr float kStep = 0.02F;
const engine::Vector3 kHull(8, 6, 30);
const engine::Vector3 kCenterOfMass(0, -1, 0);
const std::string kShell = "Shell_1";

engine::Vector3 ShipPosition(int i) {
    return {static_cast<float>(i / 2) * kSpacing, 0, i % 2 == 0 ? 0 : kLinesApart};
}

engine::Quaternion ShipRotation(int i) {
    return engine::Quaternion::Euler(0, i % 2 == 0 ? 0 : 180, 0);
}

// The gunner's aim held on a point the benchmark moves, in place of the search along the camera line.
class HeldAim final : public AimingController {
public:
    explicit HeldAim(VehicleController& owner) : AimingController(owner, {}) {}
    void Aiming() override {}
    void Hold(engine::Vector3 point) { targetPosition = point; }
};

// An offline battle with the bundles' shell loaded, on a client of its own: the benchmark library runs
// each benchmark more than once. The ships are all this client's, under one pair of hands.
struct Battle {
    engine::ClientStates client;
    engine::ClientStatesScope current{client};
    engine::testing::TestEngine t{kStep};
    engine::di::Container container;
    ScriptedControls hands;
    VariablesCollectionData tuning{"Ship"};
    std::vector<ShipController*> ships;
    std::vector<HeldAim*> aims;
    std::deque<std::pair<int, std::array<Shell*, kSalvo>>> salvos;
    int frame = 0;
    bool ready = false;

    Battle() {
        engine::ProjectLayers::Load();
        auto loading = battle::testing::StartBundles(container);
        t.TickUntil([&] { return loading->IsDone(); }, 10);
        VehicleController::controls = [this] { return static_cast<VehicleControls*>(&hands); };
        ShipController::isCameraZoomed = [] { return false; };
        tuning.floatsArray = {{VariablesCollectionFloatEnum::StepAccelY, 0.5F},
                              {VariablesCollectionFloatEnum::StepAccelX, 2},
                              {VariablesCollectionFloatEnum::RotationSpeedQualifier, 1.2F},
                              {VariablesCollectionFloatEnum::MaxTiltAngleZ, 6}};
        tuning.vector3sArray = {{VariablesCollectionVector3Enum::CenterOfMass, kCenterOfMass}};
        tuning.rangesArray = {{VariablesCollectionRangeEnum::CountGear, Halvo::Range::Range(-1, 3)},
                              {VariablesCollectionRangeEnum::RatioLimitSpeed, Halvo::Range::Range(-0.5F, 1)},
                              {VariablesCollectionRangeEnum::MaxTiltAngleX, Halvo::Range::Range(-2, 4)}};
        auto* controllerObject = engine::GameObject::Create("BattleController");
        controllerObject->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        auto* controller = controllerObject->AddComponent<BattleController>();
        for (int i = 0; i < kShips; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Ship" + std::to_string(i));
            object->transform()->SetPositionAndRotation(ShipPosition(i), ShipRotation(i));
            object->AddComponent<engine::rooms::NetworkView>()->SetViewID(i + 2);
            object->AddComponent<engine::BoxCollider>()->SetSize(kHull);
            engine::GameObject::Create("Body", object->transform());
            object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            object->AddComponent<VehicleParameters>()->variablesCD = &tuning;
            auto* ship = object->AddComponent<ShipController>();
            ship->data = std::make_shared<TankData>();
            ship->data->playerId = i + 1;
            ship->SetMaxSpeedPure(10);
            ship->SetIsAvailable(true);
            auto aim = std::make_unique<HeldAim>(*ship);
            aims.push_back(aim.get());
            ship->SetAimingController(std::move(aim));
            ships.push_back(ship);
        }
        controller->SetMainVehicle(ships.front());
        ShellPoolManager::PreloadShells();
        Shell* first = nullptr;
        ShellPoolManager::GetShell(kShell, [&first](Shell* shell) { first = shell; });
        ready = t.TickUntil([&] { return first != nullptr; }, 60);
        if (ready)
            ShellPoolManager::ReturnToPool(*first);
        hands.Press("Upshift");
        hands.Press("Steering Right");
        // Under way and with the sky as full of shells as it will get.
        for (int i = 0; i < kShellFrames; ++i)
            Frame();
    }
    ~Battle() {
        VehicleController::controls = nullptr;
        ShipController::isCameraZoomed = nullptr;
    }

    // One frame: a ship in turn fires at the ship across from it, the oldest salvo still up is taken back.
    void Frame() {
        ++frame;
        if (!salvos.empty() && frame - salvos.front().first >= kShellFrames) {
            for (Shell* shell : salvos.front().second)
                if (shell && shell->gameObject()->activeSelf())
                    shell->Disactivate();
            salvos.pop_front();
        }
        if (frame % (kFramesBetweenSalvos / kShips + 1) == 0)
            Fire(static_cast<std::size_t>(frame) % ships.size());
        t.Tick();
    }

    // As the ship's gun fires: each shell of the salvo flies its arc to its own point of the spread about
    // the aim, here the ship across as it sails.
    void Fire(std::size_t shooter) {
        ShipController& ship = *ships[shooter];
        const ShipController& across = *ships[shooter % 2 == 0 ? shooter + 1 : shooter - 1];
        aims[shooter]->Hold(across.transform()->position());
        const float initDistance =
            engine::Vector3::Distance(ship.transform()->position(), ship.TargetAimPoint());
        const engine::Vector3 muzzle = ship.transform()->position() + engine::Vector3(0, 8, 0);
        const engine::Quaternion turn = ship.transform()->rotation();
        std::array<Shell*, kSalvo> salvo{};
        for (std::size_t i = 0; i < kSalvo; ++i) {
            ShellPoolManager::GetShellAs<ShellTB>(kShell, muzzle, turn, [&](ShellTB* shell) {
                if (shell == nullptr)
                    return;
                shell->SetOwnerSpeed(std::abs(ship.CurrentSpeed()));
                shell->Activate(ship, 100, BattleController::HitMask(), static_cast<int32_t>(i), frame,
                                initDistance, across.PlayerId(), GunShellInfo::ShellType::Usual);
                salvo[i] = shell;
            });
        }
        salvos.emplace_back(frame, salvo);
    }
};

void BattleFrame(benchmark::State& state) {
    Battle battle;
    if (!battle.ready) {
        state.SkipWithError("the shell template did not load");
        return;
    }
    for (auto _ : state)
        battle.Frame();
    int flying = 0;
    for (const auto& [fired, salvo] : battle.salvos)
        for (const Shell* shell : salvo)
            flying += shell && shell->gameObject()->activeSelf() ? 1 : 0;
    state.counters["shells_in_flight"] = flying;
}

// The reference: the same hulls as bodies of a bare Bullet world, their speed and yaw rate set and the
// world stepped once a frame at the same fixed step. A body turns about its centre of mass, which the
// tuning puts below the hull's middle, so the hull's box sits above the body's origin in a compound, as
// it does in the game's world.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape box{btVector3(kHull.x / 2, kHull.y / 2, kHull.z / 2)};
    btCompoundShape shape{false, 1};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareWorld() {
        world.setGravity(btVector3(0, 0, 0));
        const btVector3 centerOfMass(kCenterOfMass.x, kCenterOfMass.y, kCenterOfMass.z);
        shape.addChildShape(btTransform(btQuaternion::getIdentity(), -centerOfMass), &box);
        btVector3 inertia;
        shape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < kShips; ++i) {
            const engine::Vector3 p = ShipPosition(i);
            const engine::Quaternion q = ShipRotation(i);
            const btQuaternion turn(q.x, q.y, q.z, q.w);
            states.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(turn, btVector3(p.x, p.y, p.z) + quatRotate(turn, centerOfMass))));
            bodies.push_back(std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(1, states.back().get(), &shape, inertia)));
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BareWorld() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    void Frame() {
        for (auto& body : bodies) {
            const btVector3 forward = body->getWorldTransform().getBasis() * btVector3(0, 0, 1);
            body->setLinearVelocity(forward * 10);
            body->setAngularVelocity(btVector3(0, 0.36F, 0));
        }
        world.stepSimulation(kStep, 0);
    }
};

void BareBulletFrame(benchmark::State& state) {
    BareWorld bare;
    for (auto _ : state)
        bare.Frame();
}

BENCHMARK(BattleFrame)->Name("Battle/frame_16_ships_firing");
BENCHMARK(BareBulletFrame)->Name("Battle/bare_bullet_16_bodies");

}  // namespace

// The game's own work is bounded by the physics: the frame at most twice the bare world's step.
constexpr double kTarget = 2.0;

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"Battle/frame_16_ships_firing", "Battle/bare_bullet_16_bodies", kTarget}});
}
