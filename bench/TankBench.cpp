#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BattleSetup.h"
#include "bench/Ratio.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/data/GameData.h"
#include "tools/battlesim/BattleSim.h"

namespace {

// The modern-tank title's battle as battlesim plays it on the land map: whole clients in a room filled with
// bots, the tanks driving the ground's navigation mesh on their wheel rays, turning their turrets and firing
// at each other. A room holds nine bots at most (a physics layer each): sixteen tanks are seven players' and
// nine bots'. The title is the process's: this program plays no other.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kFixedStep = 0.02F;
constexpr int kPlayers = 7;
constexpr int kTanks = 16;
// Frames for the bots to come in and close on each other before the frames are measured.
constexpr int kSettleFrames = 1800;
constexpr int kMostSpawnFrames = 3600;
constexpr const char* kMap = "scnb_vm_1";
// The land map's ground, as its scene's terrain collider names it.
constexpr const char* kTerrainModel = "Common/Maps/Land01/Terrain";

// A wheel's ray, from its place on the tank straight down.
struct WheelRay {
    engine::Vector3 local;
    float length = 0;
};

// Each tank's body and motion as the battle had them once every tank was in.
struct Hull {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Bounds bounds;
    engine::Vector3 centerOfMass;
    float mass = 1;
    float speed = 0;
    engine::Vector3 angularVelocity;
    std::vector<WheelRay> wheels;
};

// The benchmark library runs a benchmark more than once; the battle, whose road takes seconds, is played once
// and goes on where the last run left it.
struct Battle {
    std::ostringstream out;
    battlesim::SteppedBattle battle;
    std::vector<Hull> hulls;
    // For each client, the hulls its world moves by physics (its own tank, the master's bots); the rest it
    // holds kinematic, following the room.
    std::vector<std::vector<bool>> dynamicOn;
    std::vector<engine::Vector3> ground;
    std::string failure;

    Battle() : battle(Options(), out) {
        failure = bench::FillAndSettle(battle, kTanks, "tanks", kMostSpawnFrames, kSettleFrames);
        if (!failure.empty())
            return;
        std::vector<int> ids;
        battle.AsClient(0, [this, &ids] {
            for (const auto& [id, vehicle] : *BattleController::AllVehicles()) {
                const VehicleController* tank = vehicle.get();
                const engine::Rigidbody* body = tank ? tank->CachedRigidbody() : nullptr;
                if (body == nullptr)
                    continue;
                Hull hull{tank->transform()->position(),
                          tank->transform()->rotation(),
                          tank->boundsBody,
                          body->centerOfMass(),
                          body->mass(),
                          tank->CurrentSpeed(),
                          body->angularVelocity(),
                          {}};
                for (const Wheel* wheel : tank->GetComponentsInChildren<Wheel>())
                    hull.wheels.push_back(
                        {tank->transform()->InverseTransformPoint(wheel->transform()->position()),
                         wheel->CalulateRayCastLenght()});
                hulls.push_back(std::move(hull));
                ids.push_back(id);
            }
            if (const engine::Mesh* terrain = engine::Meshes::Find(kTerrainModel))
                for (const engine::MeshPart& part : terrain->parts)
                    for (const engine::MeshTriangle& triangle : part.triangles)
                        ground.insert(ground.end(), std::begin(triangle.corners), std::end(triangle.corners));
        });
        if (ground.empty())
            failure = std::string("no ground in the model ") + kTerrainModel;
        dynamicOn = bench::DynamicOnEachClient(battle, ids, kPlayers);
    }

