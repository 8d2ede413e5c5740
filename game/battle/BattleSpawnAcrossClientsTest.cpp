/*
 * Runs two battle clients in lockstep against one in-process room server and checks that spawns,
 * bus events, player properties and movement sent by one client take effect, or are refused, on
 * the other. Client 0 makes the room and client 1 joins it, so client i plays as actor and player
 * i + 1. Work on a client goes through clients.As, which makes that client current, and the tests
 * tick the clients until a remote effect shows before they check it. One log capture holds the
 * lines of both clients, so a test can wait for a refusal that changes nothing else.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::rooms::StringTable;

// Two players' clients on one in-process room server, each in its battle scene: the room's creator (the
// master) and a player who joins it later.
class BattleSpawnAcrossClientsTest : public battle::testing::BattleSceneClients {
protected:
    // Called by StartClients for each client while that client is current, ahead of its bundles
    // and its battle controller.
    void PrepareClient(std::size_t) override {
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    }
    // A fatal assertion leaves only the function it stands in; the wrapper makes a failed start
    // end SetUp as well.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartClients(2)); }

    // The player's own first spawn: a view id of its own, sent to every member and kept for later ones.
    int SpawnOwn(std::size_t i, const std::string& name) {
        // The id and the call must both come from client i: the view id is allocated from that
        // client's own views and the RPC goes out as that client's actor.
        return clients.As(i, [&] {
            const int viewId = devices[i].room->views->AllocateViewId();
            VehicleSpawnCall call = battle::testing::SpawnCall(viewId, name);
            EXPECT_TRUE(devices[i].controller->PhotonView()->RPC(
                VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
            return viewId;
        });
    }


    // Both players are profile 7 of the issuers named, publish their accounts and spawn, under one name.
    void MeetAsProfileSeven(const char* issuerA, const char* issuerB) {
        // The room must exist before client 1 joins it by name.
        CreateRoom();
        clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
        for (std::size_t i : {0u, 1u})
            clients.As(i, [&] {
                ProfileInfo::profileId = 7;
                ProfileInfo::SetProfileIssuer(i == 0 ? issuerA : issuerB);
                // The account goes out before the spawn call. The tests then expect it on the
                // vehicle's data, on the other client's copy too.
                Room(i).SetLocalPlayerProperties(StringTable{
                    {std::string(Halvo::Constants::PhotonPropertyKey::ACCOUNT), ProfileInfo::Account()}});
                VehicleSpawnCall call =
                    battle::testing::SpawnCall(devices[i].room->views->AllocateViewId(), "Captain");
                // The record SpawnCall makes does not set a profile id, so it is set here to agree
                // with ProfileInfo.
                call.vehicleData->profileId = 7;
                EXPECT_TRUE(devices[i].controller->PhotonView()->RPC(
                    VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs()));
            });
        // Waits only for each client's own ship. Whether the other player's copy stays depends on
        // the issuers, and that is for the calling test to check.
        ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(0, 1) && Vehicle(1, 2); })) << log.Text();
        // Past the spawn's settling and a leave's wait for the master's answer.
        clients.Tick(6 * 60);
    }

    // `from` is a client index counted from 0 and `actor` a room actor counted from 1, so
    // SendTo(1, ..., 1) goes from the second client to the first. The payload is this function's
    // own copy; the pointer given to Send is good only until SendTo returns.
    template <class Payload>
    void SendTo(std::size_t from, EventId id, Payload payload, int actor) {
        clients.As(from,
                   [&] { Dispatcher::Send(id, &payload, Dispatcher::EventTargetType::ToSpecific, actor); });
    }
};

TEST_F(BattleSpawnAcrossClientsTest, EveryClientSpawnsEveryVehicleItSeesAlsoAfterJoiningLate) {
    // An ASSERT inside the lambda leaves only the lambda; the wait for InRoom that follows is what
    // stops the test when the room is not made.
    clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
    const int annView = SpawnOwn(0, "Ann");
    // The first id of actor 1; actor 2 gets 2001 below. The vehicle's object is named after this
    // id, while the registry is keyed by the player number.
    ASSERT_EQ(annView, 1001);
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(0, 1) != nullptr; })) << log.Text();
    // A vehicle is in the registry before its spawn has finished, so being found and being
    // initialized are two separate waits.
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(0, 1)->IsInitialized(); }));
    EXPECT_EQ(clients.As(0, [] { return BattleController::MyPlayerId(); }), 1);

    clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
    // Client 1 has spawned nothing yet and Ann's call was made before it joined, so this vehicle
    // can only come from the call the server kept.
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(1, 1) != nullptr; }))
        << "the buffered call reaches the joiner";
    EXPECT_EQ(Vehicle(1, 1)->gameObject()->name(), "Vehicle_1001");
    EXPECT_FALSE(clients.As(1, [&] { return Vehicle(1, 1)->IsMine(); }));
    EXPECT_EQ(clients.As(1, [] { return BattleController::MyVehicle(); }), nullptr)
        << "another's is not main";

    const int bobView = SpawnOwn(1, "Bob");
    ASSERT_EQ(bobView, 2001);
    // Bob's ship is awaited on both clients: on client 0 it arrives as a live call, on client 1 it
    // is the player's own.
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(0, 2) != nullptr && Vehicle(1, 2) != nullptr; }));
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(1, 2)->IsInitialized(); }));
    EXPECT_EQ(Vehicle(0, 2)->gameObject()->name(), "Vehicle_2001");
    EXPECT_EQ(clients.As(1, [] { return BattleController::MyPlayerId(); }), 2);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.Text();
    // The capture is shared, so the count runs over both clients: 2 clients times 2 vehicles is 4.
    // A buffered call handled twice would make it 5.
    int spawned = 0;
    for (const auto& line : log.Lines())
        spawned += line.message.starts_with("[BattleController] Spawned Vehicle_") ? 1 : 0;
    EXPECT_EQ(spawned, 4) << "each of the two clients spawned each of the two vehicles once";
}

TEST_F(BattleSpawnAcrossClientsTest, TakesABonusFromTheMasterButNotAnotherPlayersClaimOnTheMastersVehicle) {
    clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
    clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
    SpawnOwn(0, "Ann");
    SpawnOwn(1, "Bob");
    ASSERT_TRUE(
        clients.TickUntil([&] { return Vehicle(0, 2) && Vehicle(1, 1) && Vehicle(0, 1) && Vehicle(1, 2); }));
    // Both enter whole; the battle has worn them down to 700 before the bonus.
    ASSERT_TRUE(
        clients.TickUntil([&] { return Vehicle(0, 1)->IsInitialized() && Vehicle(1, 2)->IsInitialized(); }));
    for (std::size_t i : {0u, 1u})
        clients.As(i, [&] {
            // The owner's own ship: player 1 on client 0, player 2 on client 1.
            VehicleController* own = Vehicle(i, static_cast<int>(i) + 1);
            own->SetArmor(700);
            own->SetArmor();
        });
    // Each client must see the other's ship at 700 before the bonus is sent, so that a later 900
    // can come only from the bonus and not from the armor the ship entered with.
    ASSERT_TRUE(clients.TickUntil([&] {
        return clients.As(1, [&] { return Vehicle(1, 1)->Armor() == 700; }) &&
               clients.As(0, [&] { return Vehicle(0, 2)->Armor() == 700; });
    }));

    const auto health = static_cast<std::int32_t>(BonusItem::BonusType::Health);
    // The third number is the vehicle that takes the bonus, here player 2. The sender is client 0,
    // the master, so client 1 accepts it and its armor goes from 700 to 900.
    SendTo(0, EventId::ItemTaken, EventInfo_IIII(health, 1, 2, 0), 2);
    ASSERT_TRUE(clients.TickUntil([&] {
        return clients.As(1, [&] { return Vehicle(1, 2)->Armor() == 900; });
    })) << "the master's arbitration reaches the taker";

    // The same bonus, now claimed for vehicle 1 and sent by actor 2, who is neither the master nor
    // that vehicle's owner.
    SendTo(1, EventId::ItemTaken, EventInfo_IIII(health, 1, 1, 0), 1);
    auto effect = std::make_shared<VehicleEffect>(7, VehicleEffect::ParameterType::Speed,
                                                  VehicleEffect::ModifierType::Sum, 2, 5, 0,
                                                  BonusItem::BonusType::Boost, IECellIcons::IEIcon::Boost, 0);
    SendTo(1, EventId::TankEffectApply, EventInfo_IE(1, effect), 1);
    // The effect was sent after the bonus, so its warning is the one to wait for; the bonus's
    // warning is then expected to be in the log already.
    ASSERT_TRUE(
        clients.TickUntil([&] { return log.Contains("Dropped an effect on vehicle 1 from actor 2"); }));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Dropped a bonus for vehicle 1 from actor 2"));
    // The accepted bonus above raised 700 to 900, so a value still at 700 shows that this one was
    // not applied.
    EXPECT_EQ(clients.As(0, [&] { return Vehicle(0, 1)->Armor(); }), 700);
    EXPECT_TRUE(clients.As(0, [&] { return Vehicle(0, 1)->Effects().empty(); }));
}

TEST_F(BattleSpawnAcrossClientsTest, AppliesTheOwnersPropertiesToItsVehicleOnEveryClient) {
    clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
    clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
    SpawnOwn(0, "Ann");
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(0, 1) && Vehicle(1, 1); }));
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(0, 1)->IsInitialized(); }));

    clients.As(0, [&] {
        // The name holds the separator itself: "Ann, Jr, True" must be read as the name "Ann, Jr"
        // and the flag true, so the split belongs at the last comma and not the first.
        Room(0).SetLocalPlayerProperties(
            StringTable{{"hl", std::int32_t{450}}, {"st", std::string("Ann, Jr, True")}});
    });
    // Waits for the armor on the remote copy only. Both properties go out in one table, so the
    // name and flag are checked without a wait of their own.
    ASSERT_TRUE(
        clients.TickUntil([&] { return clients.As(1, [&] { return Vehicle(1, 1)->Armor() == 450; }); }));
    for (std::size_t i : {0u, 1u}) {
        VehicleController* ann = Vehicle(i, 1);
        EXPECT_EQ(ann->data->playerName, "Ann, Jr") << i;
        EXPECT_TRUE(ann->data->hideMyFlag) << i;
    }

    // Client 0 is actor 1 and the master, so client 1 should afterwards remember 1 as the last
    // master.
    clients.As(0, [] { BattleController::ExitToHangar(true); });
    ASSERT_TRUE(clients.TickUntil([&] {
        return clients.As(1,
                          [] { return Disconnect::BattleConnectManager::Instance()->LastMasterId() == 1; });
    })) << "the master that left normally is remembered";
}

TEST_F(BattleSpawnAcrossClientsTest, RefusesASpawnOfAVehicleOfAnotherPlayer) {
    clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
    clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
    clients.As(1, [&] {
        // View 1001 belongs to actor 1, but actor 2 makes the call. Ann has not spawned, so any
        // vehicle of player 1 found later would come from this call.
        VehicleSpawnCall forged = battle::testing::SpawnCall(1001, "Ann?");
        devices[1].controller->PhotonView()->RPC(VehicleSpawnCall::METHOD,
                                                 engine::rooms::RpcTarget::AllBuffered, forged.ToArgs());
    });
    ASSERT_TRUE(
        clients.TickUntil([&] { return log.Contains("Dropped VehicleSpawn of view 1001 from actor 2"); }));
    // The call goes to both clients, and the log line may come from whichever drops it first; the
    // extra frames let the other handle it before both registries are checked.
    clients.Tick(5);
    EXPECT_EQ(Vehicle(0, 1), nullptr);
    EXPECT_EQ(Vehicle(1, 1), nullptr);
}

// Game servers number their players alike: profile 7 of two servers are two players, and both play on; the
// same account twice is sent away by the client that sees the other. Both share one name, which tells no one
// apart.
TEST_F(BattleSpawnAcrossClientsTest, OneProfileIdOfTwoServersIsTwoPlayers) {
    ASSERT_NO_FATAL_FAILURE(MeetAsProfileSeven("north", "south"));
    for (std::size_t i : {0u, 1u}) {
        EXPECT_TRUE(clients.As(i, [&] { return Room(i).InRoom(); })) << i;
        for (int player : {1, 2}) {
            ASSERT_NE(Vehicle(i, player), nullptr) << i << " " << player;
            EXPECT_TRUE(Vehicle(i, player)->IsInitialized()) << i << " " << player;
        }
    }
    // An account is the profile id and the issuer joined by "@", so the two players differ
    // although id and name are equal. Each client is asked about the other player's copy, and
    // client 0 also about its own ship's statistics.
    EXPECT_EQ(Vehicle(0, 2)->data->account, "7@south");
    EXPECT_EQ(Vehicle(1, 1)->data->account, "7@north");
    EXPECT_EQ(Vehicle(0, 1)->statistics->account, "7@north");
}

TEST_F(BattleSpawnAcrossClientsTest, OneAccountInTheRoomTwiceIsSentAway) {
    ASSERT_NO_FATAL_FAILURE(MeetAsProfileSeven("north", "north"));
    for (std::size_t i : {0u, 1u}) {
        // Each client sees the other's account as its own, so both end up outside the room, not
        // just the later one.
        EXPECT_FALSE(clients.As(i, [&] { return Room(i).InRoom(); })) << i;
        // The other player's ship: 2 - 0 is player 2 on client 0, and 2 - 1 is player 1 on client
        // 1.
        EXPECT_EQ(Vehicle(i, 2 - static_cast<int>(i)), nullptr) << i;
    }
}

TEST_F(BattleSpawnAcrossClientsTest, AnothersShipFollowsItsOwnersStreamBehindAndStopsWhereTheOwnerStopped) {
    clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
    clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
    ASSERT_TRUE(clients.TickUntil([&] { return Room(1).InRoom(); }));
    SpawnOwn(0, "Ann");
    ASSERT_TRUE(clients.TickUntil([&] { return Vehicle(0, 1) && Vehicle(1, 1); }));
    // Weak handles: a ship that leaves the battle reads as null here rather than dangling.
    const engine::Ref<VehicleController> owner = Vehicle(0, 1);
    const engine::Ref<VehicleController> clone = Vehicle(1, 1);
    EXPECT_FALSE(clients.As(1, [&] { return clone->IsAvailable(); }))
        << "a clone waits for its owner's state";
    ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return clone->IsAvailable(); }); }))
        << "the owner's stream brings the clone into play";

    // The owner sails east half a metre a frame; its tilt is its own and never travels. The ship is moved
    // by hand, so its body is stopped too: left alone, the body's fall and turn would carry it off the mark.
    const auto place = [&](float x) {
        // Runs on the owner's client, so the clone moves only by what the owner's stream brings
        // it.
        clients.As(0, [&] {
            owner->transform()->SetPositionAndRotation(engine::Vector3(x, 0, 20),
                                                       engine::Quaternion::Euler(8, 30, 5));
            if (engine::Rigidbody* body = owner->CachedRigidbody()) {
                body->SetVelocity(engine::Vector3::zero());
                body->SetAngularVelocity(engine::Vector3::zero());
            }
        });
    };
    const float start = clients.As(0, [&] { return owner->transform()->position().x; });
    float x = start;
    // 90 frames of 0.5 move the owner 45 along x. It is placed before each tick, so the clone is
    // compared with the position the owner held during that frame.
    for (int frame = 0; frame < 90; ++frame) {
        x += 0.5F;
        ASSERT_TRUE(owner && clone) << "both ships stay in the battle";
        place(x);
        ASSERT_TRUE(clients.Tick());
        const float shown = clients.As(1, [&] { return clone->transform()->position().x; });
        ASSERT_LE(shown, x + 1e-3F) << "a clone is never ahead of its owner";
    }
    const auto shown = [&] { return clients.As(1, [&] { return clone->transform()->position().x; }); };
    EXPECT_LT(shown(), x) << "the clone shows the owner some time ago";
    ASSERT_TRUE(clients.TickUntil(
        [&] {
            // A lost ship ends the wait at once instead of being dereferenced; the assertion after
            // the loop then reports it.
            if (!owner || !clone)
                return true;
            // Placed again every frame, so the owner really stands still while the clone catches
            // up.
            place(x);
            return std::abs(shown() - x) < 1e-3F;
        },
        20000))
        << "once the owner stops, the clone comes to rest at its last state";
    ASSERT_TRUE(owner && clone) << "both ships stay in the battle while the clone comes to rest";
    const engine::Vector3 euler = clients.As(1, [&] { return clone->transform()->eulerAngles(); });
    // Folds an angle into -180 to 180, so a tilt read as 359.995 counts as -0.005 and passes as
    // near zero.
    const auto signedAngle = [](float degrees) { return std::remainder(degrees, 360.0F); };
    // The owner stands at Euler(8, 30, 5): the 30 must arrive, while the 8 and the 5 must read as
    // 0 on the clone.
    EXPECT_NEAR(signedAngle(euler.y), 30, 0.01F);
    EXPECT_NEAR(signedAngle(euler.x), 0, 0.01F) << "only the heading travels";
    EXPECT_NEAR(signedAngle(euler.z), 0, 0.01F);
}

}  // namespace
