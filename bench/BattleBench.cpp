#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BattleSetup.h"
#include "bench/Ratio.h"
#include "engine/assets/AssetBundle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "tools/battlesim/BattleSim.h"

namespace {

// A battle as battlesim plays it: whole clients in a room filled with bots, the ships sailing the map's
// navigation mesh, turning their turrets and firing at each other, with the interface, the room's traffic
// and the contacts of a real battle. A room holds nine bots at most (a physics layer each): sixteen ships are
// seven players' and nine bots'; ten ships, one player's and nine bots', is the largest battle of one client.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kFixedStep = 0.02F;
// Frames for the bots to come in and close on each other before the frames are measured.
constexpr int kSettleFrames = 1800;
constexpr int kMostSpawnFrames = 3600;
// The battle's map, as battlesim's options name it by default.
constexpr const char* kMap = "scnb_dr_map_01";
// More ships than this need more spawn points than the title's maps have.
constexpr int kMapSpawnPoints = 8;

// Each ship's hull and motion as the battle had them once every ship was in.
struct Hull {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Bounds bounds;
    engine::Vector3 centerOfMass;
    float mass = 1;
    float speed = 0;
    engine::Vector3 angularVelocity;
};

// The map's deathmatch points lie on a ring about its middle, facing it, four in each list. A ship waits for
// a free point only as a bot: players and ships coming back are put on a point anyway, with an error, once
// every point has a ship near it. The map of sixteen ships is the title's with a second ring of eight points
// inside the first, half-way between its points and clear of the islands, which lie beyond it.
bool MapOfSixteenPoints(const std::string& name, std::string& document) {
    if (name != kMap || !engine::AssetBundle::FindScene(name, document))
        return false;
    nlohmann::json scene = nlohmann::json::parse(document, nullptr, false);
    if (scene.is_discarded() || !scene.contains("objects"))
        return false;
    constexpr double kRadius = 200;
    constexpr double kPi = 3.14159265358979323846;
    for (nlohmann::json& object : scene["objects"]) {
        if (object.value("name", "") != "SpawnPoints_D")
            continue;
        for (int i = 0; i < kMapSpawnPoints; ++i) {
            nlohmann::json& list = object["children"].at(i % 2)["children"];
            const double angle = (22.5 + 45.0 * i) * kPi / 180;
            const double x = kRadius * std::cos(angle);
            const double z = kRadius * std::sin(angle);
            list.push_back({{"name", "Inner" + std::to_string(i)},
                            {"position", {x, 0, z}},
                            {"rotation", {0, std::atan2(-x, -z) * 180 / kPi, 0}}});
        }
        document = scene.dump();
        return true;
    }
    return false;
}

// The benchmark library runs a benchmark more than once; the battle, whose road takes seconds, is played once
// and goes on where the last run left it.
struct Battle {
    std::ostringstream out;
    battlesim::SteppedBattle battle;
    int ships;
    std::vector<Hull> hulls;
    std::string failure;

    Battle(int players, int ships) : battle(Options(players, ships), out), ships(ships) {
        failure = bench::FillAndSettle(battle, ships, "ships", kMostSpawnFrames, kSettleFrames);
        if (!failure.empty())
            return;
        battle.AsClient(0, [this] {
            for (const auto& [id, vehicle] : *BattleController::AllVehicles()) {
                const VehicleController* ship = vehicle.get();
                const engine::Rigidbody* body = ship ? ship->CachedRigidbody() : nullptr;
                if (body == nullptr)
                    continue;
                hulls.push_back({ship->transform()->position(), ship->transform()->rotation(),
                                 ship->boundsBody, body->centerOfMass(), body->mass(),
                                 body->velocity().magnitude(), body->angularVelocity()});
            }
        });
    }

