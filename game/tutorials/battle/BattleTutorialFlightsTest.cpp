/*
 * Exercises the two goal checks of the flight training battle without its lesson sequence. Each
 * test sets the goals, starts a check coroutine on the tutorial, then moves the own vehicle by
 * hand and ticks the engine so that the coroutine can measure the change. The outcome arrives
 * through the dispatcher: the fixture's handler collects the number of every accomplished lesson,
 * and the tests compare that list.
 */
#include "game/tutorials/battle/BattleTutorialFlights.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/buttons/ThrottleLevel.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Lesson = BattleTutorial::BattleLessons;

// A flight tutorial with goals set as a template would, and the own vehicle it watches.
class GoalTutorial : public BattleTutorialFlights {
public:
    // The throttle check measures against the move lesson's distance, so this one call sets the
    // goals of both checks; a zero distance lets the throttle check finish inside StartCoroutine.
    void SetGoals(float angle, float distance) {
        goalAngleMoveLesson = angle;
        goalDistanceMoveLesson = distance;
    }
};

class BattleTutorialFlightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dispatcher::Subscribe<EventId::BattleLessonAccomplished>(handler);
        mine = engine::GameObject::Create("Mine")->AddComponent<VehicleController>();
        mine->data = std::make_shared<TankData>();
        engine::GameObject::Create("BattleController")
            ->AddComponent<BattleController>()
            ->SetMainVehicle(mine);
        tutorial = engine::GameObject::Create("BattleTutorial")->AddComponent<GoalTutorial>();
    }
    // The handler captures the fixture, so it must leave the dispatcher before the fixture goes.
    // The throttle is set through a static call and goes back to 0 so that no level carries into
    // the next test.
    void TearDown() override {
        Dispatcher::Unsubscribe<EventId::BattleLessonAccomplished>(handler);
        ThrottleLevel::SetValue(0);
    }

    engine::testing::TestEngine t{0.1};
    VehicleController* mine = nullptr;
    GoalTutorial* tutorial = nullptr;
    std::vector<int> accomplished;
    Dispatcher::Handler<EventId::BattleLessonAccomplished> handler{
        [this](EventInfo_I& info) { accomplished.push_back(info.int1); }};
};

TEST_F(BattleTutorialFlightsTest, RollingInPlaceTurnsAsMuchAsTurningAndAZeroGoalIsDoneAtOnce) {
    tutorial->SetGoals(90, 0);
    tutorial->StartCoroutine(tutorial->CheckIfMoveLessonIsDone());
    // Eight rolls of 10 degrees make 80, short of the goal of 90; the later 15 bring the sum to
    // 95.
    for (int i = 0; i < 8; ++i) {
        mine->transform()->SetRotation(mine->transform()->rotation() * Quaternion::Euler(0, 0, 10));
        t.Tick();
    }
    EXPECT_TRUE(accomplished.empty()) << "80 degrees of roll";
    mine->transform()->SetRotation(mine->transform()->rotation() * Quaternion::Euler(0, 0, 15));
    t.Tick(2);
    EXPECT_EQ(accomplished, (std::vector<int>{static_cast<int>(Lesson::move)}));

    tutorial->SetGoals(0, 0);
    tutorial->StartCoroutine(tutorial->CheckIfThrottleLessonIsDone());
    EXPECT_EQ(accomplished.size(), 2U) << "before any frame passes";
    EXPECT_EQ(accomplished.back(), static_cast<int>(Lesson::throttle));
}

TEST_F(BattleTutorialFlightsTest, OnlyAThrottleAboveATenthCountsTheDistanceFlownClimbingIncluded) {
    tutorial->SetGoals(0, 100);
    tutorial->StartCoroutine(tutorial->CheckIfThrottleLessonIsDone());
    // Exactly the minimum is not above it, so these 200 m add nothing towards the goal of 100.
    ThrottleLevel::SetValue(BattleTutorialFlights::MIN_THROTTLE_LEVEL);
    for (int i = 1; i <= 20; ++i) {
        mine->transform()->SetPosition({0, 0, 10.0F * static_cast<float>(i)});
        t.Tick();
    }
    EXPECT_TRUE(accomplished.empty()) << "200 m at exactly a tenth";
    ThrottleLevel::SetValue(0.11F);
    for (int i = 1; i <= 4; ++i) {
        mine->transform()->SetPosition({0, 20.0F * static_cast<float>(i), 200});
        t.Tick();
    }
    t.Tick();
    EXPECT_TRUE(accomplished.empty()) << "80 m climbed so far";
    // Another 30 m, from 80 to 110, pass the goal.
    mine->transform()->SetPosition({0, 110, 200});
    t.Tick(2);
    EXPECT_EQ(accomplished, (std::vector<int>{static_cast<int>(Lesson::throttle)}));
}

}  // namespace
