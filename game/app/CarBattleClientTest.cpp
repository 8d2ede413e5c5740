#include <gtest/gtest.h>

#include <cstddef>

#include "engine/loop/Keyboard.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "game/app/ClientOptions.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/cameras/CarCamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/MapInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/panels/StatTable.h"

namespace {

constexpr int kRoadFrames = 1200;
constexpr int kSpawnFrames = 1800;

// Two car players in one battle on the title's land map, under its battle screen.
class CarBattleUnderRumbleDash : public ::testing::Test {
protected:
    // Fails the test, fatally, when a player does not get into the battle.
    void EnterBoth() {
        deepreign::ClientOptions options;
        options.script.battleOnly = true;
        for (std::size_t i = 0; i < 2; ++i) {
            clients.Add(options);
            ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(i).RoadCompleted(); }, kRoadFrames))
                << clients.Root(i).Whereabouts() << "\n"
                << log.Text();
        }
        for (std::size_t i = 0; i < 2; ++i) {
            lockstep.As(i, [&] {
                const MapId map = GameData::allMapsDic->begin()->first;
                deepreign::testing::EnterBattle(
                    map, i == 0 ? static_cast<Matchmaking::IMatchMaker&>(creating) : joining);
            });
            ASSERT_TRUE(lockstep.TickUntil(
                [&] { return lockstep.As(i, [] { return BattleController::MyVehicle() != nullptr; }); },
                kSpawnFrames))
                << log.Text();
        }
        const auto bothSeen = [&] {
            for (std::size_t i = 0; i < 2; ++i)
                if (lockstep.As(i, [] { return BattleController::AllVehicles()->size(); }) < 2)
                    return false;
            return true;
        };
        ASSERT_TRUE(lockstep.TickUntil(bothSeen, kSpawnFrames)) << log.Text();
        ASSERT_TRUE(lockstep.As(1, [] { return BattleGUI::Instance() != nullptr; }))
            << "the battle screen is on";
    }

    // As the victim's client announces it: the second player's car killed by the first player's.
    void KillTheSecondCar() {
        const int killer = lockstep.As(0, [] { return BattleController::MyPlayerId(); });
        lockstep.As(1, [&] {
            EventInfo_III killed(BattleController::MyPlayerId(), killer, 0);
            Dispatcher::Send<EventId::TankKilled>(killed, Dispatcher::EventTargetType::ToAll);
        });
    }

    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    engine::testing::Lockstep& lockstep = clients.Clients();
    deepreign::testing::CreatingMatchMaker creating;
    deepreign::testing::JoiningMatchMaker joining;
};

// A person drives the car with the keys: the up arrow runs it forward along its heading.
TEST_F(CarBattleUnderRumbleDash, TheUpArrowDrivesTheOwnCarForward) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    ASSERT_TRUE(lockstep.Tick(30));
    const auto place = [&] {
        return lockstep.As(0, [] { return BattleController::MyVehicle()->transform()->position(); });
    };
    const engine::Vector3 before = place();
    const engine::Vector3 heading =
        lockstep.As(0, [] { return BattleController::MyVehicle()->transform()->forward(); });
    lockstep.As(0, [] { engine::Keyboard::Press(engine::KeyCode::UpArrow); });
    ASSERT_TRUE(lockstep.Tick(120));
    lockstep.As(0, [] { engine::Keyboard::Release(engine::KeyCode::UpArrow); });
    EXPECT_GT(engine::Vector3::Dot(place() - before, heading), 2.0F) << log.Text();
}

// The car has no wreck to show: its death is shown at once, so the score table counts down to its return,
// the camera rig holds while the table is up and follows the car again once it is back.
TEST_F(CarBattleUnderRumbleDash, AKilledCarComesBackAfterTheScoreTablesCountdown) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    KillTheSecondCar();
    ASSERT_TRUE(lockstep.Tick(10));
    lockstep.As(1, [&] {
        EXPECT_FALSE(BattleController::MyVehicle()->IsAvailable());
        EXPECT_TRUE(StatTable::OnScreen());
        EXPECT_EQ(StatTable::GetState(), StatTable::TableState::AfterDeath);
        ASSERT_NE(CarCamera::Instance(), nullptr);
        EXPECT_TRUE(CarCamera::Instance()->IsFollowingKiller());
    });
    const int respawnFrames =
        lockstep.As(1, [] { return (static_cast<int>(GameData::respawnTime) + 3) * 60; });
    ASSERT_TRUE(lockstep.TickUntil(
        [&] { return lockstep.As(1, [] { return BattleController::MyVehicle()->IsAvailable(); }); },
        respawnFrames))
        << log.Text();
    ASSERT_TRUE(lockstep.Tick(10));
    lockstep.As(1, [&] {
        EXPECT_FALSE(StatTable::OnScreen());
        const CarCamera* rig = CarCamera::Instance();
        ASSERT_NE(rig, nullptr);
        EXPECT_TRUE(rig->enabled());
        EXPECT_FALSE(rig->IsFollowingKiller() || rig->IsIdle());
        EXPECT_EQ(rig->VehicleInView(), BattleController::MyVehicle());
    });
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
