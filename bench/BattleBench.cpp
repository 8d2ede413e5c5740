#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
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
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/Shell.h"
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
// The map's trigger about the waters of the battle.
constexpr const char* kPlayArea = "PlayArea";
// Sideways drift survives only within 5 degrees of the heading, as the ships' movement keeps it.
const float kDriftCosine = std::cos(5 * 3.14159265358979323846F / 180);

// A box collider: in its ship's space (no turn there), or in the world with its turn.
struct Box {
    engine::Vector3 center;
    engine::Quaternion rotation;
    engine::Vector3 size;
};

// Each ship's hull, as the battle's first client holds it once every ship was in, and its motion, as the
// client that moves it by physics had it.
struct Hull {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 centerOfMass;
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    float speed = 0;
    engine::Vector3 angularVelocity;
    // Its solid colliders, which make its body.
    std::vector<Box> boxes;
    // Its body's bounds in its own space, which the bots' look ahead takes.
    engine::Bounds body;
    // The line its turret is laid along, in its own space (from its sight through the point it looks at), and
    // how far it aims.
    engine::Vector3 sight;
    engine::Vector3 lookPoint;
    float aimReach = 0;
    bool bot = false;
};

// A shell in flight on one client: where it was, its velocity over the last frame and the range its template
// left it.
struct ShellFlight {
    engine::Vector3 position;
    engine::Vector3 velocity;
    float range = 0;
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

engine::Vector3 Scaled(engine::Vector3 size, engine::Vector3 scale) {
    const engine::Vector3 v = engine::Vector3::Scale(size, scale);
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

// Whether the collider is part of the map: not a trigger, not a vehicle's. The map's own bodies (its beacon)
// rest through the battle's timed frames, as fixed as the rest.
bool OfTheMap(const engine::Collider& collider) {
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return !collider.isTrigger() && (body == nullptr || body->GetComponent<VehicleController>() == nullptr);
}

// Bullet's damping that keeps as much of a velocity over a fixed step as the drag does.
float Damping(float drag) {
    const float kept = std::clamp(1 - drag * kFixedStep, 0.0F, 1.0F);
    return 1 - std::pow(kept, 1 / kFixedStep);
}

// The benchmark library runs a benchmark more than once; the battle, whose road takes seconds, is played once
// and goes on where the last run left it.
struct Battle {
    std::ostringstream out;
    battlesim::SteppedBattle battle;
    int players;
    std::vector<Hull> hulls;
    // For each client, the hulls its world moves by physics (its own ship, the master's bots); the rest it
    // holds kinematic, following the room.
    std::vector<std::vector<bool>> dynamicOn;
    // For each client, the shells it flies.
    std::vector<std::vector<ShellFlight>> shells;
    // The map's solid colliders: its boxes (the sea bed, the props) and its islands' and rocks' triangles.
    std::vector<Box> mapBoxes;
    std::vector<std::vector<engine::Vector3>> islands;
    // The map's play area, which the battle's ships keep within.
    engine::Bounds playArea;
    std::string failure;

    Battle(int players, int ships) : battle(Options(players, ships), out), players(players) {
        failure = bench::FillAndSettle(battle, ships, "ships", kMostSpawnFrames, kSettleFrames);
        if (!failure.empty())
            return;
        std::vector<int> ids = RecordHulls();
        if (!failure.empty())
            return;
        dynamicOn = bench::DynamicOnEachClient(battle, ids, players);
        RecordMotion(ids);
        RecordMap();
        RecordShells();
        if (islands.empty() || playArea.extents() == engine::Vector3::zero())
            failure = std::string("no islands or no play area on the map ") + kMap;
    }

    std::vector<int> RecordHulls() {
        std::vector<int> ids;
        battle.AsClient(0, [&] {
            for (const auto& [id, vehicle] : *BattleController::AllVehicles()) {
                const VehicleController* ship = vehicle.get();
                const engine::Rigidbody* body = ship ? ship->CachedRigidbody() : nullptr;
                if (body == nullptr)
                    continue;
                const engine::Transform& root = *ship->transform();
                Hull hull;
                hull.position = root.position();
                hull.rotation = root.rotation();
                hull.centerOfMass = body->centerOfMass();
                hull.mass = body->mass();
                hull.drag = body->drag();
                hull.angularDrag = body->angularDrag();
                const ::VehicleParameters* parameters = ship->VehicleParameters();
                hull.body = parameters != nullptr ? parameters->boundsBody : ship->boundsBody;
                const engine::Transform* sight = root.Find("Review/ForCam");
                const engine::Transform* look = root.Find("Review/LookPoint");
                if (sight == nullptr || look == nullptr) {
                    failure = "a ship without its sight";
                    return;
                }
                hull.sight = root.InverseTransformPoint(sight->position());
                hull.lookPoint = root.InverseTransformPoint(look->position());
                hull.aimReach = ship->MaxAimDistance();
                hull.bot = ship->IsBot();
                for (const engine::BoxCollider* box : ship->GetComponentsInChildren<engine::BoxCollider>())
                    if (!box->isTrigger())
                        hull.boxes.push_back(
                            {root.InverseTransformPoint(box->transform()->TransformPoint(box->center())),
                             engine::Quaternion::identity(),
                             Scaled(box->size(), box->transform()->lossyScale())});
                hulls.push_back(std::move(hull));
                ids.push_back(id);
            }
        });
        return ids;
    }

    // A ship's speed and turn as the client that moves it by physics has them; the others only follow it.
    void RecordMotion(const std::vector<int>& ids) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            int mover = 0;
            for (int client = 0; client < players; ++client)
                if (dynamicOn[client][i]) {
                    mover = client;
                    break;
                }
            battle.AsClient(mover, [&] {
                const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
                const auto found = vehicles->find(ids[i]);
                const VehicleController* ship = found == vehicles->end() ? nullptr : found->second.get();
                const engine::Rigidbody* body = ship ? ship->CachedRigidbody() : nullptr;
                if (body == nullptr)
                    return;
                hulls[i].speed = ship->CurrentSpeed();
                hulls[i].angularVelocity = body->angularVelocity();
            });
        }
    }

