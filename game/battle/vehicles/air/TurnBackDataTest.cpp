#include "game/battle/vehicles/air/TurnBackData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/NonConsumableInfo.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A record of a vehicle whose server options give the ability a reload of 10 s, and the TurnBack words it
// sends.
class TurnBackDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        NonConsumableInfo options;
        options.turnBackReloadTime = 10;
        GameDataCatalogues::nonConsumableInfo = options;
        Dispatcher::Subscribe<EventId::TurnBack, &TurnBackDataTest::OnTurnBack>(this, 3);
    }
    void TearDown() override {
        Dispatcher::Unsubscribe<EventId::TurnBack, &TurnBackDataTest::OnTurnBack>(this);
        GameDataCatalogues::nonConsumableInfo = std::nullopt;
    }
    void OnTurnBack(EventInfo_B& info) { words.push_back(info.bool1); }

    engine::testing::TestEngine t;
    engine::GameObject* vehicle = engine::GameObject::Create("Aircraft");
    TurnBackData data;
    std::vector<bool> words;
};

TEST_F(TurnBackDataTest, TheCameraComesHomeAfterTheEndAndTheAbilityIsReadyTenSecondsAfterTheStart) {
    ASSERT_TRUE(data.IsWaiting()) << "a new record waits";
    data.Start(*vehicle->transform(), 100);
    EXPECT_EQ(data.State, TurnBackStateEnum::Start);
    EXPECT_EQ(data.Index, 1);
    EXPECT_EQ(words, (std::vector<bool>{true}));

    const Vector3 normal(0, 5, -20);
    EXPECT_EQ(data.CamPos(normal, 100), normal);
    EXPECT_LT(Vector3::Distance(data.CamPos(normal, 101), data.camPosOffset), 1e-4F)
        << "39 units at 80 a second";

    data.End(104);
    const Vector3 halfway = data.CamPos(normal, 104.2F);
    EXPECT_GT(Vector3::Distance(halfway, normal), 1);
    EXPECT_LT(Vector3::Distance(data.CamPos(normal, 104.5F), normal), 1e-4F) << "home after about 0.49 s";
    data.CamPos(normal, 105.4F);
    EXPECT_TRUE(data.IsEnding()) << "not yet 1.5 s after the end";
    data.CamPos(normal, 105.6F);
    EXPECT_TRUE(data.IsReloading());

    struct Case {
        float time;
        float percentage;
    };
    for (const Case c : {Case{100, 0}, Case{105, 0.5F}, Case{110, 1}, Case{130, 1}})
        EXPECT_FLOAT_EQ(data.PercentageReload(c.time), c.percentage) << c.time;

    data.Update(109.9F);
    EXPECT_TRUE(data.IsReloading());
    data.Update(110);
    EXPECT_TRUE(data.IsWaiting());
    EXPECT_EQ(words, (std::vector<bool>{true, false}));
}

TEST_F(TurnBackDataTest, AKillDuringTheManoeuvreCountsTheReloadFromTheKill) {
    data.Start(*vehicle->transform(), 100);
    data.Reload(102);
    EXPECT_TRUE(data.IsReloading());
    data.Update(111.9F);
    EXPECT_FALSE(data.IsWaiting());
    data.Update(112);
    EXPECT_TRUE(data.IsWaiting());
}

TEST_F(TurnBackDataTest, TheWayPointsTurnFromTheStartAndTheTurnRateGrowsWithSpeed) {
    vehicle->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    data.Start(*vehicle->transform(), 0);
    data.CreatQuaternionsSteps();
    ASSERT_EQ(data.QuaternionsSteps.size(), 3U);
    // Level flight the other way round: heading 90 + 180.
    EXPECT_NEAR(Quaternion::Angle(data.QuaternionsSteps[2], Quaternion::Euler(0, 270, 0)), 0, 0.01F);
    const Vector3 nose = data.QuaternionsSteps[0] * Vector3::forward();
    EXPECT_NEAR(nose.y, std::sin(135 * engine::Mathf::Deg2Rad), 1e-4F) << "nose 135 degrees up";

    // Speed 500 with the default rate 50: 130 degrees a second.
    data.Index = 0;
    const Quaternion before = data.CurrentRotation;
    data.NextRotation(500);
    EXPECT_NEAR(Quaternion::Angle(before, data.CurrentRotation), 130 * engine::Time::deltaTime(), 0.01F);
}

}  // namespace
