/*
 * Checks, with two clients ticking in one room, that scenery breaks separately on each: a ram
 * breaks both copies, while a direct crash on one client leaves the other's copy whole. SetUp
 * joins the room, spawns one vehicle per player and waits until both clients hold both vehicles.
 * The tests then act inside clients.As, naming the client they act for, and pieces is keyed by
 * that same client index, so a check reads exactly one client's copy.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/GameData.h"
#include "game/effects/scenery/CrashTrigger.h"
#include "game/effects/scenery/Crashable.h"

namespace {

// Two players' clients in one room, each with its own copy of the map's scenery: a crate 150 m from the ships
// and a buoy that only a shot on one client breaks.
class CrashSceneryAcrossClientsTest : public battle::testing::BattleSceneClients {
protected:
    static constexpr float CRATE_X = 150;

    void PrepareClient(std::size_t) override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    }
    std::map<std::size_t, std::map<std::string, engine::Ref<CrashableObjectBase>>> pieces;

    void PrepareScene(std::size_t i) override {
        pieces[i]["Crate"] = Scenery("Crate", engine::Vector3(CRATE_X, 0, 0));
        // At -150 the buoy is 300 units from the crate, so ramming one can't touch the other.
        pieces[i]["MarkerBuoy_1"] = Scenery("MarkerBuoy_1", engine::Vector3(-CRATE_X, 0, 0));
    }
    // The piece itself gets no collider here: a separate trigger zone at the same spot carries the
    // box and refers back to the piece it breaks.
    static CrashableObjectBase* Scenery(const char* name, engine::Vector3 at) {
        auto* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* crashable = object->AddComponent<CrashableObjectDisappear>();
        auto* zone = engine::GameObject::Create("Trigger");
        zone->transform()->SetPosition(at);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(10, 10, 10));
        box->SetIsTrigger(true);
        zone->AddComponent<CrashTriggerCollision>()->crashableObjects = {
            engine::Ref<CrashableObjectBase>(crashable)};
        return crashable;
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartClients(2));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
        clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
        // Joining takes ticks, so nothing is spawned until client 1 reports that it is in the
        // room.
        ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
        for (std::size_t i : {0u, 1u})
            clients.As(i, [&] {
                const int viewId = devices[i].room->views->AllocateViewId();
                VehicleSpawnCall call = battle::testing::SpawnCall(viewId, i == 0 ? "Ann" : "Bob");
                // Sent to all, so each client builds its own copy of the vehicle from the same
                // view id and arguments.
                EXPECT_TRUE(devices[i].controller->PhotonView()->RPC(
                    VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
            });
        // All four copies must exist, two per client, and Ann's ship must also be initialized on
        // her client and available on Bob's, because the ram needs it on both.
        ASSERT_TRUE(clients.TickUntil([&] {
            return Vehicle(0, 1) && Vehicle(1, 1) && Vehicle(0, 2) && Vehicle(1, 2) &&
                   Vehicle(0, 1)->IsInitialized() &&
                   clients.As(1, [&] { return Vehicle(1, 1)->IsAvailable(); });
        })) << log.Text();
    }

    // A name that was never prepared for this client gives an empty reference and so reads as not
    // broken.
    bool Broken(std::size_t i, const char* name) {
        return clients.As(i, [&] {
            CrashableObjectBase* piece = pieces[i][name].get();
            return piece != nullptr && piece->IsCrashed();
        });
    }
};

// Ann's ship rams the crate: each client breaks its own copy from its own contact with her ship.
TEST_F(CrashSceneryAcrossClientsTest, AShipRamsACrateOnEveryClientFromItsOwnContact) {
    ASSERT_FALSE(Broken(0, "Crate") || Broken(1, "Crate"));
    // Only Ann's client moves the ship, so Bob's copy has to reach the crate through the room's
    // updates; the loop allows up to 120 ticks for that and stops once both crates are broken. The
    // position is set again on each pass and the velocity zeroed, so that the ship doesn't drift
    // off the crate in between.
    for (int frame = 0; frame < 120 && !(Broken(0, "Crate") && Broken(1, "Crate")); ++frame) {
        clients.As(0, [&] {
            VehicleController* ship = Vehicle(0, 1);
            ship->transform()->SetPosition(engine::Vector3(CRATE_X, 0, 0));
            if (engine::Rigidbody* body = ship->CachedRigidbody())
                body->SetVelocity(engine::Vector3::zero());
        });
        ASSERT_TRUE(clients.Tick());
    }
    EXPECT_TRUE(Broken(0, "Crate")) << log.Text();
    EXPECT_TRUE(Broken(1, "Crate")) << log.Text();
    EXPECT_TRUE(log.Contains("[Scenery] Crate breaks (rammed by "));
}

// A crash tells the room nothing: a buoy shot on Bob's client stays whole on Ann's.
TEST_F(CrashSceneryAcrossClientsTest, ACrashStaysOnTheClientWhereItHappened) {
    // Called on the piece directly, past the trigger zone, so no ship on either client is
    // involved.
    clients.As(1, [&] { pieces[1]["MarkerBuoy_1"]->Crash(nullptr); });
    ASSERT_TRUE(Broken(1, "MarkerBuoy_1"));
    // Sixty ticks give a message time to arrive; without them, a whole buoy on Ann's client could
    // just mean that the news was still on its way.
    for (int frame = 0; frame < 60; ++frame)
        ASSERT_TRUE(clients.Tick());
    EXPECT_FALSE(Broken(0, "MarkerBuoy_1"));
    EXPECT_TRUE(clients.As(0, [&] { return pieces[0]["MarkerBuoy_1"]->gameObject()->activeSelf(); }));
}

}  // namespace