    static battlesim::SimOptions Options(int players, int ships) {
        battlesim::SimOptions options;
        options.seed = 5;
        options.players = players;
        options.ships = ships;
        options.seconds = 3600;
        options.map = kMap;
        if (ships > kMapSpawnPoints)
            options.scenes = MapOfSixteenPoints;
        return options;
    }
};

std::map<std::pair<int, int>, std::unique_ptr<Battle>> played;

Battle& Once(int players, int ships) {
    std::unique_ptr<Battle>& battle = played[{players, ships}];
    if (battle == nullptr)
        battle = std::make_unique<Battle>(players, ships);
    return *battle;
}

// One frame of one client: a frame of every client of the battle, over the number of clients.
void BattleFrame(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    Battle& battle = Once(players, static_cast<int>(state.range(1)));
    bench::TimeClientFrames(state, battle.battle, battle.failure, players, "ships");
}

// The reference: the battle's hulls as bodies of a bare Bullet world, each a box about its centre of mass
// with the battle's mass, moving at the battle's speed and turn rate, the world stepped at the same fixed
// step for the same time a frame.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<float> speeds;
    std::vector<btVector3> turns;

    explicit BareWorld(const std::vector<Hull>& hulls) {
        world.setGravity(btVector3(0, 0, 0));
        for (const Hull& hull : hulls) {
            const engine::Vector3 half = hull.bounds.extents();
            const btVector3 centerOfMass(hull.centerOfMass.x, hull.centerOfMass.y, hull.centerOfMass.z);
            const btVector3 middle(hull.bounds.center().x, hull.bounds.center().y, hull.bounds.center().z);
            boxes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
            shapes.push_back(std::make_unique<btCompoundShape>(false, 1));
            shapes.back()->addChildShape(btTransform(btQuaternion::getIdentity(), middle - centerOfMass),
                                         boxes.back().get());
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(hull.mass, inertia);
            const btQuaternion turn(hull.rotation.x, hull.rotation.y, hull.rotation.z, hull.rotation.w);
            const btVector3 at(hull.position.x, hull.position.y, hull.position.z);
            states.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(turn, at + quatRotate(turn, centerOfMass))));
            bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(
                hull.mass, states.back().get(), shapes.back().get(), inertia)));
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(bodies.back().get());
            speeds.push_back(hull.speed);
            turns.emplace_back(hull.angularVelocity.x, hull.angularVelocity.y, hull.angularVelocity.z);
        }
    }
    ~BareWorld() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    void Frame() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const btVector3 forward = bodies[i]->getWorldTransform().getBasis() * btVector3(0, 0, 1);
            bodies[i]->setLinearVelocity(forward * speeds[i]);
            bodies[i]->setAngularVelocity(turns[i]);
        }
        world.stepSimulation(static_cast<btScalar>(kFrameSeconds), 1, kFixedStep);
    }
};

void BareBulletFrame(benchmark::State& state) {
    Battle& battle = Once(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!battle.failure.empty()) {
        state.SkipWithError(battle.failure.c_str());
        return;
    }
    BareWorld bare(battle.hulls);
    for (auto _ : state)
        bare.Frame();
    state.counters["ships"] = static_cast<double>(battle.hulls.size());
}

BENCHMARK(BattleFrame)->Name("Battle/frame_battlesim")->Args({1, 10})->Args({7, 16})->UseManualTime();
BENCHMARK(BareBulletFrame)->Name("Battle/bare_bullet_same_bodies")->Args({1, 10})->Args({7, 16});

}  // namespace

// The game's own work is bounded by the physics: the frame at most one and a half times the bare world's
// step.
constexpr double kTarget = 1.5;

int main(int argc, char** argv) {
    const int status = bench::RunWithRatios(
        argc, argv,
        {{"Battle/frame_battlesim/1/10/manual_time", "Battle/bare_bullet_same_bodies/1/10", kTarget},
         {"Battle/frame_battlesim/7/16/manual_time", "Battle/bare_bullet_same_bodies/7/16", kTarget}});
    played.clear();
    return status;
}
