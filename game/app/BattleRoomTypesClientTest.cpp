/*
 * Sends a player's spawn record and a pair of team countries from one client to another in a
 * single room event, and checks that the receiver can rebuild both from the plain arrays and
 * custom values it gets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/rooms/RoomClient.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/matchmaking/RoomCountryInfo.h"

namespace {

using engine::rooms::Array;
using engine::rooms::Value;
using engine::testing::LogCapture;
using Matchmaking::RoomCountryInfo;

// The event code both sides agree on; the receiver drops events with other codes, so the room's
// own traffic does not reach the list.
constexpr std::uint8_t spawnCode = 2;

TEST(BattleRoomTypesClientTest, ClientsExchangeBattleRecordsAndTeamCountriesThroughTheRoom) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    auto& lockstep = clients.Clients();
    const std::size_t first = clients.Add();
    const std::size_t second = clients.Add();
    std::vector<Value> received;
    for (std::size_t client : {first, second})
        lockstep.As(client, [&] { ASSERT_TRUE(clients.Room(client).JoinOrCreateRoom("battle")); });
    // The listener has to be in place before the event is raised.
    lockstep.As(second, [&] {
        clients.Room(second).OnEvent().Add([&](const engine::rooms::EventData& event) {
            if (event.Code == spawnCode)
                received.push_back(event.Content);
        });
    });
    ASSERT_TRUE(lockstep.Tick(3));

    auto record = std::make_shared<TankData>();
    record->playerName = "Ann";
    record->country = "de";
    record->maxArmor = 800;
    lockstep.As(first, [&] {
        // The layout is fixed by position: the player's record as an array at 0, the two countries
        // at 1. The reading code below takes them apart by the same places.
        const Array content{Value(InstantiationDataPlayer::Create(record, 5, 31)->GetObjectArray()),
                            Array{Value::Custom(RoomCountryInfo::TYPE_CODE, RoomCountryInfo("**", 1)),
                                  Value::Custom(RoomCountryInfo::TYPE_CODE, RoomCountryInfo())}};
        ASSERT_TRUE(clients.Room(first).RaiseEvent(spawnCode, Value(content)));
    });
    ASSERT_TRUE(lockstep.Tick(3));

    ASSERT_EQ(received.size(), 1u) << log.Text();
    const Array& content = *received[0].Get<Array>();
    ASSERT_EQ(content.size(), 2u);
    auto player = InstantiationDataBase::Parse<InstantiationDataPlayer>(*content[0].Get<Array>());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->VehicleData()->playerName, "Ann");
    // The armor sent as maxArmor is read back as the record's initial maximum.
    EXPECT_EQ(player->VehicleData()->initMaxArmor, 800);
    EXPECT_EQ(player->VehicleId(), 31);
    const Array& countries = *content[1].Get<Array>();
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(*countries[0].GetCustom<RoomCountryInfo>(), RoomCountryInfo("**", 1));
    // A country built without arguments arrives as the shared one.
    EXPECT_TRUE(countries[1].GetCustom<RoomCountryInfo>()->IsShared());
}

}  // namespace