    void RecordMap() {
        battle.AsClient(0, [this] {
            for (const engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>()) {
                if (box->gameObject()->name() == kPlayArea)
                    playArea = box->bounds();
                if (OfTheMap(*box))
                    mapBoxes.push_back({box->transform()->TransformPoint(box->center()),
                                        box->transform()->rotation(),
                                        Scaled(box->size(), box->transform()->lossyScale())});
            }
            for (const engine::MeshCollider* mesh : engine::FindObjectsOfType<engine::MeshCollider>()) {
                if (!OfTheMap(*mesh))
                    continue;
                std::vector<engine::Vector3> corners;
                for (const int32_t corner : mesh->triangles())
                    corners.push_back(mesh->transform()->TransformPoint(mesh->vertices().at(corner)));
                islands.push_back(std::move(corners));
            }
        });
    }

    // The shells each client flies, their velocities read over one more frame of the battle; a shell that
    // landed and was fired again from the pool in that frame has flown less than before and tells none.
    void RecordShells() {
        struct Seen {
            engine::Vector3 position;
            float flown;
        };
        std::vector<std::map<const Shell*, Seen>> before(players);
        for (int client = 0; client < players; ++client)
            battle.AsClient(client, [&] {
                for (const Shell* shell : engine::FindObjectsOfType<Shell>())
                    before[client][shell] = {shell->transform()->position(), shell->FlightDistance()};
            });
        battle.Frame();
        shells.resize(players);
        for (int client = 0; client < players; ++client)
            battle.AsClient(client, [&] {
                for (const Shell* shell : engine::FindObjectsOfType<Shell>()) {
                    const auto was = before[client].find(shell);
                    if (was == before[client].end() || shell->FlightDistance() <= was->second.flown)
                        continue;
                    const engine::Vector3 at = shell->transform()->position();
                    shells[client].push_back({at,
                                              (at - was->second.position) / static_cast<float>(kFrameSeconds),
                                              shell->maxDistance - shell->FlightDistance()});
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

btVector3 ToBullet(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

btQuaternion ToBullet(engine::Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// What a ship's body holds as its index, which the bots' look ahead takes alone.
constexpr int kShip = 1;

// The nearest hit of a cast from a ship, past its own body; of the ships alone when asked.
bool Casts(const btBroadphaseProxy& proxy, const btCollisionObject* own, bool shipsOnly) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return object != own && (!shipsOnly || object->getUserIndex() == kShip);
}

struct NotOwnRay : btCollisionWorld::ClosestRayResultCallback {
    NotOwnRay(const btVector3& from, const btVector3& to, const btCollisionObject* own,
              bool shipsOnly = false)
        : ClosestRayResultCallback(from, to), own(own), shipsOnly(shipsOnly) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Casts(*proxy, own, shipsOnly) && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* own;
    bool shipsOnly;
};

struct NotOwnSweep : btCollisionWorld::ClosestConvexResultCallback {
    NotOwnSweep(const btVector3& from, const btVector3& to, const btCollisionObject* own, bool shipsOnly)
        : ClosestConvexResultCallback(from, to), own(own), shipsOnly(shipsOnly) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Casts(*proxy, own, shipsOnly) && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* own;
    bool shipsOnly;
};

// The reference: one client's world of the battle's ships as a bare Bullet program of the same battle holds
// them, over the map's solid colliders (its sea bed and props as boxes, its islands and rocks as triangle
// meshes); triggers it has none, as a bare program tells a ship in a zone from its position. Each ship is a
// compound of its solid boxes about its centre of mass with the battle's mass and drags. The ships that
// client moves by physics are dynamic, under gravity, resting on the sea bed; at every fixed step of 0.02 s
// each takes its speed along its heading and its turn about its up axis as the battle's movement sets them,
// keeping the rest of its velocity (no sideways drift once it turns away from its heading) and of its spin.
// The others are kinematic, moved on at their speed and turn on the water once a frame, as the room's stream
// places them.
// Every frame, every ship's turret casts its aiming ray from its sight ahead; each bot the client moves looks
// for other ships ahead of its bow with a ray to its side and a sphere forward; each shell the client flies
// sweeps its sphere along the frame's flight, fired again from where it was seen once it hits or runs out of
// range.
struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Hull> hulls;
    std::vector<bool> dynamic;
    std::vector<btTransform> firstSeen;
    btVector3 areaMin;
    btVector3 areaMax;
    btSphereShape shellShape{Shell::SHELL_RADIUS};
    struct Flying {
        ShellFlight seen;
        btVector3 at;
        float flown = 0;
    };
    std::vector<Flying> shells;
    double pending = 0;
    int hits = 0;

    BareWorld(const Battle& battle, int client)
        : hulls(battle.hulls),
          dynamic(battle.dynamicOn[client]),
          areaMin(ToBullet(battle.playArea.min())),
          areaMax(ToBullet(battle.playArea.max())) {
        for (const Box& box : battle.mapBoxes) {
            shapes.push_back(std::make_unique<btBoxShape>(ToBullet(box.size * 0.5F)));
            AddFixed(*shapes.back(), btTransform(ToBullet(box.rotation), ToBullet(box.center)));
        }
        for (const std::vector<engine::Vector3>& island : battle.islands) {
            meshes.push_back(std::make_unique<btTriangleMesh>());
            for (std::size_t i = 0; i + 2 < island.size(); i += 3)
                meshes.back()->addTriangle(ToBullet(island[i]), ToBullet(island[i + 1]),
                                           ToBullet(island[i + 2]));
            shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(meshes.back().get(), true));
            AddFixed(*shapes.back(), btTransform::getIdentity());
        }
        for (std::size_t index = 0; index < hulls.size(); ++index)
            AddHull(hulls[index], dynamic[index]);
        for (const ShellFlight& shell : battle.shells[client])
            shells.push_back({shell, ToBullet(shell.position), 0});
    }
    ~BareWorld() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        for (auto& object : fixed)
            world.removeCollisionObject(object.get());
    }

    void AddFixed(btCollisionShape& shape, const btTransform& pose) {
        fixed.push_back(std::make_unique<btCollisionObject>());
        fixed.back()->setCollisionShape(&shape);
        fixed.back()->setWorldTransform(pose);
        world.addCollisionObject(fixed.back().get());
    }

    void AddHull(const Hull& hull, bool moved) {
        const btVector3 centerOfMass = ToBullet(hull.centerOfMass);
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(hull.boxes.size()));
        for (const Box& box : hull.boxes) {
            shapes.push_back(std::make_unique<btBoxShape>(ToBullet(box.size * 0.5F)));
            compound->addChildShape(
                btTransform(btQuaternion::getIdentity(), ToBullet(box.center) - centerOfMass),
                shapes.back().get());
        }
        btVector3 inertia;
        compound->calculateLocalInertia(hull.mass, inertia);
        const btQuaternion turn = ToBullet(hull.rotation);
        btRigidBody::btRigidBodyConstructionInfo info(hull.mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform =
            btTransform(turn, ToBullet(hull.position) + quatRotate(turn, centerOfMass));
        info.m_linearDamping = Damping(hull.drag);
        info.m_angularDamping = Damping(hull.angularDrag);
        shapes.push_back(std::move(compound));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        firstSeen.push_back(info.m_startWorldTransform);
        btRigidBody& body = *bodies.back();
        if (!moved)
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setUserIndex(kShip);
        world.addRigidBody(&body);
    }

    void Step() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (!dynamic[i])
                continue;
            btRigidBody& body = *bodies[i];
            const btMatrix3x3& turn = body.getWorldTransform().getBasis();
            const btVector3 forward = turn.getColumn(2);
            const btVector3 velocity = body.getLinearVelocity();
            btVector3 local = velocity * turn;
            local.setZ(hulls[i].speed);
            if (velocity.length2() > 0 && forward.dot(velocity.normalized()) < kDriftCosine)
                local.setX(0);
            body.setLinearVelocity(turn * local);
            btVector3 spin = body.getAngularVelocity() * turn;
            spin.setY((ToBullet(hulls[i].angularVelocity) * turn).y());
            body.setAngularVelocity(turn * spin);
        }
        world.stepSimulation(kFixedStep, 0);
    }

    void Frame() {
        pending += kFrameSeconds;
        while (pending >= kFixedStep) {
            pending -= kFixedStep;
            Step();
        }
        const auto seconds = static_cast<btScalar>(kFrameSeconds);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (dynamic[i])
                continue;
            // On the water: along its heading, turning about the up axis alone.
            btTransform pose = bodies[i]->getWorldTransform();
            btVector3 heading = pose.getBasis().getColumn(2);
            heading.setY(0);
            if (!heading.fuzzyZero())
                pose.setOrigin(pose.getOrigin() + heading.normalized() * hulls[i].speed * seconds);
            const btScalar turn = hulls[i].angularVelocity.y * seconds;
            pose.setRotation(btQuaternion(btVector3(0, 1, 0), turn) * pose.getRotation());
            bodies[i]->setWorldTransform(pose);
        }
        for (std::size_t i = 0; i < bodies.size(); ++i)
            KeepInPlayArea(i);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Aim(i);
            if (dynamic[i] && hulls[i].bot)
                LookAhead(i);
        }
        for (Flying& shell : shells)
            Fly(shell, seconds);
    }

    // The battle's ships sail its play area for good: one that would leave it (a ship that keeps its turn
    // sails the same circle, but one that keeps its heading sails on) comes back where it was first seen.
    void KeepInPlayArea(std::size_t ship) {
        btRigidBody& body = *bodies[ship];
        const btVector3& at = body.getWorldTransform().getOrigin();
        if (at.x() >= areaMin.x() && at.x() <= areaMax.x() && at.z() >= areaMin.z() && at.z() <= areaMax.z())
            return;
        body.setWorldTransform(firstSeen[ship]);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }

    void Aim(std::size_t ship) {
        const btVector3 from = Place(ship, hulls[ship].sight);
        const btVector3 to =
            from + (Place(ship, hulls[ship].lookPoint) - from).normalized() * hulls[ship].aimReach;
        NotOwnRay hit(from, to, bodies[ship].get());
        world.rayTest(from, to, hit);
        hits += hit.hasHit() ? 1 : 0;
    }

    void LookAhead(std::size_t ship) {
        const btTransform& pose = bodies[ship]->getWorldTransform();
        const engine::Bounds& body = hulls[ship].body;
        const btVector3 forward = pose.getBasis().getColumn(2);
        const btVector3 bow = Place(ship, body.center()) + forward * body.extents().z;
        const btVector3 side = bow + pose.getBasis().getColumn(0) * (body.extents().x + body.extents().z);
        NotOwnRay ray(bow, side, bodies[ship].get(), true);
        world.rayTest(bow, side, ray);
        const btSphereShape sphere(body.extents().x);
        const btVector3 ahead = bow + forward * body.extents().z;
        NotOwnSweep sweep(bow, ahead, bodies[ship].get(), true);
        world.convexSweepTest(&sphere, btTransform(pose.getRotation(), bow),
                              btTransform(pose.getRotation(), ahead), sweep);
        hits += (ray.hasHit() ? 1 : 0) + (sweep.hasHit() ? 1 : 0);
    }

    void Fly(Flying& shell, btScalar seconds) {
        const btVector3 step = ToBullet(shell.seen.velocity) * seconds;
        const btVector3 to = shell.at + step;
        btCollisionWorld::ClosestConvexResultCallback sweep(shell.at, to);
        world.convexSweepTest(&shellShape, btTransform(btQuaternion::getIdentity(), shell.at),
                              btTransform(btQuaternion::getIdentity(), to), sweep);
        shell.flown += step.length();
        if (sweep.hasHit() || shell.flown > shell.seen.range) {
            hits += sweep.hasHit() ? 1 : 0;
            shell.at = ToBullet(shell.seen.position);
            shell.flown = 0;
            return;
        }
        shell.at = to;
    }

    // A point in a ship's own space, in the world.
    btVector3 Place(std::size_t ship, engine::Vector3 local) const {
        return bodies[ship]->getWorldTransform() * (ToBullet(local) - ToBullet(hulls[ship].centerOfMass));
    }
};

