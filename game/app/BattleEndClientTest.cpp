#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/di/Container.h"
#include "engine/loop/Engine.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/GameManager.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/hud/panels/StatTable.h"
#include "tools/gameserver/Fault.h"

namespace {

using engine::testing::LogCapture;

constexpr int kRoadFrames = 600;

// One whole client past the tutorial, alone (bots off) in a battle on map 2 whose clock runs `duration` s.
class BattleEndClientTest : public ::testing::Test {
protected:
    void EnterBattle(float duration) {
        client = clients.Add();
        ASSERT_TRUE(lockstep().TickUntil([&] { return clients.Root(client).RoadCompleted(); }, kRoadFrames))
            << log.Text();
        lockstep().As(client, [&] {
            battlesBefore = ProfileInfo::InstalledVehicleUpgrades()->battlesCount;
            GameData::isBotsEnabled = false;
            GameData::SetBattleDuration(duration);
            deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker);
        });
        ASSERT_TRUE(lockstep().TickUntil([&] { return Logged("Spawned Vehicle_"); }, 1200)) << log.Text();
        ASSERT_TRUE(lockstep().TickUntil(
            [&] { return lockstep().As(client, [] { return BattleController::MyVehicle() != nullptr; }); }, 600))
            << "the ship's spawn is done";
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
    // The score table shows the result, the player first of one, until the player takes its way back.
    const auto endTable = [&] {
        return lockstep().As(client, [] {
            return StatTable::OnScreen() && StatTable::GetState() == StatTable::TableState::BattleEnd;
        });
    };
    ASSERT_TRUE(lockstep().TickUntil(endTable, 300)) << log.Text();
    lockstep().Tick(30);
    EXPECT_FALSE(Logged("!!! EXIT BATTLE !!!"));
    lockstep().As(client, [] {
        EXPECT_EQ(StatTable::MyVehicleRank(), 1);
        EXPECT_FALSE(StatTable::IsEnoughPlayers());
        StatTable::Instance()->btnEnd->Click();
    });
    ASSERT_TRUE(lockstep().TickUntil([&] { return Logged("!!! EXIT BATTLE !!!"); }, 300)) << log.Text();
    lockstep().As(client, [] { EXPECT_TRUE(BattleController::BattleAccomplished()); });
    EXPECT_TRUE(Logged("[GoldRush] On for this battle.")) << "the server's options switch it on";
    ASSERT_TRUE(lockstep().TickUntil([&] { return !EndCauses().empty(); }, 600));
    EXPECT_EQ(EndCauses(), (std::vector<std::string>{"NormalDisconnectForUserRequest"}));
}

// Leaving a battle that still runs is a flight: the score table's place goes to the server as the lost place,
// the one the after-battle page reads. The master alone answers its own leave notice, which it asked for.
TEST_F(BattleEndClientTest, APlayerWhoLeavesBeforeTheEndFleesAndTheServerGetsTheScoreTablesPlace) {
    EnterBattle(300);
    const auto endPlaces = [&] {
        std::vector<int64_t> places;
        for (const auto& battle : clients.Server().Battles())
            for (const auto& record : battle.records)
                if (record.value("path", "") == "/battle/end")
                    places.push_back(record.value("place", int64_t{-1}));
        return places;
    };
    lockstep().As(client, [] { BattleController::ExitToHangar(true); });
    ASSERT_TRUE(lockstep().TickUntil([&] { return !endPlaces().empty(); }, 600)) << log.Text();
    EXPECT_EQ(endPlaces(), (std::vector<int64_t>{StatTable::NO_RANK}));
    lockstep().As(client, [] { EXPECT_EQ(StatTable::MyVehicleRank(), StatTable::NO_RANK); });
    EXPECT_FALSE(Logged("a leave answer from actor")) << log.Text();
    ASSERT_TRUE(lockstep().TickUntil([&] { return Logged("!!! EXIT BATTLE !!!"); }, 300)) << log.Text();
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

// The headless player's road through a battle is done only when the game server took the battle: a start or an
// end it does not take fails the run and names the server and the request.
TEST(BattleReportClientTest, ARunWhoseBattleTheGameServerDidNotTakeFails) {
    const struct {
        const char* name;
        // The fault is played from the first line on, and cleared at the second, if any.
        const char* faultFrom;
        gameserver::Fault fault;
        const char* faultUntil;
        const char* reason;
    } cases[] = {
        // The consumables page saves the loadout as the player leaves it for the battle, and those saves' answers
        // may come first: every answer is refused until the start's is.
        {"a refused start", "The player goes into battle on",
         {gameserver::Fault::Kind::Refuse, 1002, {}, -1}, "did not register the battle",
         "did not register the battle: '/battle/start' failed: JSON result 'status' equals to 0"},
        {"an end never taken", "The player leaves the battle for the hangar.",
         {gameserver::Fault::Kind::Unavailable, 0, {}, -1}, "Battle result load failed!",
         "The battle's result was not taken: the game server http://127.0.0.1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        deepreign::testing::TestClients clients;
        deepreign::ClientOptions options;
        options.script.map = "scnb_dr_map_02";
        options.script.battleSeconds = 1;
        clients.Add(options);
        const auto logged = [&](const char* text) { return log.Text().find(text) != std::string::npos; };
        // Past the tutorial, whose battle is played offline, and the hangar's steps that save the profile on
        // the way into battle or shop after it: the camouflage rental, and the ship tutorial that a departure
        // completes.
        auto& lockstep = clients.Clients();
        ASSERT_TRUE(lockstep.TickUntil(
            [&] { return lockstep.As(0, [] { return HangarController::Instance() != nullptr; }); }, kRoadFrames));
        lockstep.As(0, [] {
            // Raised here and not on the server, which would refuse its level-up awards.
            ProfileInfo::SetExperience(1000);
            ProfileInfo::lastLevelUpAward = ProfileInfo::Level();
            for (Tutorials done : {Tutorials::battleTutorial, Tutorials::enterName, Tutorials::goToBattle,
                                   Tutorials::vehicleUpgrade, Tutorials::buyCamouflage, Tutorials::buyVehicle,
                                   Tutorials::buySuperWeapons, Tutorials::buyConsumable})
                ProfileInfo::accomplishedTutorials[done] = true;
        });
        ASSERT_TRUE(clients.Clients().TickUntil([&] { return logged(c.faultFrom); }, kRoadFrames)) << log.Text();
        clients.Server().SetFault(c.fault);
        if (c.faultUntil) {
            ASSERT_TRUE(clients.Clients().TickUntil([&] { return logged(c.faultUntil); }, kRoadFrames))
                << log.Text();
            clients.Server().ClearFault();
        }
        ASSERT_TRUE(clients.Clients().TickUntil([] { return engine::Application::IsQuitRequested(); }, 1200))
            << log.Text();
        EXPECT_EQ(engine::Application::QuitExitCode(), 1);
        EXPECT_FALSE(clients.Root(0).RoadCompleted());
        EXPECT_TRUE(logged(c.reason)) << log.Text();
    }
}

}  // namespace
