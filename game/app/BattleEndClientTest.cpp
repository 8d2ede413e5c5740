#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/di/Container.h"
#include "engine/loop/Engine.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using engine::testing::LogCapture;

constexpr int kRoadFrames = 600;

// One whole client past the tutorial, alone in a battle on map 2 whose clock runs `duration` seconds.
class BattleEndClientTest : public ::testing::Test {
protected:
    void EnterBattle(float duration) {
        client = clients.Add();
        ASSERT_TRUE(lockstep().TickUntil([&] { return clients.Root(client).RoadCompleted(); }, kRoadFrames))
            << log.Text();
        lockstep().As(client, [&] {
            battlesBefore = ProfileInfo::InstalledVehicleUpgrades()->battlesCount;
            GameData::SetBattleDuration(duration);
            deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker);
        });
        ASSERT_TRUE(lockstep().TickUntil([&] { return Logged("Spawned Vehicle_"); }, 1200)) << log.Text();
    }
    bool Logged(const std::string& text) { return log.Text().find(text) != std::string::npos; }
    engine::testing::Lockstep& lockstep() { return clients.Clients(); }
    std::vector<std::string> EndCauses() { return deepreign::testing::BattleEndCauses(clients.Server()); }

    LogCapture log;
    deepreign::testing::TestClients clients;
    deepreign::testing::CreatingMatchMaker matchMaker;
    std::size_t client = 0;
    int battlesBefore = 0;
};

TEST_F(BattleEndClientTest, TheBattleEndsWhenItsClockRunsOutAndThePlayerGoesBackAccomplished) {
    EnterBattle(1);
    lockstep().As(client, [&] {
        const BattleController* controller = BattleController::Instance();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->RoomWasFulled());
        EXPECT_EQ(controller->TimeRemaining(), 1);
        EXPECT_EQ(ProfileInfo::InstalledVehicleUpgrades()->battlesCount, battlesBefore + 1);
    });
    // The battle clock is the room service's, which runs on the wall clock.
    const auto ended = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Logged("End battle! Cause = Timeouted;");
    };
    ASSERT_TRUE(lockstep().TickUntil(ended, 1200)) << log.Text();
    lockstep().As(client, [&] {
        EXPECT_TRUE(BattleController::IsBattleFinished());
        EXPECT_GE(BattleController::Instance()->TimeInBattlePhoton(), 1.0f);
    });
    ASSERT_TRUE(lockstep().TickUntil([&] { return Logged("!!! EXIT BATTLE !!!"); }, 300)) << log.Text();
    lockstep().As(client, [] { EXPECT_TRUE(BattleController::BattleAccomplished()); });
    ASSERT_TRUE(lockstep().TickUntil([&] { return !EndCauses().empty(); }, 600));
    EXPECT_EQ(EndCauses(), (std::vector<std::string>{"NormalDisconnectForUserRequest"}));
}

TEST_F(BattleEndClientTest, APauseOfTwoSecondsEndsTheBattleOnResumeAndAShorterOneDoesNot) {
    EnterBattle(300);
    const auto pause = [&](int frames) {
        lockstep().As(client, [] { engine::Engine::Current().Pause(true); });
        lockstep().Tick(frames);
        lockstep().As(client, [] { engine::Engine::Current().Pause(false); });
        lockstep().Tick(2);
    };
    // The server's options keep the link alive in the background (60 s): no pause ends the battle then.
    lockstep().As(client, [] { EXPECT_TRUE(GameData::AllowBackgroundConnection()); });
    pause(300);
    EXPECT_FALSE(Logged("End battle!"));
    lockstep().As(client, [] { GameData::SetAllowBackgroundConnection(false); });
    pause(90);
    EXPECT_FALSE(Logged("End battle!")) << "a pause of 1.5 s is cancelled by the resume";
    pause(150);
    EXPECT_TRUE(Logged("End battle! Cause = ApplicationPaused;")) << log.Text();
}

}  // namespace
