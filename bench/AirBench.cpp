#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BattleSetup.h"
#include "bench/Ratio.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/SACLOSMissile.h"
#include "game/data/GameData.h"
#include "tools/battlesim/BattleSim.h"

namespace {

// The warplane title's battle as battlesim plays it over the coast map: whole clients in a room filled with
// bots, the aircraft flying their flight model, locking on and launching guided missiles at each other.
// Sixteen aircraft are seven players' and nine bots'. The title is the process's: this program plays no
// other.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr float kFixedStep = 0.02F;
constexpr int kPlayers = 7;
constexpr int kAircraft = 16;
// Frames for the aircraft to come in, close on each other and launch before the frames are measured; the
// settling ends once a missile flies (a lock takes seconds, so few fly at once).
constexpr int kMostSpawnFrames = 3600;
constexpr int kMostSettleFrames = 5400;
constexpr int kMissilesInFlight = 1;
constexpr const char* kMap = "scnb_cd_island";
// The coast map's ground, as its scene's terrain collider names it.
constexpr const char* kTerrainModel = "Common/Maps/Air01/Terrain";
// How far an aircraft looks for a target to capture: a ray a frame.
constexpr float kCaptureReach = 1000;

struct Box {
    engine::Vector3 center;
    engine::Vector3 size;
};

// Each aircraft's body and motion as the battle had them once the missiles flew.
struct Airframe {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 centerOfMass;
    float mass = 1;
    float speed = 0;
    engine::Vector3 angularVelocity;
    std::vector<Box> boxes;
};

struct Missile {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float radius = SACLOSMissile::HITTING_DISTANCE;
};

int MissilesInFlight(battlesim::SteppedBattle& battle) {
    int count = 0;
    battle.AsClient(0, [&count] { count = static_cast<int>(engine::FindObjectsOfType<SACLOSMissile>().size()); });
    return count;
}

// The benchmark library runs a benchmark more than once; the battle, whose road takes seconds, is played once
// and goes on where the last run left it.
struct Battle {
    std::ostringstream out;
    battlesim::SteppedBattle battle;
    std::vector<Airframe> airframes;
    // For each client, the aircraft its world moves by physics (its own, the master's bots); the rest it holds
    // kinematic, following the room.
    std::vector<std::vector<bool>> dynamicOn;
    std::vector<Missile> missiles;
    std::vector<engine::Vector3> ground;
    float missileSpeed = 0;
    std::string failure;

    Battle() : battle(Options(), out) {
        failure = bench::FillAndSettle(battle, kAircraft, "aircraft", kMostSpawnFrames, 0);
        if (!failure.empty())
            return;
        for (int i = 0; i < kMostSettleFrames && MissilesInFlight(battle) < kMissilesInFlight; ++i)
            if (!battle.Frame()) {
                failure = battle.Failure();
                return;
            }
        if (MissilesInFlight(battle) < kMissilesInFlight) {
            failure = "fewer than " + std::to_string(kMissilesInFlight) + " missiles flew in " +
                      std::to_string(kMostSettleFrames) + " frames";
            return;
        }
        Record();
    }

