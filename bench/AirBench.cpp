#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BattleSetup.h"
#include "bench/Ratio.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/GameData.h"
#include "tools/battlesim/BattleSim.h"

namespace {

// The warplane title's battle as battlesim plays it on the air map: whole clients whose jets fly at each
// other on their throttle levers, bank into their turns and fire their guns. The title's battles are players
// only until its bots are in: the room holds as many players as the tool takes. The title is the process's:
// this program plays no other.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kFixedStep = 0.02F;
constexpr int kPlayers = 10;
constexpr int kAircraft = kPlayers;
// Frames for the jets to come in and close on each other before the frames are measured.
constexpr int kSettleFrames = 900;
constexpr int kMostSpawnFrames = 3600;
constexpr const char* kMap = "scnb_cd_island";
// The air map's ground, as its scene's terrain collider names it.
constexpr const char* kTerrainModel = "Common/Maps/Air01/Terrain";
// How far ahead an aircraft looks for a target to capture.
constexpr float kCaptureReach = 800;

// One box of an aircraft's compound, in the aircraft's own frame.
struct Part {
    engine::Vector3 center;
    engine::Vector3 size;
};

// Each aircraft's body and motion as the battle had them once every aircraft was in.
struct Airframe {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float mass = 1;
    float speed = 0;
    engine::Vector3 angularVelocity;
    std::vector<Part> parts;
};

// The benchmark library runs a benchmark more than once; the battle, whose road takes seconds, is played once
// and goes on where the last run left it.
struct Battle {
    std::ostringstream out;
    battlesim::SteppedBattle battle;
    std::vector<Airframe> airframes;
    std::vector<engine::Vector3> ground;
    std::string failure;

    Battle() : battle(Options(), out) {
        failure = bench::FillAndSettle(battle, kAircraft, "aircraft", kMostSpawnFrames, kSettleFrames);
        if (!failure.empty())
            return;
        battle.AsClient(0, [this] {
            for (const auto& [id, vehicle] : *BattleController::AllVehicles()) {
                const VehicleController* aircraft = vehicle.get();
                const engine::Rigidbody* body = aircraft ? aircraft->CachedRigidbody() : nullptr;
                if (body == nullptr)
                    continue;
                const engine::Transform* root = aircraft->transform();
                Airframe frame{root->position(),         root->rotation(),        body->mass(),
                               aircraft->CurrentSpeed(), body->angularVelocity(), {}};
                for (const engine::BoxCollider* box :
                     aircraft->GetComponentsInChildren<engine::BoxCollider>())
                    frame.parts.push_back(
                        {root->InverseTransformPoint(box->transform()->TransformPoint(box->center())),
                         box->size()});
                airframes.push_back(std::move(frame));
            }
            if (const engine::Mesh* terrain = engine::Meshes::Find(kTerrainModel))
                for (const engine::MeshPart& part : terrain->parts)
                    for (const engine::MeshTriangle& triangle : part.triangles)
                        ground.insert(ground.end(), std::begin(triangle.corners), std::end(triangle.corners));
        });
        if (ground.empty())
            failure = std::string("no ground in the model ") + kTerrainModel;
    }

    static battlesim::SimOptions Options() {
        battlesim::SimOptions options;
        options.title = Game::CloudDuelist;
        options.seed = 5;
        options.players = kPlayers;
        options.ships = kAircraft;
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
void AircraftFrame(benchmark::State& state) {
    Battle& battle = Once();
    if (!battle.failure.empty()) {
        state.SkipWithError(battle.failure.c_str());
        return;
    }
    for (auto _ : state) {
        const auto from = std::chrono::steady_clock::now();
        if (!battle.battle.Frame()) {
            state.SkipWithError(battle.battle.Failure().c_str());
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count() / kPlayers);
    }
    state.counters["aircraft"] = bench::VehiclesInRoom(battle.battle);
}

btVector3 ToBullet(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

// The reference: the battle's aircraft as dynamic bodies of a bare Bullet world over the map's ground as a
// triangle mesh, each the compound of its boxes with the battle's mass, its velocity set along its nose and
// its turn's torque applied at every fixed step of 0.02 s, and one ray ahead of each aircraft a frame, as
// the capture of a target casts.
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
    std::vector<Airframe> airframes;
    double pending = 0;
    int hits = 0;

    BareWorld(const std::vector<Airframe>& aircraft, const std::vector<engine::Vector3>& ground)
        : airframes(aircraft) {
        world.setGravity(btVector3(0, 0, 0));
        for (std::size_t i = 0; i + 2 < ground.size(); i += 3)
            groundMesh.addTriangle(ToBullet(ground[i]), ToBullet(ground[i + 1]), ToBullet(ground[i + 2]));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        groundBody = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
        world.addRigidBody(groundBody.get());
        for (const Airframe& frame : airframes) {
            shapes.push_back(std::make_unique<btCompoundShape>(false, static_cast<int>(frame.parts.size())));
            for (const Part& part : frame.parts) {
                boxes.push_back(std::make_unique<btBoxShape>(ToBullet(part.size * 0.5F)));
                shapes.back()->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(part.center)),
                                             boxes.back().get());
            }
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(frame.mass, inertia);
            const btQuaternion turn(frame.rotation.x, frame.rotation.y, frame.rotation.z, frame.rotation.w);
            states.push_back(
                std::make_unique<btDefaultMotionState>(btTransform(turn, ToBullet(frame.position))));
            btRigidBody::btRigidBodyConstructionInfo info(frame.mass, states.back().get(),
                                                          shapes.back().get(), inertia);
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies.back();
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
            btRigidBody& body = *bodies[i];
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            body.setLinearVelocity(basis * btVector3(0, 0, airframes[i].speed));
            body.applyTorque(basis * ToBullet(airframes[i].angularVelocity) * airframes[i].mass);
        }
        world.stepSimulation(kFixedStep, 0);
    }

    void Capture() {
        for (const auto& body : bodies) {
            const btTransform& pose = body->getWorldTransform();
            const btVector3 from = pose.getOrigin();
            const btVector3 to = from + pose.getBasis() * btVector3(0, 0, kCaptureReach);
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world.rayTest(from, to, hit);
            hits += hit.hasHit() ? 1 : 0;
        }
    }

    void Frame() {
        pending += kFrameSeconds;
        while (pending >= kFixedStep) {
            pending -= kFixedStep;
            Step();
        }
        Capture();
    }
};

void BareBulletFrame(benchmark::State& state) {
    Battle& battle = Once();
    if (!battle.failure.empty()) {
        state.SkipWithError(battle.failure.c_str());
        return;
    }
    BareWorld bare(battle.airframes, battle.ground);
    for (auto _ : state)
        bare.Frame();
    state.counters["aircraft"] = static_cast<double>(battle.airframes.size());
}

BENCHMARK(AircraftFrame)->Name("Aircraft/frame_battlesim")->UseManualTime();
BENCHMARK(BareBulletFrame)->Name("Aircraft/bare_bullet_same_bodies");

}  // namespace

// The game's own work is bounded by the physics: the frame at most twice the bare world's step.
constexpr double kTarget = 2.0;

int main(int argc, char** argv) {
    GameData::SetCurrentGame(Game::CloudDuelist);
    const int status = bench::RunWithRatios(
        argc, argv, {{"Aircraft/frame_battlesim/manual_time", "Aircraft/bare_bullet_same_bodies", kTarget}});
    played.reset();
    return status;
}
