/*
 * Takes one client into a training battle, skips the tutorial there and waits until the game
 * server's stored profile marks it as done. Client state is read and changed inside lockstep.As,
 * so that each access runs as that client, while Tick and TickUntil move the frames on between
 * steps. The steps build on each other: the tutorial flag is cleared before the battle is entered,
 * the end-of-battle handler is subscribed before the skip, and the save is awaited after the exit
 * to the hangar.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/hud/BattleGUI.h"
#include "game/tutorials/core/BattleTutorial.h"

namespace {

using engine::testing::LogCapture;

constexpr int kRoadFrames = 600;
constexpr int kSpawnFrames = 1800;

// The battle tutorial's done flag in the profile the game server keeps for its one player.
std::optional<bool> StoredBattleTutorialDone(const gameserver::GameServer& server) {
    const std::vector<std::string> devices = server.StoredDevices();
    // Exactly one device must be stored; none or several give nullopt, which keeps "no answer"
    // apart from a stored false.
    if (devices.size() != 1)
        return std::nullopt;
    const auto stored = server.StoredProfile(devices[0]);
    if (!stored || !stored->contains("data"))
        return std::nullopt;
    // A profile without CompletedTutorials yields an empty object here, so the next check returns
    // nullopt. value() returns a copy, whose life the const reference extends.
    const auto& steps = (*stored)["data"].value("CompletedTutorials", nlohmann::ordered_json::object());
    if (!steps.contains("battleTutorial") || !steps["battleTutorial"].is_boolean())
        return std::nullopt;
    return steps["battleTutorial"].get<bool>();
}

TEST(BattleTutorialClientTest, ATrainingBattleRunsItsTutorialOutlivesItsClockAndASkipEndsItAsFinishedThenSavedDone) {
    LogCapture log;
    deepreign::testing::TestClients clients;
    const std::size_t client = clients.Add();
    auto& lockstep = clients.Clients();
    ASSERT_TRUE(deepreign::testing::RoadEnds(clients, client, kRoadFrames))
        << log.Text();
    deepreign::testing::CreatingMatchMaker matchMaker;
    std::vector<int32_t> endCauses;
    // Held as a named object because Unsubscribe is later given the same handler.
    Dispatcher::Handler<EventId::BattleEnd> ends([&](EventInfo_I& info) { endCauses.push_back(info.int1); });
    lockstep.As(client, [&] {
        // The expectations of not completed in battle and completed after the skip both start from
        // this false.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
        GameManager::BattleEntering(static_cast<std::int32_t>(MapId::scnb_dr_map_01),
                                    [&](engine::di::Container& container) {
                                        container.BindInstance<Matchmaking::IMatchMaker>(&matchMaker);
                                    });
        Dispatcher::Subscribe<EventId::BattleEnd>(ends);
    });
    // Polled from before the battle exists, so the tutorial is tested for null before its lesson
    // is read.
    const auto running = [&] {
        return lockstep.As(client, [] {
            const BattleTutorial* tutorial = BattleTutorial::Instance();
            return BattleController::MyVehicle() && tutorial &&
                   tutorial->CurrentBattleLesson() != BattleTutorial::BattleLessons::greetings;
        });
    };
    ASSERT_TRUE(lockstep.TickUntil(running, kSpawnFrames)) << log.Text();

    lockstep.As(client, [&] {
        BattleTutorial* tutorial = BattleTutorial::Instance();
        EXPECT_EQ(tutorial->gameObject()->name(), "BattleTutorial");
        ASSERT_NE(BattleGUI::Instance(), nullptr);
        EXPECT_EQ(tutorial->transform()->parent(), BattleGUI::Instance()->transform())
            << "placed under the battle screen";
        EXPECT_FALSE(std::isfinite(BattleController::BattleDuration())) << "no clock ends a training battle";
        EXPECT_FALSE(BattleTutorial::IsCompleted());
    });
    EXPECT_NE(log.Text().find("[BattleTutorial] Lesson greetings accomplished."), std::string::npos);
    lockstep.Tick(600);
    lockstep.As(client, [] { EXPECT_FALSE(BattleController::IsBattleFinished()); });

    lockstep.As(client, [] { BattleTutorial::Instance()->Skip(nullptr); });
    ASSERT_TRUE(lockstep.TickUntil([&] { return lockstep.As(client, [] { return BattleController::IsBattleFinished(); }); },
                                   120))
        << log.Text();
    // Comparing the whole list checks the cause and also that the event came just once.
    EXPECT_EQ(endCauses, std::vector<int32_t>{5}) << "FinishedTutorial";
    lockstep.As(client, [&] { Dispatcher::Unsubscribe<EventId::BattleEnd>(ends); });

    lockstep.As(client, [] { BattleController::ExitToHangar(true); });
    // A nullopt and a stored false both compare unequal to true, so either keeps the wait going.
    const auto savedDone = [&] { return StoredBattleTutorialDone(clients.Server()) == std::optional<bool>(true); };
    ASSERT_TRUE(lockstep.TickUntil(savedDone, kRoadFrames)) << log.Text();
    lockstep.As(client, [] {
        EXPECT_TRUE(BattleTutorial::IsCompleted());
        EXPECT_FALSE(ProfileInfo::IsBattleTutorial()) << "the next battle is a room battle";
    });
}

}  // namespace