    void Record() {
        std::vector<engine::Vector3> before;
        battle.AsClient(0, [&] {
            for (const SACLOSMissile* missile : engine::FindObjectsOfType<SACLOSMissile>())
                before.push_back(missile->transform()->position());
        });
        battle.Frame();
        std::vector<int> ids;
        battle.AsClient(0, [&] {
            for (const auto& [id, vehicle] : *BattleController::AllVehicles()) {
                const VehicleController* aircraft = vehicle.get();
                const engine::Rigidbody* body = aircraft ? aircraft->CachedRigidbody() : nullptr;
                if (body == nullptr)
                    continue;
                Airframe frame{aircraft->transform()->position(),
                               aircraft->transform()->rotation(),
                               body->centerOfMass(),
                               body->mass(),
                               aircraft->CurrentSpeed(),
                               body->angularVelocity(),
                               {}};
                const engine::Transform& root = *aircraft->transform();
                for (const engine::BoxCollider* box : aircraft->GetComponentsInChildren<engine::BoxCollider>()) {
                    if (box->isTrigger())
                        continue;
                    frame.boxes.push_back(
                        {root.InverseTransformPoint(box->transform()->TransformPoint(box->center())),
                         engine::Vector3::Scale(box->size(), box->transform()->lossyScale())});
                }
                airframes.push_back(std::move(frame));
                ids.push_back(id);
            }
            const std::vector<SACLOSMissile*> flying = engine::FindObjectsOfType<SACLOSMissile>();
            for (std::size_t i = 0; i < flying.size(); ++i) {
                const engine::Transform& at = *flying[i]->transform();
                missiles.push_back({at.position(), at.rotation()});
                if (i < before.size())
                    missileSpeed =
                        std::max(missileSpeed, engine::Vector3::Distance(before[i], at.position()) /
                                                   static_cast<float>(kFrameSeconds));
            }
            if (const engine::Mesh* terrain = engine::Meshes::Find(kTerrainModel))
                for (const engine::MeshPart& part : terrain->parts)
                    for (const engine::MeshTriangle& triangle : part.triangles)
                        ground.insert(ground.end(), std::begin(triangle.corners), std::end(triangle.corners));
        });
        dynamicOn = bench::DynamicOnEachClient(battle, ids, kPlayers);
        if (ground.empty())
            failure = std::string("no ground in the model ") + kTerrainModel;
        else if (airframes.size() < kAircraft)
            failure = "only " + std::to_string(airframes.size()) + " aircraft have a body";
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
void AirFrame(benchmark::State& state) {
    Battle& battle = Once();
    bench::TimeClientFrames(state, battle.battle, battle.failure, kPlayers, "aircraft");
    if (battle.failure.empty())
        state.counters["missiles"] = MissilesInFlight(battle.battle);
}

btVector3 ToBullet(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

struct CountingContact : btCollisionWorld::ContactResultCallback {
    int touched = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++touched;
        return 0;
    }
};

// The reference: one client's world of the battle's aircraft as bodies of a bare Bullet world without gravity
// over the map's ground as a triangle mesh, each a compound of its colliders' boxes about its centre of mass
// with the battle's mass; at each fixed step of 0.02 s every aircraft that client moves by physics gets its
// velocity along its nose and the torque of its turn, the others (kinematic, as that client holds them) move
// on at their speed and turn, and every missile flies on and tests a sphere of its hitting reach for
// contacts; every aircraft casts one capture ray ahead a frame.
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
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btSphereShape sphere{SACLOSMissile::HITTING_DISTANCE};
    std::vector<std::unique_ptr<btCollisionObject>> spheres;
    std::vector<Airframe> airframes;
    std::vector<bool> dynamic;
    float missileSpeed = 0;
    double pending = 0;
    int hits = 0;

    BareWorld(const Battle& battle, const std::vector<bool>& dynamicOn)
        : airframes(battle.airframes), dynamic(dynamicOn), missileSpeed(battle.missileSpeed) {
        world.setGravity(btVector3(0, 0, 0));
        for (std::size_t i = 0; i + 2 < battle.ground.size(); i += 3)
            groundMesh.addTriangle(ToBullet(battle.ground[i]), ToBullet(battle.ground[i + 1]),
                                   ToBullet(battle.ground[i + 2]));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        groundBody = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, groundShape.get()));
        world.addRigidBody(groundBody.get());
        for (std::size_t index = 0; index < airframes.size(); ++index) {
            const Airframe& frame = airframes[index];
            const btVector3 centerOfMass = ToBullet(frame.centerOfMass);
            shapes.push_back(std::make_unique<btCompoundShape>(false, static_cast<int>(frame.boxes.size())));
            for (const Box& box : frame.boxes) {
                boxes.push_back(std::make_unique<btBoxShape>(ToBullet(box.size * 0.5F)));
                shapes.back()->addChildShape(
                    btTransform(btQuaternion::getIdentity(), ToBullet(box.center) - centerOfMass),
                    boxes.back().get());
            }
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(frame.mass, inertia);
            const btQuaternion turn(frame.rotation.x, frame.rotation.y, frame.rotation.z, frame.rotation.w);
            btRigidBody::btRigidBodyConstructionInfo info(frame.mass, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform = btTransform(turn, ToBullet(frame.position) + quatRotate(turn, centerOfMass));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *bodies.back();
            if (!dynamic[index])
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
            body.setAngularVelocity(ToBullet(frame.angularVelocity));
            world.addRigidBody(&body);
        }
        for (const Missile& missile : battle.missiles) {
            spheres.push_back(std::make_unique<btCollisionObject>());
            spheres.back()->setCollisionShape(&sphere);
            spheres.back()->setWorldTransform(btTransform(
                btQuaternion(missile.rotation.x, missile.rotation.y, missile.rotation.z, missile.rotation.w),
                ToBullet(missile.position)));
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
            btTransform pose = body.getWorldTransform();
            const btVector3 nose = pose.getBasis() * btVector3(0, 0, 1);
            if (dynamic[i]) {
                body.setLinearVelocity(nose * airframes[i].speed);
                body.applyTorque(ToBullet(airframes[i].angularVelocity) * (airframes[i].mass * kFixedStep));
                continue;
            }
            pose.setOrigin(pose.getOrigin() + nose * airframes[i].speed * kFixedStep);
            const btVector3 turn = ToBullet(airframes[i].angularVelocity) * kFixedStep;
            if (!turn.fuzzyZero())
                pose.setRotation(btQuaternion(turn.normalized(), turn.length()) * pose.getRotation());
            body.setWorldTransform(pose);
        }
        for (auto& missile : spheres) {
            btTransform pose = missile->getWorldTransform();
            pose.setOrigin(pose.getOrigin() + pose.getBasis() * btVector3(0, 0, missileSpeed * kFixedStep));
            missile->setWorldTransform(pose);
            CountingContact contact;
            world.contactTest(missile.get(), contact);
            hits += contact.touched;
        }
        world.stepSimulation(kFixedStep, 0);
    }

