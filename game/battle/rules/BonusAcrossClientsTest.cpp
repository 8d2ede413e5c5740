/*
 * Runs two clients in one room in lockstep and checks that bonuses appear, are claimed and vanish
 * alike on both. SetUp brings both ships into the battle, and each test then acts as one client
 * through clients.As and ticks until the other client shows the effect. The tests cover a pick-up
 * by the client that is not the master, claims that must be refused, and the master's filling of
 * the free map points. Client indexes start at 0 and player ids at 1, so Vehicle(0, 2) is Bob's
 * ship as Ann's client sees it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleRoomTypes.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/BonusItem.h"
#include "game/battle/rules/BonusPoints.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"

namespace {

using engine::rooms::Value;

// The room's master (client 0, Ann's ship, player 1) and a player who joined it (client 1, Bob's ship,
// player 2), each in a battle scene with the bonus dispatcher and two bonus points far from the ships.
class BonusAcrossClientsTest : public battle::testing::BattleSceneClients {
protected:
    static constexpr float POINT_X = 150;

    void PrepareClient(std::size_t) override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    }
    void PrepareRoom(std::size_t, battle::testing::RoomDevice& room) override {
        BattleRoomTypes::RegisterBonusInfo(room.client);
    }
    void PrepareScene(std::size_t) override {
        engine::GameObject::Create("BonusDispatcher")->AddComponent<BonusDispatcher>();
        auto* points = engine::GameObject::Create("BonusPoints");
        // Two points, and no more, so that a request for more bonuses than points runs out of
        // room. They lie 60 apart.
        for (float z : {0.0F, 60.0F}) {
            auto* point = engine::GameObject::Create(z == 0 ? "BonusPoint01" : "BonusPoint02");
            point->transform()->SetParent(points->transform());
            point->transform()->SetPosition(engine::Vector3(POINT_X, 0, z));
        }
        points->AddComponent<BonusPoints>();
    }

    // The order matters: the room must exist before client 1 can join it, and both must be in it
    // before the ships are spawned through the room.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartClients(2));
        ASSERT_NO_FATAL_FAILURE(CreateRoom());
        clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
        SpawnOwn(0, "Ann");
        SpawnOwn(1, "Bob");
        // Each client must know both ships, its own and the copy of the other's, before one of
        // them is dereferenced below.
        ASSERT_TRUE(clients.TickUntil(
            [&] { return Vehicle(0, 2) && Vehicle(1, 1) && Vehicle(0, 1) && Vehicle(1, 2); }));
        // A client's own ship has to be initialized, while the copy on the other client has to be
        // available. Either one can lag behind the spawn call by some ticks.
        ASSERT_TRUE(clients.TickUntil([&] {
            return Vehicle(0, 1)->IsInitialized() && Vehicle(1, 2)->IsInitialized() &&
                   clients.As(0, [&] { return Vehicle(0, 2)->IsAvailable(); }) &&
                   clients.As(1, [&] { return Vehicle(1, 1)->IsAvailable(); });
        })) << log.Text();
    }

    void SpawnOwn(std::size_t i, const std::string& name) {
        clients.As(i, [&] {
            const int viewId = devices[i].room->views->AllocateViewId();
            VehicleSpawnCall call = battle::testing::SpawnCall(viewId, name);
            // Buffered to all, so the spawn call also reaches the client that sends it and builds
            // the own ship there.
            EXPECT_TRUE(devices[i].controller->PhotonView()->RPC(
                VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
        });
    }


    std::size_t BonusCount(std::size_t i) {
        return clients.As(i, [&] { return BonusDispatcher::Instance()->BonusItems().size(); });
    }
    BonusItem::BonusItem* Bonus(std::size_t i) {
        // Instance() answers for the client that clients.As has made current, so the lookup has to
        // stay inside the lambda.
        return clients.As(i, [&]() -> BonusItem::BonusItem* {
            const auto& items = BonusDispatcher::Instance()->BonusItems();
            return items.empty() ? nullptr : items.front().get();
        });
    }
    bool Shown(std::size_t i) {
        // Being in the list is not enough: a pick-up counts as shown once its object has moved to
        // the Bonus layer.
        return clients.As(i, [&] {
            BonusItem::BonusItem* item = Bonus(i);
            return item && item->gameObject()->layer() == engine::LayerMask::NameToLayer("Bonus");
        });
    }

    // The master places a health pick-up at the first point, as its refill would. The room's clock runs on
    // the wall here, so the bonus is one whose display time has passed: it shows at the first check.
    void PlaceHealth() {
        clients.As(0, [&] {
            BonusItem::BonusInfo info;
            // Point 1 is the one at z = 0, the place given to the spawn below.
            info.pointIndex = 1;
            info.appearanceTime = Room(0).ServiceTime() - 60;
            // Locked on the master alone, as GenerateMapBonuses does; the other client has to mark
            // the point from the event itself.
            BonusPoints::LockPoint(1);
            const int viewId = devices[0].room->views->AllocateRoomViewId();
            ASSERT_TRUE(Room(0).RaiseEvent(
                BonusDispatcher::BONUS_EVENT,
                BonusDispatcher::SpawnContent(viewId, "Bonus_Health", engine::Vector3(POINT_X, 0, 0), true,
                                              info),
                {engine::rooms::ReceiverGroup::All, {}, engine::rooms::EventCaching::AddToRoomCacheGlobal}));
        });
        ASSERT_TRUE(clients.TickUntil([&] { return Shown(0) && Shown(1); }, 60)) << log.Text();
    }

    void Place(std::size_t i, VehicleController* ship, engine::Vector3 at) {
        clients.As(i, [&] {
            // The velocity is cleared too, or the body would carry the ship away from the spot in
            // the next physics step.
            ship->transform()->SetPosition(at);
            if (engine::Rigidbody* body = ship->CachedRigidbody())
                body->SetVelocity(engine::Vector3::zero());
        });
    }
};

TEST_F(BonusAcrossClientsTest, TheShipThatSailsThroughAMapBonusIsPaidAndThePickUpGoesEverywhere) {
    // Both ships come in whole; the battle has worn them down before the bonus.
    for (std::size_t i : {0u, 1u})
        clients.As(i, [&] {
            VehicleController* own = Vehicle(i, static_cast<int>(i) + 1);
            own->SetArmor(700);
            own->SetArmor();
        });
    PlaceHealth();
    EXPECT_EQ(clients.As(1, [&] { return BonusPoints::Instance()->Occupied(); }), (std::vector<int>{1}))
        << "every client marks the point taken";
    // Each client builds its own object from the same event, and the names must still agree.
    EXPECT_EQ(Bonus(1)->gameObject()->name(), Bonus(0)->gameObject()->name());

    // The ship is put back on the point each frame, so that neither drift nor a streamed position
    // moves it off before the touch is noticed. The loop gives up after 120 frames, and the check
    // after it then tells of the failure.
    for (int frame = 0; frame < 120 && BonusCount(1) > 0; ++frame) {
        Place(1, Vehicle(1, 2), engine::Vector3(POINT_X, 0, 0));
        ASSERT_TRUE(clients.Tick());
    }
    ASSERT_TRUE(clients.TickUntil([&] { return BonusCount(0) == 0 && BonusCount(1) == 0; })) << log.Text();
    // From 700 the health pick-up brings the ship to 900. The taker's own client is checked first,
    // then the copy on the master.
    EXPECT_TRUE(clients.TickUntil([&] {
        return clients.As(1, [&] { return Vehicle(1, 2)->Armor() == 900; });
    })) << log.Text();
    EXPECT_TRUE(clients.TickUntil([&] {
        return clients.As(0, [&] { return Vehicle(0, 2)->Armor() == 900; });
    })) << "the taker's healed hit points reach the other client";
    EXPECT_TRUE(log.Contains("took the bonus Health"));
    EXPECT_TRUE(clients.As(0, [&] { return BonusPoints::Instance()->Occupied().empty(); }));
    EXPECT_EQ(clients.As(0, [&] { return Vehicle(0, 1)->Armor(); }), 700) << "nobody else is paid";
}

TEST_F(BonusAcrossClientsTest, AClaimCountsOnlyFromTheClientThatRunsTheTakerAndWithTheTakerAtThePickUp) {
    PlaceHealth();
    const int viewId = Bonus(0)->Id();
    clients.As(1, [&] {
        // Client 1 is actor 2 and runs player 2. This claim names player 1, whose ship it does not
        // run, so it is refused for its sender.
        EventInfo_II claim(viewId, 1);
        Dispatcher::Send<EventId::TryingTakeItem>(claim, Dispatcher::EventTargetType::ToOthers);
        // Here the sender does run the ship, but the ship is still at its start, far from the
        // point, so it is refused for the distance.
        EventInfo_II farClaim(viewId, 2);
        Dispatcher::Send<EventId::TryingTakeItem>(farClaim, Dispatcher::EventTargetType::ToOthers);
    });
    // Waits for the refusal of the second claim; the first was sent before it, so its warning is
    // expected in the log by then.
    ASSERT_TRUE(clients.TickUntil([&] { return log.Contains("m away from it"); })) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "for vehicle 1 from actor 2, who does not run it"));
    EXPECT_EQ(BonusCount(0), 1u);
    EXPECT_FALSE(Bonus(0)->IsTaken());
}

TEST_F(BonusAcrossClientsTest, TheMasterPlacesMapBonusesOnlyOnFreePointsAndCountsThosePlaced) {
    // Five are asked for and two points are free: the third draw finds no point, which ends the
    // filling and logs the error checked below.
    clients.As(0, [&] { BonusDispatcher::Instance()->GenerateMapBonuses(5); });
    ASSERT_TRUE(clients.TickUntil([&] { return BonusCount(0) == 2 && BonusCount(1) == 2; })) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "All points is occupied!"));
    const auto count = [&](std::size_t i) {
        return clients.As(i, [&] {
            const Value* bc = Room(i).CurrentRoom()->CustomProperties().Find("bc");
            // -1 tells a missing property from a count of zero.
            return bc ? bc->AsInt() : -1;
        });
    };
    // Read on client 1, so the count must have travelled through the room and not just been set on
    // the master.
    EXPECT_EQ(count(1), 2);
    clients.As(1, [&] { BonusDispatcher::Instance()->GenerateMapBonuses(1); });
    // That nothing happens cannot be waited for, so a few ticks give a wrongly placed bonus the
    // time to turn up.
    clients.Tick(5);
    EXPECT_EQ(BonusCount(1), 2u) << "only the master places bonuses";
}

}  // namespace
