#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/MapId.h"

namespace {

using deepreign::testing::CreatingMatchMaker;
using deepreign::testing::JoiningMatchMaker;

constexpr int kRoadFrames = 600;
constexpr int kSpawnFrames = 1800;
// Past a bot clone's spawn, which reads the room after its settling wait of 2 s.
constexpr int kCloneFrames = 600;

constexpr std::int32_t kKills = 40;
constexpr std::int32_t kDeaths = 20;
constexpr std::int32_t kScore = 5000;

struct Totals {
    std::int32_t score = 0;
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    bool operator==(const Totals&) const = default;
};

// The statistics rows of the bots a client sees, by bot id.
std::map<int, Totals> BotRows() {
    std::map<int, Totals> rows;
    const auto* vehicles = BattleController::AllVehicles();
    if (vehicles == nullptr)
        return rows;
    for (const auto& [id, ref] : *vehicles) {
        const VehicleController* vehicle = ref.get();
        const PlayerStat* row = vehicle ? vehicle->Statistics() : nullptr;
        if (vehicle != nullptr && vehicle->IsBot() && row != nullptr)
            rows[id] = {row->score, row->kills, row->deaths};
    }
    return rows;
}

// The master's bots whose spawn has put their starting statistics into the room: a count made earlier
// would be reset to zero by it.
std::vector<VehicleController*> StartedBots() {
    std::vector<VehicleController*> bots;
    const engine::rooms::Room* room = Dispatcher::RoomClient()->CurrentRoom();
    const auto* vehicles = BattleController::AllVehicles();
    if (room == nullptr || vehicles == nullptr)
        return bots;
    for (const auto& [id, ref] : *vehicles)
        if (VehicleController* vehicle = ref.get();
            vehicle != nullptr && vehicle->IsBot() && room->CustomProperties().Find(vehicle->KeyForScore()))
            bots.push_back(vehicle);
    return bots;
}

// The master fills its room with bots and counts for them while a second player is in the battle; a third
// player comes later and reads the bots' totals from the room, as the second had them from the changes.
TEST(BotStatisticsClientTest, APlayerWhoJoinsLateReadsTheBotsTotalsFromTheRoom) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    auto& lockstep = clients.Clients();
    const std::size_t master = clients.Add();
    const std::size_t early = clients.Add();
    const std::size_t late = clients.Add();
    ASSERT_TRUE(lockstep.TickUntil(
        [&] {
            return clients.Root(master).RoadCompleted() && clients.Root(early).RoadCompleted() &&
                   clients.Root(late).RoadCompleted();
        },
        kRoadFrames))
        << log.Text();
    CreatingMatchMaker creating;
    JoiningMatchMaker joining[2];
    const auto enter = [&](std::size_t client, Matchmaking::IMatchMaker& matchMaker) {
        lockstep.As(client, [&] { deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker); });
        return lockstep.TickUntil(
            [&] { return lockstep.As(client, [] { return BattleController::MyVehicle() != nullptr; }); },
            kSpawnFrames);
    };
    ASSERT_TRUE(enter(master, creating)) << log.Text();
    ASSERT_TRUE(lockstep.TickUntil([&] { return !lockstep.As(master, StartedBots).empty(); }, kSpawnFrames))
        << log.Text();
    ASSERT_TRUE(enter(early, joining[0])) << log.Text();

    std::vector<int> countedFor;
    lockstep.As(master, [&] {
        for (VehicleController* bot : StartedBots()) {
            countedFor.push_back(bot->data->playerId);
            ScoreCounter::KillInto(*bot, kKills);
            ScoreCounter::DeathInto(*bot, kDeaths);
            ScoreCounter::ScoreInto(*bot, kScore);
        }
    });
    ASSERT_TRUE(lockstep.Tick(10));
    ASSERT_TRUE(enter(late, joining[1])) << log.Text();

    // The bots' own fights may add to the totals meanwhile; every client follows the master's.
    const auto agreed = [&] {
        const std::map<int, Totals> counted = lockstep.As(master, BotRows);
        for (std::size_t client : {early, late}) {
            const std::map<int, Totals> seen = lockstep.As(client, BotRows);
            for (const auto& [id, totals] : counted)
                if (seen.contains(id) && seen.at(id) != totals)
                    return false;
        }
        return true;
    };
    ASSERT_TRUE(lockstep.Tick(kCloneFrames));
    ASSERT_TRUE(lockstep.TickUntil(agreed, 60)) << log.Text();

    const std::map<int, Totals> counted = lockstep.As(master, BotRows);
    const std::map<int, Totals> seenLate = lockstep.As(late, BotRows);
    int compared = 0;
    for (int id : countedFor) {
        if (!counted.contains(id) || !seenLate.contains(id))
            continue;
        ++compared;
        const Totals& totals = seenLate.at(id);
        EXPECT_GE(totals.kills, kKills) << "bot " << id;
        EXPECT_GE(totals.deaths, kDeaths) << "bot " << id;
        EXPECT_GE(totals.score, kScore) << "bot " << id;
    }
    EXPECT_GT(compared, 0) << "the late player sees a bot the master counted for";
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
