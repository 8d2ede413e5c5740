#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "players/ShipPilot.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleStateHash.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"

namespace {

using deepreign::testing::CreatingMatchMaker;
using deepreign::testing::JoiningMatchMaker;

constexpr int kRoadFrames = 600;
constexpr int kSpawnFrames = 1800;
constexpr double kBattleSeconds = 60;
// Well short of what the ships make in the battle's time at their gears; only a ship that sails passes.
constexpr float kSailedAtLeast = 20;

struct Outcome {
    uint64_t hash = 0;
    float leastSailed = 0;
    int salvos = 0;
    int zooms = 0;
    // The least damage either ship showed at any second of the battle: a ship sunk and come back has its
    // hit points again by the end.
    int leastMostLost = 0;
};

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Two whole clients meet on one map, their generators seeded from `seed` as they enter, and their headless
// players sail and fight for the battle's time; the digest of both clients' battles at the end.
Outcome PlayBattle(uint32_t seed) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    auto& lockstep = clients.Clients();
    // The clones' blend and every time the battle reads from the service repeat frame by frame.
    clients.RunOnFrameClock();
    const std::size_t first = clients.Add();
    const std::size_t second = clients.Add();
    Outcome outcome;
    const bool roads = lockstep.TickUntil(
        [&] { return clients.Root(first).RoadCompleted() && clients.Root(second).RoadCompleted(); },
        kRoadFrames);
    EXPECT_TRUE(roads) << log.Text();
    if (!roads)
        return outcome;
    CreatingMatchMaker creating;
    JoiningMatchMaker joining;
    const auto enter = [&](std::size_t client, Matchmaking::IMatchMaker& matchMaker) {
        lockstep.As(client, [&] {
            // The two players' battle: the server's options would bring bots as well.
            GameData::isBotsEnabled = false;
            MiscTools::random->Seed(seed * 2 + static_cast<uint32_t>(client));
            deepreign::testing::EnterBattle(MapId::scnb_dr_map_01, matchMaker);
        });
    };
    const auto spawns = [&] { return Count(log.Text(), "Spawned Vehicle_"); };
    enter(first, creating);
    const bool firstIn = lockstep.TickUntil([&] { return spawns() == 1; }, kSpawnFrames);
    enter(second, joining);
    const bool bothIn = firstIn && lockstep.TickUntil([&] { return spawns() == 4; }, kSpawnFrames);
    EXPECT_TRUE(bothIn) << log.Text();
    if (!bothIn)
        return outcome;
    // A ship is the player's own once its spawn has settled.
    const auto own = [&](std::size_t client) {
        return lockstep.As(client, [] { return BattleController::MyVehicle() != nullptr; });
    };
    const bool bothOwn = lockstep.TickUntil([&] { return own(first) && own(second); }, kSpawnFrames);
    EXPECT_TRUE(bothOwn) << log.Text();
    if (!bothOwn)
        return outcome;

    engine::Vector3 starts[2];
    for (std::size_t client : {first, second}) {
        lockstep.As(client, [&] {
            engine::GameObject::Create("Pilot")->AddComponent<deepreign::ShipPilot>();
            starts[client] = BattleController::MyVehicle()->transform()->position();
        });
    }
    std::map<int, int> mostLost;
    const int framesPerSecond = static_cast<int>(1.0 / lockstep.frameSeconds());
    for (int second = 0; second < static_cast<int>(kBattleSeconds); ++second) {
        EXPECT_TRUE(lockstep.Tick(framesPerSecond));
        lockstep.As(first, [&] {
            for (const auto& [id, ref] : *BattleController::AllVehicles())
                if (const VehicleController* vehicle = ref.get())
                    mostLost[id] = std::max(mostLost[id], vehicle->MaxArmor() - vehicle->Armor());
        });
    }
    outcome.leastMostLost = mostLost.empty() ? 0 : std::numeric_limits<int>::max();
    for (const auto& [id, lost] : mostLost)
        outcome.leastMostLost = std::min(outcome.leastMostLost, lost);
    outcome.leastSailed = 1e9F;
    for (std::size_t client : {first, second}) {
        lockstep.As(client, [&] {
            const VehicleController* ship = BattleController::MyVehicle();
            EXPECT_NE(ship, nullptr);
            if (!ship)
                return;
            outcome.leastSailed =
                std::min(outcome.leastSailed,
                         engine::Vector3::Distance(starts[client], ship->transform()->position()));
            outcome.hash = outcome.hash * 0x100000001B3ULL ^ BattleStateHash();
        });
    }
    outcome.salvos = Count(log.Text(), "fired a salvo");
    outcome.zooms = Count(log.Text(), "[BattleCamera] Zoomed in.");
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
    return outcome;
}

TEST(BattleDeterminismTest, OneSeedPlaysTheSameBattleTwiceAndAnotherSeedAnotherBattle) {
    const Outcome once = PlayBattle(7);
    const Outcome again = PlayBattle(7);
    const Outcome other = PlayBattle(8);
    EXPECT_EQ(once.hash, again.hash);
    EXPECT_NE(once.hash, other.hash);
}

TEST(BattleDeterminismTest, BothShipsSailAndFireUnderTheirPlayersHands) {
    const Outcome battle = PlayBattle(7);
    EXPECT_GT(battle.leastSailed, kSailedAtLeast);
    // Each ship fires many times in the battle's time and hits the other, so the comparison above covers
    // shells in flight and the damage they do.
    EXPECT_GE(battle.salvos, 10);
    EXPECT_GT(battle.leastMostLost, 0);
    EXPECT_EQ(battle.zooms, 2) << "each player looks at the other through the zoom once";
}

}  // namespace
