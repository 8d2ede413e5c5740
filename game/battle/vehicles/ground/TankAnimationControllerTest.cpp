/*
 * Checks the body clips and the suspension together on one tank, since the suspension must wait
 * while a clip plays. MakeTank builds the tank with its children and components, Engine and Burst
 * send the bus events, and Playing names the current clip. The tests then tick the engine in steps
 * of 0.02 seconds and compare clip names, clip times and body rotations.
 */
#include "game/battle/vehicles/ground/TankAnimationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/SuspensionController.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/VehicleStates.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/Settings.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A tank whose turning the test sets, in world space.
class TurningTank : public TankController {
public:
    Vector3 turn;
    Vector3 AngularVelocity() const override { return turn; }
};

// A tank (player 1, the local player's own unless asked otherwise) with a body, a suspension, its clips
// (half a second each) and the suspension controller.
class TankBodyTest : public ::testing::Test {
protected:
    // Level 0 is the one at which other players' tanks do not recoil, so a test has to raise it on
    // purpose.
    void SetUp() override { Settings::SetGraphicsLevel(0); }
    // The graphics level is shared by the whole test program and would leak into later tests.
    void TearDown() override { Settings::SetGraphicsLevel(savedGraphics); }

    void MakeTank(bool own) {
        auto* object = engine::GameObject::Create("Tank");
        // Built while inactive and switched on at the end, so that Awake finds the children and
        // the sibling components already there.
        object->SetActive(false);
        body = engine::GameObject::Create("Body", object->transform())->transform();
        suspension = engine::GameObject::Create("Suspension", object->transform())->transform();
        tank = object->AddComponent<TurningTank>();
        tank->data = std::make_shared<TankData>();
        // The event handlers compare this id with the first number of the events.
        tank->data->playerId = 1;
        if (own)
            battle::testing::MakeMainVehicle(tank);
        animation = object->AddComponent<engine::Animation>();
        clips = object->AddComponent<TankAnimationController>();
        clips->shotClip = {"shot", 0.5F, false, {}};
        clips->startClip = {"start", 0.5F, false, {}};
        clips->stopClip = {"stop", 0.5F, false, {}};
        suspensionController = object->AddComponent<SuspensionController>();
        object->SetActive(true);
    }
    static void Engine(int playerId, EngineState state) {
        EventInfo_II info(playerId, static_cast<int>(state));
        Dispatcher::Send<EventId::EngineStateChanged>(info);
    }
    static void Burst(int playerId) {
        EventInfo_II info(playerId, 0);
        Dispatcher::Send<EventId::StartBurstFire>(info);
    }
    // An empty string stands for no clip, which lets the case tables use "" for states that must
    // play nothing.
    std::string Playing() const { return animation->isPlaying() ? animation->current()->name : ""; }

    // Read while the fixture is constructed, before SetUp lowers the level, so it holds the value
    // to restore.
    const int savedGraphics = Settings::GraphicsLevel();
    // Declared before the bus, because members are initialised in order and the bus object needs a
    // running engine.
    engine::testing::TestEngine t{0.02};
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    TurningTank* tank = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* suspension = nullptr;
    engine::Animation* animation = nullptr;
    TankAnimationController* clips = nullptr;
    SuspensionController* suspensionController = nullptr;
};

TEST_F(TankBodyTest, TheOwnTanksEngineStatesRockItsBody) {
    MakeTank(true);
    struct Case {
        EngineState state;
        const char* clip;
    };
    for (const Case& c :
         {Case{EngineState::ForwardAcceleration, "start"}, Case{EngineState::BackwardBrake, "start"},
          Case{EngineState::BackwardAcceleration, "stop"}, Case{EngineState::ForwardBrake, "stop"},
          Case{EngineState::Movement, ""}, Case{EngineState::ReverseMovement, ""},
          Case{EngineState::Idle, ""}}) {
        // Lets the half-second clip of the previous case end. Two neighbouring cases share a clip,
        // and the second could not be told from the first still playing.
        t.TickSeconds(1);
        Engine(1, c.state);
        EXPECT_EQ(Playing(), c.clip) << static_cast<int>(c.state);
        // The controller's own timer must agree with the animation: playing exactly when a clip
        // name is expected.
        EXPECT_EQ(clips->IsPlaying(), *c.clip != '\0') << static_cast<int>(c.state);
    }
    t.TickSeconds(1);
    Engine(2, EngineState::ForwardAcceleration);
    EXPECT_EQ(Playing(), "") << "another tank's state";
}

