/*
 * Runs two clients in one room and follows a quick chat command from one to the other's feed.
 * SetUp brings both into the same battle: the first creates the room, then the second joins, and
 * the tests start once the first also sees the second's ship. Static accessors such as MyVehicle
 * answer for the client that is current, so the helpers read them inside As. Since messages take
 * frames to arrive, results are awaited with TickUntil and a frame limit.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/rooms/Value.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/BattleChatPanelItemData.h"
#include "game/hud/panels/BattleChatCommands.h"
#include "game/hud/panels/BattleChatPanel.h"

namespace {

using deepreign::testing::CreatingMatchMaker;
using deepreign::testing::JoiningMatchMaker;

// Both are upper limits in frames: a wait that runs past its limit fails the test and prints the
// log.
constexpr int kRoadFrames = 600;
constexpr int kSpawnFrames = 1800;

// Two whole clients in one room of the in-process room server, each with its ship.
class QuickChatClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        first = clients.Add();
        second = clients.Add();
        ASSERT_TRUE(lockstep().TickUntil(
            [&] { return clients.Root(first).RoadCompleted() && clients.Root(second).RoadCompleted(); },
            kRoadFrames))
            << log.Text();
        // The first client must be in its battle before the second starts, since a joining
        // matchmaker needs a room that exists.
        lockstep().As(first, [&] { deepreign::testing::EnterBattle(MapId::scnb_dr_map_01, creating); });
        ASSERT_TRUE(lockstep().TickUntil([&] { return MyId(first) != 0; }, kSpawnFrames)) << log.Text();
        lockstep().As(second, [&] { deepreign::testing::EnterBattle(MapId::scnb_dr_map_01, joining); });
        // Having its own ship on the second client is not enough; the first must also hold that
        // ship in its registry before commands pass between them.
        ASSERT_TRUE(lockstep().TickUntil([&] { return MyId(second) != 0 && Sees(first, MyId(second)); },
                                         kSpawnFrames))
            << log.Text();
    }
    engine::testing::Lockstep& lockstep() { return clients.Clients(); }
    // Gives 0 while the client has no vehicle or the vehicle has no data, which is why SetUp waits
    // for a value other than 0.
    int MyId(std::size_t client) {
        return lockstep().As(client, [] {
            const VehicleController* mine = BattleController::MyVehicle();
            return mine && mine->data ? mine->data->playerId : 0;
        });
    }
    bool Sees(std::size_t client, int playerId) {
        return lockstep().As(client, [&] {
            const auto* vehicles = BattleController::AllVehicles();
            return vehicles && vehicles->contains(playerId);
        });
    }
    // The sender and command of the feed's newest line on a client, or none.
    std::string NewestLine(std::size_t client) {
        // The front item is the newest. Player 7 sending command 2 reads as "7:2", and the empty
        // string for no feed or no lines can't match such a text.
        return lockstep().As(client, [] {
            const BattleChatPanel* feed = BattleChatPanel::Instance();
            if (!feed || feed->ItemsData().empty())
                return std::string();
            const BattleChatPanelItemData& newest = *feed->ItemsData().front();
            return std::to_string(newest.PlayerId()) + ":" +
                   std::to_string(static_cast<int>(newest.MessageId()));
        });
    }

    // Declared before the clients, so it is built first and destroyed last, and covers their whole
    // life.
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    CreatingMatchMaker creating;
    JoiningMatchMaker joining;
    std::size_t first = 0;
    std::size_t second = 0;
};

TEST_F(QuickChatClientTest, ACommandReachesTheOtherPlayersFeedUnderItsSenderAndAForgedSenderIsUnmasked) {
    const int a = MyId(first);
    const int b = MyId(second);
    lockstep().As(second, [&] {
        BattleChatCommands* panel = BattleChatCommands::Instance();
        ASSERT_NE(panel, nullptr);
        BattleChatCommandItem item;
        item.id = static_cast<int>(BattleChatCommands::CommandId::HelpMe);
        panel->SendChatMessage(b, item);
    });
    // HelpMe has the number 2, so this is the line both feeds should show.
    const std::string helpFromB = std::to_string(b) + ":2";
    ASSERT_TRUE(lockstep().TickUntil([&] { return NewestLine(first) == helpFromB; }, 120)) << log.Text();
    EXPECT_EQ(NewestLine(second), helpFromB) << "the sender's own copy";

    // The second client sends the first a command that names the first as its sender.
    lockstep().As(second, [&] {
        // Builds the event by hand, past the panel, with `a` as the sender and 4 as the command.
        // If a is 1 and b is 2, the event carries 1 and 4, yet the first client's feed must show
        // "2:4".
        EventInfo_U forged(engine::rooms::Array{engine::rooms::Value(a), engine::rooms::Value(4)});
        Dispatcher::Send<EventId::BattleChatCommand>(forged, Dispatcher::EventTargetType::ToSpecific, a);
    });
    const std::string negativeFromB = std::to_string(b) + ":4";
    ASSERT_TRUE(lockstep().TickUntil([&] { return NewestLine(first) == negativeFromB; }, 120)) << log.Text();
    // The replaced sender must also be reported in the log, not just corrected in the feed.
    EXPECT_NE(log.Text().find("names another sender; it is shown under its own"), std::string::npos);
}

}  // namespace
