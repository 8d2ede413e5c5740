/*
 * Runs three game clients against one in-process room and checks that each client's view of the
 * other players' helicopters agrees with what those players fly. SetUp joins the clients, builds
 * the same small map on each, spawns nine helicopters and waits until the copies rest on their
 * owners. The tests then drive the owners through shared controls or a crash and compare the
 * copies through EveryCopy and DistanceToOwner. Game objects are reached inside clients.As, which
 * selects the client whose scene the code works on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleController.h"
#include "game/core/tools/MiscTools.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/data/GameData.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr std::size_t CLIENTS = 3;
constexpr float SURFACE_TOP = 40.5F;
// Owners keep their turret at 0 degrees, so a copy that still reads 50 at the end shows that
// nothing from the stream was written to its turret.
constexpr float CLONE_TURRET_YAW = 50;

// Ann's client (the master, actor 1), Bob's and Cal's on one in-process room server over the same flight
// surface, each with every player's helicopter: its own flies, the other two follow their owners' streams.
// The same controls reach every client, so all three owners fly alike, side by side.
class HelicopterAcrossClientsUnderRotorQuarrel : public battle::testing::BattleSceneClients {
protected:
    ScriptedControls hands;
    // The first index is the client that shows the helicopter, the second the player who owns it;
    // the diagonal holds the helicopters that are flown locally.
    std::array<std::array<HelicopterController*, CLIENTS>, CLIENTS> copies{};

    void PrepareClient(std::size_t) override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartClients(CLIENTS));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
        // The clients join one at a time, each waited for, so that the order of joining matches
        // the player ids 1 to 3 used when spawning.
        for (std::size_t i = 1; i < CLIENTS; ++i) {
            clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
            ASSERT_TRUE(clients.TickUntil([&] { return clients.As(i, [&] { return Room(i).InRoom(); }); }));
        }
        VehicleController::controls = [this] { return &hands; };
        for (std::size_t i = 0; i < CLIENTS; ++i)
            clients.As(i, [&] {
                Block("Ground", "Terrain", Vector3(0, -0.5F, 0), Vector3(800, 1, 800));
                // The block is 1 m thick and centred at 40, so its upper face lies at 40.5, which
                // is SURFACE_TOP.
                Block("FlightSurface", "FlightSurface", Vector3(0, SURFACE_TOP - 0.5F, 0),
                      Vector3(600, 1, 600));
                // The body has the same 8 x 3 x 12 size as the collider given to each helicopter
                // in Spawn.
                const std::map<std::string, engine::Bounds> bodies{
                    {"Heli", engine::Bounds(Vector3::zero(), Vector3(8, 3, 12))}};
                // The mesh is built once the blocks stand and before any helicopter spawns,
                // because the spawn takes its flying height from it.
                ASSERT_TRUE(
                    MapNavMesh::Build(*engine::SceneManager::GetActiveScene(), bodies, Game::RotorQuarrel));
                for (std::size_t owner = 0; owner < CLIENTS; ++owner)
                    copies[i][owner] = Spawn(static_cast<int>(owner) + 1, i == owner);
            });
        // The cast drops a fraction of a frame, so one tick is added to cover the whole spawn
        // time.
        clients.Tick(static_cast<int>(battle::testing::SPAWN_SECONDS / clients.frameSeconds()) + 1);
        ASSERT_TRUE(clients.TickUntil([&] { return AllCopiesSettled(0.05F); }, 300)) << log.Text();
    }
    void TearDown() override {
        // Each client's mesh is removed while the clients still exist, so it cannot leak into the
        // next test; the base tears the clients down afterwards.
        for (std::size_t i = 0; i < CLIENTS; ++i)
            clients.As(i, [] { engine::NavMesh::RemoveAllNavMeshData(); });
        BattleSceneClients::TearDown();
    }

    static void Block(const std::string& name, const char* layer, Vector3 at, Vector3 size) {
        auto* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer(layer));
        object->transform()->SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
    }

    // Player `id`'s helicopter on the current client, 30 m apart in a row; a copy's turret is turned away
    // from its owner's, which the stream must leave alone.
    static HelicopterController* Spawn(int id, bool own) {
        const std::string name = "Heli_" + std::to_string(id);
        auto* object = engine::GameObject::Create(name);
        // The object stays inactive while it is put together, so its components wake with the
        // collider, the view and the turret already in place.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer(own ? "Player" : "Enemy"));
        // Ids 1, 2 and 3 stand at x = -30, 0 and 30. The height of 60 is well above the surface,
        // so a helicopter that ends up near 40.5 was brought there by its own code.
        object->transform()->SetPosition(Vector3(30.0F * static_cast<float>(id - 2), 60, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        // The id depends on the player alone (1001, 2001, 3001), so the copies of one helicopter
        // share it on all clients and the stream finds them.
        view->SetViewID(id * 1000 + 1);
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(8, 3, 12));
        auto* helicopter = object->AddComponent<HelicopterController>();
        auto* turret = engine::GameObject::Create("Turret", object->transform())->transform();
        turret->SetLocalRotation(Quaternion::Euler(0, own ? 0.0F : CLONE_TURRET_YAW, 0));
        helicopter->turret = turret;
        object->SetActive(true);
        auto record = battle::testing::Record(name, id);
        record->speed = 300;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
        // The instantiation callback is called by hand, since each client creates the objects
        // itself instead of having the room do it.
        EXPECT_TRUE(helicopter->OnPhotonInstantiate({id, 0, view}));
        return helicopter;
    }
    HelicopterController* Owner(std::size_t owner) const { return copies[owner][owner]; }
    template <class Check>
    bool EveryCopy(Check check) {
        // The check runs as client i but is also handed the owner's object from another client, so
        // it should only read from it. The first failing copy ends the search.
        for (std::size_t i = 0; i < CLIENTS; ++i)
            for (std::size_t owner = 0; owner < CLIENTS; ++owner)
                if (i != owner && !clients.As(i, [&] { return check(*copies[i][owner], *Owner(owner)); }))
                    return false;
        return true;
    }
    float DistanceToOwner(std::size_t i, std::size_t owner) {
        // The two positions belong to different clients' scenes, so each is read as its own client
        // before they are compared.
        const Vector3 shown = clients.As(i, [&] { return copies[i][owner]->transform()->position(); });
        const Vector3 flown = clients.As(owner, [&] { return Owner(owner)->transform()->position(); });
        return Vector3::Distance(shown, flown);
    }
    bool AllCopiesSettled(float within) {
        for (std::size_t i = 0; i < CLIENTS; ++i)
            for (std::size_t owner = 0; owner < CLIENTS; ++owner)
                if (i != owner && (!clients.As(i, [&] { return copies[i][owner]->IsAvailable(); }) ||
                                   DistanceToOwner(i, owner) > within))
                    return false;
        return true;
    }
};

// The flight has two halves: under steady controls a copy must trail its owner within bounds, and
// after the controls are released it must come to rest on it.
TEST_F(HelicopterAcrossClientsUnderRotorQuarrel, EveryCopyReplaysItsOwnersFlightAndSettlesWhereItHovers) {
    // Seeded: the hover's shake drawn from the device turned a copy past the bound in about one run in ten.
    for (std::size_t client = 0; client < CLIENTS; ++client)
        clients.As(client, [&] { MiscTools::random->Seed(static_cast<std::uint32_t>(client) + 1); });
    for (std::size_t owner = 0; owner < CLIENTS; ++owner)
        clients.As(owner, [&] { EXPECT_NEAR(Owner(owner)->transform()->position().y, SURFACE_TOP, 0.5F); });

    hands.SetAxis("Move Forward/Backward", 1);
    hands.SetAxis("Turn Left/Right", 0.5F);
    clients.Tick(180);
    // The highest speed among the owners scales the bound on the lag below, so the test does not
    // depend on the exact tuning.
    float fastest = 0;
    for (std::size_t owner = 0; owner < CLIENTS; ++owner)
        fastest = std::max(fastest, clients.As(owner, [&] { return Owner(owner)->currentSpeed; }));
    ASSERT_GT(fastest, 1) << "the owners fly";
    for (std::size_t i = 0; i < CLIENTS; ++i)
        for (std::size_t owner = 0; owner < CLIENTS; ++owner)
            if (i != owner) {
                const float behind = DistanceToOwner(i, owner);
                // A copy exactly on its owner would mean that it is not replaying received states,
                // so a lag is required as well as limited.
                EXPECT_GT(behind, 0.1F) << "client " << i << " shows " << owner << " a little in the past";
                // With a top speed of 20, for example, a copy may be up to 24 m behind.
                EXPECT_LT(behind, fastest * 1.2F) << "client " << i << " keeps " << owner << " on its track";
            }
    EXPECT_TRUE(EveryCopy([](HelicopterController& copy, HelicopterController&) {
        return copy.currentSpeed > 1;
    })) << "a copy's speed follows its stream";

    hands.SetAxis("Move Forward/Backward", 0);
    hands.SetAxis("Turn Left/Right", 0);
    // Released axes coast to zero slowly, so the owners get 600 ticks to lose their speed before
    // the wait for the copies begins.
    clients.Tick(600);
    ASSERT_TRUE(clients.TickUntil([&] { return AllCopiesSettled(0.05F); }, 300));
    EXPECT_TRUE(EveryCopy([](HelicopterController& copy, HelicopterController& owner) {
        return Quaternion::Angle(copy.transform()->rotation(), owner.transform()->rotation()) < 3;
    })) << "the shake keeps a hovering helicopter turning by a degree or so a second";
    EXPECT_TRUE(EveryCopy([](HelicopterController& copy, HelicopterController&) {
        return std::fabs(copy.turret->localEulerAngles().y - CLONE_TURRET_YAW) < 0.01F;
    })) << "the helicopter's state has no turret";
}

TEST_F(HelicopterAcrossClientsUnderRotorQuarrel,
       AnOwnersCrashShowsOnEveryCopyAndEndsInOneExplosionEverywhere) {
    clients.As(0, [&] {
        // The hit points go first: a copy on another client reports a crash only while it is
        // available with no hit points, whatever the owner's flag says.
        Owner(0)->SetArmor(0);
        Owner(0)->SetArmor();
        Owner(0)->SetIsCrashing(true);
    });
    ASSERT_TRUE(clients.TickUntil(
        [&] {
            return clients.As(1, [&] { return copies[1][0]->IsCrashing(); }) &&
                   clients.As(2, [&] { return copies[2][0]->IsCrashing(); });
        },
        120));
    for (std::size_t i = 1; i < CLIENTS; ++i)
        clients.As(i, [&] {
            // The fall is simulated by the owner alone. If a copy ran its own routine or had
            // gravity, it would fight the positions it receives.
            EXPECT_FALSE(copies[i][0]->crashingRoutine.IsRunning())
                << "only the owner's copy falls by itself";
            EXPECT_FALSE(copies[i][0]->CachedRigidbody()->useGravity());
        });
    ASSERT_TRUE(clients.TickUntil(
        [&] {
            // This includes client 0, so the wait ends only when the owner's helicopter and both
            // copies of it are gone.
            for (std::size_t i = 0; i < CLIENTS; ++i)
                if (clients.As(i, [&] { return copies[i][0]->IsAvailable(); }))
                    return false;
            return true;
        },
        600))
        << log.Text();
    // The extra ticks leave time for a repeated explosion to reach the log before the lines are
    // counted.
    clients.Tick(60);
    // The log collects the lines of all clients, so one explosion on each gives a total of three.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const auto& line) { return line.message == "Vehicle_1 exploded."; }),
              static_cast<long>(CLIENTS))
        << "once on each client\n"
        << log.Text();
    for (std::size_t owner = 1; owner < CLIENTS; ++owner)
        clients.As(owner, [&] { EXPECT_TRUE(Owner(owner)->IsAvailable()) << "the others fly on"; });
}

}  // namespace