TEST_F(TankBodyTest, AnotherPlayersTankRocksNotAndRecoilsOnlyAboveTheLowestGraphics) {
    MakeTank(false);
    Engine(1, EngineState::ForwardAcceleration);
    EXPECT_EQ(Playing(), "");
    Burst(1);
    EXPECT_EQ(Playing(), "") << "graphics level 0";
    Settings::SetGraphicsLevel(1);
    // With the level raised, the player id is the one thing left that can hold this shot back.
    Burst(2);
    EXPECT_EQ(Playing(), "") << "another tank's shot";
    Burst(1);
    EXPECT_EQ(Playing(), "shot");
}

TEST_F(TankBodyTest, AShotClipStillPlayingIsNotRestartedAndHoldsTheBodyStill) {
    MakeTank(true);
    // Gives the body a rotation to move to, so that its standing still below means something.
    suspension->SetRotation(Quaternion::Euler(10, 0, 0));
    Burst(1);
    ASSERT_EQ(Playing(), "shot") << "the own tank at graphics level 0";
    const Quaternion held = body->rotation();
    // 0.3 of the clip's 0.5 seconds, so the second burst arrives while it still plays.
    t.TickSeconds(0.3);
    Burst(1);
    // The tolerance is just over one tick of 0.02; a restart would have put the time near 0.
    EXPECT_NEAR(animation->time(), 0.3F, 0.021F) << "not restarted";
    EXPECT_EQ(body->rotation(), held) << "the suspension waits for the clip";
    // 0.6 seconds in all, so the clip ended at 0.5 and the suspension has had about five ticks to
    // move the body.
    t.TickSeconds(0.3);
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_GT(Quaternion::Angle(body->rotation(), held), 0.1F);
    Burst(1);
    EXPECT_EQ(Playing(), "shot") << "again once it ended";
    EXPECT_NEAR(animation->time(), 0, 1e-6F);
}

// The suspension's lie, turned about every axis; the body follows it, leaning back 4 degrees about each
// while the tank pitches or rolls at 0.5 a second or more.
TEST_F(TankBodyTest, TheBodyLeansOnlyWhileTheTankPitchesOrRollsForwardsFastEnough) {
    MakeTank(true);
    suspension->SetRotation(Quaternion::Euler(10, 20, 5));
    struct Case {
        Vector3 turn;
        bool leans;
    };
    // The cases try each axis at the threshold, then just under it with a fast turn about y, then
    // large negative speeds, and last one axis over the threshold with the other negative, which
    // is enough to lean.
    for (const Case& c :
         {Case{{0, 0, 0}, false}, Case{{0.5F, 0, 0}, true}, Case{{0, 0, 0.5F}, true},
          Case{{0.49F, 9, 0.49F}, false}, Case{{-30, 0, -30}, false}, Case{{2, 0, -2}, true}}) {
        tank->turn = c.turn;
        // 200 ticks, each closing 7 percent of the gap, leave far less than the 0.01 degrees
        // allowed below.
        t.TickSeconds(4);
        // The lean takes 4 degrees off each angle: 10 - 4, 20 - 4 and 5 - 4.
        const Quaternion expected = c.leans ? Quaternion::Euler(6, 16, 1) : Quaternion::Euler(10, 20, 5);
        EXPECT_LT(Quaternion::Angle(body->rotation(), expected), 0.01F) << c.turn.x << ", " << c.turn.z;
        // The target is set without easing, so its tolerance can be tighter than the body's.
        EXPECT_LT(Quaternion::Angle(suspensionController->requiredBodyRotation, expected), 1e-3F);
    }
}

// Registered again under the wheeled title, whose vehicles rock by their own physics.
class TankBodyUnderGrimHammer : public TankBodyTest {};

TEST_F(TankBodyUnderGrimHammer, EngineStatesPlayNoClipButShotsDo) {
    MakeTank(true);
    // The own tank's forward acceleration would play the start clip under the other title; here
    // the handler returns before it looks at the state.
    Engine(1, EngineState::ForwardAcceleration);
    EXPECT_EQ(Playing(), "");
    // The burst handler does not ask for the title, so the recoil stays.
    Burst(1);
    EXPECT_EQ(Playing(), "shot");
}

}  // namespace