void BareBulletFrame(benchmark::State& state) {
    Battle& battle = Once(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!battle.failure.empty()) {
        state.SkipWithError(battle.failure.c_str());
        return;
    }
    std::vector<std::unique_ptr<BareWorld>> worlds;
    std::size_t shells = 0;
    for (int client = 0; client < battle.players; ++client) {
        worlds.push_back(std::make_unique<BareWorld>(battle, client));
        shells += battle.shells[client].size();
    }
    bench::TimeWorldFrames(state, worlds, battle.dynamicOn);
    state.counters["ships"] = static_cast<double>(battle.hulls.size());
    state.counters["shells_per_world"] = static_cast<double>(shells) / static_cast<double>(worlds.size());
}

BENCHMARK(BattleFrame)->Name("Battle/frame_battlesim")->Args({1, 10})->Args({7, 16})->UseManualTime();
BENCHMARK(BareBulletFrame)
    ->Name("Battle/bare_bullet_same_bodies")
    ->Args({1, 10})
    ->Args({7, 16})
    ->UseManualTime();

}  // namespace

// The game's own work is bounded by the physics: the frame at most one and a half times the bare world's
// step.
constexpr double kTarget = 1.5;

int main(int argc, char** argv) {
    const int status = bench::RunWithRatios(argc, argv,
                                            {{"Battle/frame_battlesim/1/10/manual_time",
                                              "Battle/bare_bullet_same_bodies/1/10/manual_time", kTarget},
                                             {"Battle/frame_battlesim/7/16/manual_time",
                                              "Battle/bare_bullet_same_bodies/7/16/manual_time", kTarget}});
    played.clear();
    return status;
}
