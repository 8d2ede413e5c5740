#include "game/battle/RoomPlatoonPlayersCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/rooms/RoomServer.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleTestSupport.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::rooms::StringTable;
using engine::rooms::Value;

constexpr int PLATOON = 8;

// Players' clients in one room of an in-process room server, each with its own platoons and a counter; the
// first makes the room, as the platoon's matchmaker does, and is its master.
class RoomPlatoonPlayersCounterTest : public ::testing::Test {
protected:
    struct Client {
        std::unique_ptr<battle::testing::RoomDevice> device;
        engine::di::Container container;
        HV::Platoons::RoomPlatoonPlayersCounter* counter = nullptr;
        HV::Platoons::PlatoonsController* controller = nullptr;
    };

    void TearDown() override {
        for (std::size_t i = players.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                players[i]->device.reset();
            });
    }
    // A client whose profile counts it in the platoons given; it joins the room, and its "pl" property
    // follows as the battle entry writes it.
    std::size_t Join(const char* name, std::vector<int> platoons, bool platoonRoom = true) {
        const std::size_t i = clients.Add();
        players.push_back(std::make_unique<Client>());
        Client& c = *players.back();
        clients.As(i, [&] {
            engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
            c.device = std::make_unique<battle::testing::RoomDevice>(server);
            c.device->client.SetNickName(name);
            auto* controller =
                engine::GameObject::Create("PlatoonsController")->AddComponent<HV::Platoons::PlatoonsController>();
            core::JsonNode list = core::JsonNode::array();
            for (int id : platoons)
                list.push_back({{"id", id}, {"mapName", "scnb_dr_map_02"}, {"player", {{"id", 1}}}});
            ProfileInfo::myPlatoonsObjectList = list;
            Dispatcher::Send<EventId::ProfileInfoLoadedFromServer>();
            c.container.BindInstance(controller);
            c.controller = controller;
            c.counter = engine::GameObject::Create("Counter")->AddComponent<HV::Platoons::RoomPlatoonPlayersCounter>();
            c.container.Inject(*c.counter);
            engine::rooms::RoomOptions options;
            if (platoonRoom) {
                options.CustomRoomProperties.Set("pl", Value(std::int32_t{PLATOON}));
                options.CustomRoomProperties.Set("plc", Value(std::int32_t{0}));
            }
            c.device->client.JoinOrCreateRoom("battle", options);
        });
        Settle();
        clients.As(i, [&] {
            if (const std::optional<std::string> ids = c.controller->MyPlatoonIds()) {
                StringTable change;
                change.Set("pl", Value(*ids));
                c.device->client.SetLocalPlayerProperties(change);
            }
        });
        Settle();
        return i;
    }
    void Leave(std::size_t i) {
        clients.As(i, [&] { players[i]->device->client.LeaveRoom(); });
        Settle();
    }
    void Settle() {
        for (int round = 0; round < 4; ++round)
            for (std::size_t i = 0; i < players.size(); ++i)
                clients.As(i, [&] {
                    if (players[i]->device)
                        players[i]->device->client.Service();
                });
    }
    // "plc" as client i sees it; -100 when the room has none.
    int Count(std::size_t i) {
        return clients.As(i, [&] {
            const engine::rooms::Room* room = players[i]->device->client.CurrentRoom();
            const Value* count = room ? room->CustomProperties().Find("plc") : nullptr;
            return count && count->IsInt() ? count->AsInt() : -100;
        });
    }
    void Forge(std::size_t master, int actor, bool arrival) {
        clients.As(master, [&] {
            battle::testing::FromActor(actor, EventId::ChangeRoomPlatoonCount, std::make_shared<EventInfo_B>(arrival));
        });
        Settle();
    }
    int Actor(std::size_t i) {
        return clients.As(i, [&] { return players[i]->device->client.LocalPlayer().ActorNumber(); });
    }

    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients;
    std::vector<std::unique_ptr<Client>> players;
};

// Members count once on arrival, whenever their platoons reach the master; a non-member, a repeated or a
// forged arrival and another client's departure count nothing; a member's departure lowers the count.
TEST_F(RoomPlatoonPlayersCounterTest, MembersCountOnceAndLeaveTheCountWhenTheyGo) {
    const std::size_t ann = Join("Ann", {PLATOON});
    EXPECT_EQ(Count(ann), 1) << log.Text();
    const std::size_t bob = Join("Bob", {3, PLATOON});
    EXPECT_EQ(Count(ann), 2);
    EXPECT_EQ(Count(bob), 2) << "the room carries the master's count";
    const std::size_t cid = Join("Cid", {3});
    EXPECT_EQ(Count(ann), 2) << "no member";
    Forge(ann, Actor(cid), true);
    Forge(ann, Actor(bob), true);
    EXPECT_EQ(Count(ann), 2) << "a non-member's and a repeated arrival";
    Forge(ann, Actor(bob), false);
    EXPECT_EQ(Count(ann), 2) << "departures are the master's own";
    Leave(cid);
    EXPECT_EQ(Count(ann), 2);
    Leave(bob);
    EXPECT_EQ(Count(ann), 1);
}

// A new master recounts the members in the room, itself included, once it has seen its own joining.
TEST_F(RoomPlatoonPlayersCounterTest, ANewMasterRecountsItsFlockOnlyAfterItsJoining) {
    const std::size_t ann = Join("Ann", {PLATOON});
    const std::size_t bob = Join("Bob", {PLATOON});
    const std::size_t cid = Join("Cid", {});
    clients.As(ann, [&] {
        StringTable wrong;
        wrong.Set("plc", Value(std::int32_t{7}));
        players[ann]->device->client.SetRoomProperties(wrong);
    });
    Settle();
    Leave(ann);
    const std::size_t master = clients.As(bob, [&] { return players[bob]->device->client.LocalPlayer().IsMasterClient(); })
                                   ? bob
                                   : cid;
    clients.As(master, [&] {
        EventInfo_B handedOver(false);
        Dispatcher::Send<EventId::NowImMaster>(handedOver);
    });
    Settle();
    EXPECT_EQ(Count(bob), 1) << "Bob is the one member left";
}

// Outside a platoon's room nothing is ever written.
TEST_F(RoomPlatoonPlayersCounterTest, ARoomOfNoPlatoonGetsNoCount) {
    const std::size_t ann = Join("Ann", {PLATOON}, false);
    Join("Bob", {PLATOON}, false);
    clients.As(ann, [&] {
        EventInfo_B master(true);
        Dispatcher::Send<EventId::NowImMaster>(master);
    });
    Settle();
    EXPECT_EQ(Count(ann), -100);
}

}  // namespace