    static battlesim::SimOptions Options() {
        battlesim::SimOptions options;
        options.title = Game::Velmora;
        options.seed = 5;
        options.players = kPlayers;
        options.ships = kTanks;
        options.seconds = 3600;
        options.map = kMap;
        return options;
    }
};

std::unique_ptr<Battle> played;

Battle& Once() {
    if (played == nullptr)
        played = std::make_unique<Battle>();
    return *played;
}

// One frame of one client: a frame of every client of the battle, over the number of clients.
void TankFrame(benchmark::State& state) {
    Battle& battle = Once();
    bench::TimeClientFrames(state, battle.battle, battle.failure, kPlayers, "tanks");
}

btVector3 ToBullet(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

// The reference: one client's world of the battle's tanks as bodies of a bare Bullet world over the map's
// ground as a triangle mesh, each a box about its centre of mass with the battle's mass, moved at the battle's
// speed and turn rate, each of its wheels casting its ray down at every fixed step of 0.02 s. The tanks that
// client moves by physics are dynamic boxes under gravity resting on the ground, their velocities set each
// step; the others are kinematic, as that client holds them.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btTriangleMesh groundMesh;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    std::unique_ptr<btRigidBody> groundBody;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Hull> hulls;
    double pending = 0;
    int hits = 0;

    std::vector<bool> dynamic;

    BareWorld(const std::vector<Hull>& tanks, const std::vector<bool>& dynamicOn,
              const std::vector<engine::Vector3>& ground)
        : hulls(tanks), dynamic(dynamicOn) {
        for (std::size_t i = 0; i + 2 < ground.size(); i += 3)
            groundMesh.addTriangle(ToBullet(ground[i]), ToBullet(ground[i + 1]), ToBullet(ground[i + 2]));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        groundBody = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
        world.addRigidBody(groundBody.get());
        for (std::size_t index = 0; index < hulls.size(); ++index) {
            const Hull& hull = hulls[index];
            const engine::Vector3 half = hull.bounds.extents();
            const btVector3 centerOfMass = ToBullet(hull.centerOfMass);
            boxes.push_back(std::make_unique<btBoxShape>(ToBullet(half)));
            shapes.push_back(std::make_unique<btCompoundShape>(false, 1));
            shapes.back()->addChildShape(
                btTransform(btQuaternion::getIdentity(), ToBullet(hull.bounds.center()) - centerOfMass),
                boxes.back().get());
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(hull.mass, inertia);
            const btQuaternion turn(hull.rotation.x, hull.rotation.y, hull.rotation.z, hull.rotation.w);
            states.push_back(std::make_unique<btDefaultMotionState>(
                btTransform(turn, ToBullet(hull.position) + quatRotate(turn, centerOfMass))));
            btRigidBody::btRigidBodyConstructionInfo info(hull.mass, states.back().get(), shapes.back().get(),
                                                          inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies.back();
            if (!dynamic[index])
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(&body);
        }
    }
    ~BareWorld() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeRigidBody(groundBody.get());
    }

    void Step() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            btTransform pose;
            if (dynamic[i]) {
                btRigidBody& body = *bodies[i];
                pose = body.getWorldTransform();
                const btVector3 forward = pose.getBasis() * btVector3(0, 0, 1);
                const btVector3 velocity = forward * hulls[i].speed;
                body.setLinearVelocity({velocity.x(), body.getLinearVelocity().y(), velocity.z()});
                body.setAngularVelocity(ToBullet(hulls[i].angularVelocity));
            } else {
                states[i]->getWorldTransform(pose);
                const btVector3 forward = pose.getBasis() * btVector3(0, 0, 1);
                pose.setOrigin(pose.getOrigin() + forward * hulls[i].speed * kFixedStep);
                const btVector3 turn = ToBullet(hulls[i].angularVelocity) * kFixedStep;
                if (!turn.fuzzyZero())
                    pose.setRotation(btQuaternion(turn.normalized(), turn.length()) * pose.getRotation());
                states[i]->setWorldTransform(pose);
            }
            for (const WheelRay& wheel : hulls[i].wheels) {
                const btVector3 from = pose * (ToBullet(wheel.local) - ToBullet(hulls[i].centerOfMass));
                const btVector3 to = from - pose.getBasis().getColumn(1) * wheel.length;
                btCollisionWorld::ClosestRayResultCallback hit(from, to);
                world.rayTest(from, to, hit);
                hits += hit.hasHit() ? 1 : 0;
            }
        }
        world.stepSimulation(kFixedStep, 0);
    }

    void Frame() {
        pending += kFrameSeconds;
        while (pending >= kFixedStep) {
            pending -= kFixedStep;
            Step();
        }
    }
};

void BareBulletFrame(benchmark::State& state) {
    Battle& battle = Once();
    if (!battle.failure.empty()) {
        state.SkipWithError(battle.failure.c_str());
        return;
    }
    std::vector<std::unique_ptr<BareWorld>> worlds;
    for (const std::vector<bool>& dynamic : battle.dynamicOn)
        worlds.push_back(std::make_unique<BareWorld>(battle.hulls, dynamic, battle.ground));
    std::size_t rays = 0;
    for (const Hull& hull : battle.hulls)
        rays += hull.wheels.size();
    bench::TimeWorldFrames(state, worlds, battle.dynamicOn);
    state.counters["tanks"] = static_cast<double>(battle.hulls.size());
    state.counters["wheel_rays"] = static_cast<double>(rays);
}

BENCHMARK(TankFrame)->Name("Tanks/frame_battlesim")->UseManualTime();
BENCHMARK(BareBulletFrame)->Name("Tanks/bare_bullet_same_bodies")->UseManualTime();

}  // namespace

// The game's own work is bounded by the physics: the frame at most twice the bare world's step.
constexpr double kTarget = 2.0;

int main(int argc, char** argv) {
    GameData::SetCurrentGame(Game::Velmora);
    const int status = bench::RunWithRatios(
        argc, argv, {{"Tanks/frame_battlesim/manual_time", "Tanks/bare_bullet_same_bodies/manual_time", kTarget}});
    played.reset();
    return status;
}