    void Frame() {
        pending += kFrameSeconds;
        while (pending >= kFixedStep) {
            pending -= kFixedStep;
            Step();
        }
        for (auto& body : bodies) {
            const btTransform& pose = body->getWorldTransform();
            const btVector3 from = pose.getOrigin();
            const btVector3 to = from + pose.getBasis() * btVector3(0, 0, kCaptureReach);
            btCollisionWorld::ClosestRayResultCallback hit(from, to);
            world.rayTest(from, to, hit);
            hits += hit.hasHit() ? 1 : 0;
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
        worlds.push_back(std::make_unique<BareWorld>(battle, dynamic));
    bench::TimeWorldFrames(state, worlds, battle.dynamicOn);
    state.counters["aircraft"] = static_cast<double>(battle.airframes.size());
    state.counters["missiles"] = static_cast<double>(battle.missiles.size());
}

BENCHMARK(AirFrame)->Name("Air/frame_battlesim")->UseManualTime();
BENCHMARK(BareBulletFrame)->Name("Air/bare_bullet_same_bodies")->UseManualTime();

}  // namespace

// The game's own work is bounded by the physics: the frame at most twice the bare world's step.
constexpr double kTarget = 2.0;

int main(int argc, char** argv) {
    GameData::SetCurrentGame(Game::CloudDuelist);
    const int status = bench::RunWithRatios(
        argc, argv, {{"Air/frame_battlesim/manual_time", "Air/bare_bullet_same_bodies/manual_time", kTarget}});
    played.reset();
    return status;
}
