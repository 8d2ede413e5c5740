/*
 * Checks the manoeuvre's record without a vehicle around it: times are passed in by hand, and only
 * the rotation test ticks the engine. SetUp puts a ten-second reload into the shared game data and
 * listens for the turn-back event; TearDown undoes both, since they would otherwise reach into the
 * next test. The camera starts at (0, 5, -20) and travels to the default offset (0, -20, -50),
 * 39.05 units away.
 */
#include "game/battle/vehicles/air/TurnBackData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"

namespace {

using engine::Vector3;

// The record of one aircraft with the options' ten-second reload, and what it told the turn-around button.
class TurnBackDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        NonConsumableInfo options;
        options.turnBackReloadTime = 10;
        GameData::nonConsumableInfo.live() = options;
        Dispatcher::Subscribe<EventId::TurnBack>(engine::MakeDelegate(this, &TurnBackDataTest::OnTurnBack));
    }
    void TearDown() override {
        GameData::nonConsumableInfo.live().reset();
        Dispatcher::ResetForTests();
    }
    void OnTurnBack(EventInfo_B& info) { told.push_back(info.bool1); }

    engine::testing::TestEngine t{0.02F};
    // Members are built in the order they are declared, so the test engine exists before this
    // object is created.
    engine::Transform* plane = engine::GameObject::Create("Plane")->transform();
    TurnBackData record;
    std::vector<bool> told;
    const Vector3 camera{0, 5, -20};
};

TEST_F(TurnBackDataTest, AManoeuvreBringsTheCameraOutAndHomeAndTheAbilityBackTenSecondsAfterItsStart) {
    record.Start(*plane, 100);
    EXPECT_EQ(record.State(), TurnBackStateEnum::Start);
    EXPECT_EQ(record.Index(), 1);
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_EQ(record.CamPos(camera, 100), camera);
    EXPECT_EQ(record.CamPos(camera, 101), record.camPosOffset) << "39 units at 80 a second";
    record.End(104);
    EXPECT_EQ(record.CamPos(camera, 104), record.camPosOffset);
    // 0.45 s cover 36 of the 39.05 units, and 0.5 s would cover 40, so the way home ends between
    // the two checks.
    EXPECT_NE(record.CamPos(camera, 104.45F), camera);
    EXPECT_EQ(record.CamPos(camera, 104.5F), camera) << "home after about 0.49 s";
    EXPECT_TRUE(record.IsEnding());
    // Called for its side effect: CamPos itself moves Ending to Reloading. The comparison is
    // strict, so exactly 1.5 s after the end still changes nothing.
    record.CamPos(camera, 105.5F);
    EXPECT_TRUE(record.IsEnding()) << "not yet past 1.5 s";
    record.CamPos(camera, 105.52F);
    EXPECT_TRUE(record.IsReloading());
    // 9.98 s after the start at 100. Neither the end at 104 nor the change to Reloading has moved
    // the reload's clock.
    record.Update(109.98F);
    EXPECT_TRUE(record.IsReloading());
    EXPECT_FLOAT_EQ(record.PercentageReload(105), 0.5F);
    record.Update(110);
    EXPECT_TRUE(record.IsWaiting());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(TurnBackDataTest, AKillDuringTheManoeuvreCountsTheReloadFromTheKill) {
    record.Start(*plane, 100);
    record.SetState(TurnBackStateEnum::Turn90);
    // An explicit time replaces the start time, so the ten seconds now end at 112 instead of 110.
    record.Reload(102);
    EXPECT_TRUE(record.IsReloading());
    record.Update(111.9F);
    EXPECT_TRUE(record.IsReloading());
    record.Update(112);
    EXPECT_TRUE(record.IsWaiting());
    struct Case {
        float time, percentage;
    };
    // At 150 the raw share is 48 / 10 = 4.8, which is cut to 1.
    for (const Case& c : {Case{102, 0}, Case{107, 0.5F}, Case{112, 1}, Case{150, 1}})
        EXPECT_FLOAT_EQ(record.PercentageReload(c.time), c.percentage) << c.time;
    GameData::nonConsumableInfo.live().reset();
    EXPECT_FLOAT_EQ(record.PercentageReload(102), 1) << "without a reload time the ability is always full";
}

TEST_F(TurnBackDataTest, TheWayPointsFollowTheStartAndAreApproachedAtTheSpeedStatsRate) {
    // Turned by 90 degrees the plane looks along +x, so the last way point, half a turn on, must
    // look along -x.
    plane->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    record.Start(*plane, 0);
    record.CreatQuaternionsSteps();
    ASSERT_EQ(record.QuaternionsSteps().size(), 3u);
    const Vector3 reversed = record.QuaternionsSteps()[2] * Vector3::forward();
    EXPECT_NEAR(reversed.x, -1, 1e-4F) << "level flight the other way";
    const Vector3 climbing = record.QuaternionsSteps()[0] * Vector3::forward();
    EXPECT_NEAR(climbing.y, std::sin(45 * 3.14159265F / 180), 1e-4F)
        << "nose up by 135: inverted, climbing back";
    // Start left the index at 1. The first way point is 135 degrees away, so a step of 2.6 degrees
    // is not cut short by arriving.
    record.SetIndex(0);
    t.Tick();
    const engine::Quaternion next = record.NextRotation(500);
    EXPECT_NEAR(engine::Quaternion::Angle(record.CurrentRotation(), next), 130 * 0.02F, 1e-3F)
        << "130 degrees a second at speed 500";
}

}  // namespace
