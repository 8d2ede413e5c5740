/*
 * Drives a ShipController through scripted button presses on a test engine that advances in fixed
 * steps, and checks what comes out: gear, throttle, steering, the body's velocity and tilt, gear
 * events and engine sounds. The fixture points the static hooks for controls and zoom at its own
 * members, and MakeShip builds the object tree a ship looks itself up in. A test then presses,
 * ticks and reads the ship's getters or its Rigidbody. Because the hooks and the invert option are
 * shared by the whole process, they are set up before each test and put back after it.
 */
#include "game/battle/vehicles/ship/ShipController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"

namespace {

using engine::Vector3;
using Halvo::Range::Range;

// In metres a second. With STEP at 0.02, a rate of 0.5 a second moves the throttle by 0.01 a tick,
// and the step counts and waiting times below follow from that.
constexpr float MAX_SPEED = 10;
constexpr float STEP = 0.02F;

// Folds an angle into -180..180, so a pitch reported as 356 compares as -4.
float Signed(float degrees) {
    return std::remainder(degrees, 360.0F);
}

// A ship with the tuning of an ordinary hull: one reverse and three forward gears, half the top speed
// astern; the controls are the test's hands, the camera's zoom the test's to set.
class ShipControllerTest : public ::testing::Test {
protected:
    // The hooks are saved before they are replaced, as the replacements capture this fixture and
    // must not outlive it.
    void SetUp() override {
        savedControls = VehicleController::controls.Get();
        savedZoom = VehicleLinks::isCameraZoomed.Get();
        VehicleController::controls = [this] { return &hands; };
        VehicleLinks::isCameraZoomed = [this] { return zoomed; };
        Dispatcher::Subscribe<EventId::GearSwitched>(engine::MakeDelegate(this, &ShipControllerTest::OnGear));
        ProfileInfo::isInvert = false;
        SetTuning(0.5F, 2);
    }
    // Resets the invert option too, since an ASSERT that fails midway leaves a test before it can
    // do so itself.
    void TearDown() override {
        VehicleController::controls = savedControls;
        VehicleLinks::isCameraZoomed = savedZoom;
        ProfileInfo::isInvert = false;
    }

    // Keeps the events in the order they came, as (new gear, top gear of its side), so a test can
    // also see that a shift without effect sent none.
    void OnGear(EventInfo_II& info) { gearEvents.emplace_back(info.int1, info.int2); }

    // Replaces the whole arrays, so a test that changes the two rates still gets every other
    // value. Both rates are per second: the throttle's as a fraction of the top speed, the
    // steering's as a fraction of full helm.
    void SetTuning(float stepAccelY, float stepAccelX) {
        tuning->floatsArray = {{VariablesCollectionFloatEnum::StepAccelY, stepAccelY},
                               {VariablesCollectionFloatEnum::StepAccelX, stepAccelX},
                               {VariablesCollectionFloatEnum::RotationSpeedQualifier, 1.2F},
                               {VariablesCollectionFloatEnum::MaxTiltAngleZ, 6}};
        // The two ranges pair up by side: gear 2 of 3 ahead asks for 2/3 of 1, and gear -1, the
        // only one astern, asks for the full -0.5.
        tuning->rangesArray = {{VariablesCollectionRangeEnum::CountGear, Range(-1, 3)},
                               {VariablesCollectionRangeEnum::RatioLimitSpeed, Range(-0.5F, 1)},
                               {VariablesCollectionRangeEnum::MaxTiltAngleX, Range(-2, 4)}};
        tuning->vector3sArray = {{VariablesCollectionVector3Enum::CenterOfMass, Vector3(0, -1, 0)}};
    }

    // The player's own ship (view of the local owner) or another player's copy, afloat without gravity.
    ShipController* MakeShip(bool own = true) {
        engine::GameObject* object = engine::GameObject::Create("Ship");
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(own ? 1 : 2001);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(8, 6, 30));
        // Without gravity the body gains no falling speed, so the length of its velocity can be
        // compared with the ship's speed directly.
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        // The names must spell the path BodyPath() returns, "Animator_Jiggle/Body", as that is the
        // transform the ship tilts.
        engine::GameObject* jiggle = engine::GameObject::Create("Animator_Jiggle", object->transform());
        engine::GameObject::Create("Body", jiggle->transform());
        // The fixture keeps ownership of the collection; the component gets only a pointer, so
        // later calls of SetTuning change the values behind it.
        object->AddComponent<VehicleParameters>()->variablesCD = tuning.get();
        auto* ship = object->AddComponent<ShipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = own ? 1 : 2;
        if (own)
            battle::testing::MakeMainVehicle(ship);
        // Without the options' ratio a ship's top speed is its record's over the ship's own ratio.
        ship->SetMaxSpeedPure(MAX_SPEED * ShipController::TB_SPEED_RATIO);
        // An unavailable ship skips its movement step, and every press would go unanswered.
        ship->SetIsAvailable(true);
        return ship;
    }

    // A press held for one frame and released, as a thumb taps a button.
    void Tap(const char* action) {
        // The second tick lets the ship see the button up. The shift is latched until then, so two
        // taps without it would count as one. A tap therefore costs two steps, in which the
        // throttle already moves.
        hands.Press(action);
        t.Tick();
        hands.Release(action);
        t.Tick();
    }

    engine::testing::TestEngine t{STEP};
    ScriptedControls hands;
    bool zoomed = false;
    std::unique_ptr<VariablesCollectionData> tuning = std::make_unique<VariablesCollectionData>("Ship");
    std::vector<std::pair<int, int>> gearEvents;

private:
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<bool()>::Function savedZoom;
};

TEST_F(ShipControllerTest, EachGearSetsItsThrottleAndTheGearStaysInItsRange) {
    ShipController* ship = MakeShip();
    struct Case {
        const char* button;
        int gear;
        float throttle;
    };
    // From stop: up through the gears and past the top, then down through stop to astern and past it.
    const Case cases[] = {{"Upshift", 1, 1.0F / 3}, {"Upshift", 2, 2.0F / 3},   {"Upshift", 3, 1},
                          {"Upshift", 3, 1},        {"Downshift", 2, 2.0F / 3}, {"Downshift", 1, 1.0F / 3},
                          {"Downshift", 0, 0},      {"Downshift", -1, -0.5F},   {"Downshift", -1, -0.5F}};
    // The longest way between neighbouring gears is 0.5, from stop to astern, which takes one
    // second at this rate, so twelve seconds leave the throttle settled.
    for (const Case& c : cases) {
        Tap(c.button);
        t.TickSeconds(12);
        EXPECT_EQ(ship->CurrentGear(), c.gear) << c.button << " to " << c.gear;
        EXPECT_FLOAT_EQ(ship->AccelerationY(), c.throttle) << "gear " << c.gear;
        EXPECT_FLOAT_EQ(ship->CurSpeed(), MAX_SPEED * c.throttle) << "gear " << c.gear;
    }
    // Nine presses give seven events: the fourth upshift and the last downshift meet the end of
    // the range and change nothing. Stop reports 0 as its top gear, and astern reports -1.
    const std::vector<std::pair<int, int>> told = {{1, 3}, {2, 3}, {3, 3}, {2, 3}, {1, 3}, {0, 0}, {-1, -1}};
    EXPECT_EQ(gearEvents, told) << "the gear indicator hears each change, with the top gear of its side";
}

TEST_F(ShipControllerTest, AHeldShiftButtonShiftsOnceAndTheNextShiftNeedsARelease) {
    ShipController* ship = MakeShip();
    hands.Press("Upshift");
    // Two seconds held, far longer than any tap, still count as one press.
    t.Tick(100);
    EXPECT_EQ(ship->CurrentGear(), 1);
    hands.Release("Upshift");
    t.Tick();
    hands.Press("Upshift");
    t.Tick(3);
    EXPECT_EQ(ship->CurrentGear(), 2);
}

TEST_F(ShipControllerTest, TheThrottleSettlesAtItsTargetWhateverItsRate) {
    // Rates whose step per physics step lies above the tolerance swung the throttle around gears 1 and 2.
    for (float rate : {0.2F, 0.9F, 1.3F, 2.7F, 6.0F}) {
        SetTuning(rate, 2);
        ShipController* ship = MakeShip();
        Tap("Upshift");
        float farthest = 0;
        // Enough for the slowest rate, which needs 84 steps of 0.004 to reach a third.
        for (int step = 0; step < 1000; ++step) {
            t.Tick();
            farthest = std::max(farthest, ship->AccelerationY());
        }
        EXPECT_FLOAT_EQ(ship->AccelerationY(), 1.0F / 3) << "rate " << rate;
        EXPECT_LE(farthest, 1.0F / 3) << "rate " << rate << " passed the target";
        const float settled = ship->AccelerationY();
        t.Tick(10);
        // Compared exactly, as even a last-bit swing around the target would mean the throttle has
        // not come to rest.
        EXPECT_EQ(ship->AccelerationY(), settled) << "rate " << rate << " still moves";
        // The next ship is made at the same place and obeys the same hands, so this one has to go
        // first.
        engine::Object::Destroy(ship->gameObject());
        t.Tick();
    }
}

TEST_F(ShipControllerTest, ReversingRunsTheThrottleDownThreeTimesFasterUntilItCrossesStop) {
    ShipController* ship = MakeShip();
    for (int i = 0; i < 3; ++i)
        Tap("Upshift");
    t.TickSeconds(5);
    ASSERT_FLOAT_EQ(ship->AccelerationY(), 1);
    // Four taps take eight steps. Even at 0.03 a step the throttle loses no more than 0.24 of its
    // 1, so the ship is still running ahead when the gear is already astern.
    for (int i = 0; i < 4; ++i)
        Tap("Downshift");
    ASSERT_EQ(ship->CurrentGear(), -1);
    float before = ship->AccelerationY();
    ASSERT_GT(before, 0);
    t.Tick();
    EXPECT_NEAR(before - ship->AccelerationY(), 3 * 0.5F * STEP, 1e-5F) << "ahead, reversing";
    while (ship->AccelerationY() > 0)
        t.Tick();
    // Moves clear of the step that crosses stop, where the two rates meet. Four steps of 0.01 are
    // still far from the target of -0.5, so the measured step is a full one.
    t.Tick(3);
    before = ship->AccelerationY();
    t.Tick();
    EXPECT_NEAR(before - ship->AccelerationY(), 0.5F * STEP, 1e-5F) << "astern";
}

TEST_F(ShipControllerTest, StoppingAStandingShipCutsTheThrottleAndAMovingOneRunsItDown) {
    ShipController* ship = MakeShip();
    auto* body = ship->GetComponent<engine::Rigidbody>();
    Tap("Upshift");
    ASSERT_GT(ship->AccelerationY(), 0);
    // Stopped against a quay: the gear to stop cuts the throttle at once.
    body->SetVelocity(Vector3::zero());
    // The velocity was cleared just before this tick, so the step that takes the shift finds the
    // hull standing.
    hands.Press("Downshift");
    t.Tick();
    EXPECT_EQ(ship->CurrentGear(), 0);
    EXPECT_EQ(ship->AccelerationY(), 0);
    hands.Release("Downshift");
    t.Tick();
    Tap("Upshift");
    t.TickSeconds(3);
    const float moving = ship->AccelerationY();
    ASSERT_FLOAT_EQ(moving, 1.0F / 3);
    Tap("Downshift");
    // The tap's two steps take at most 0.06 even at the tripled rate, which leaves 0.273; a
    // throttle cut at once would read 0.
    EXPECT_GT(ship->AccelerationY(), 0.25F) << "at speed the throttle runs down";
    t.TickSeconds(5);
    EXPECT_EQ(ship->AccelerationY(), 0) << "and ends exactly at stop";
}

TEST_F(ShipControllerTest, SteeringBuildsUpAtItsRateAndReturnsAtHalfNeverPastStraight) {
    ShipController* ship = MakeShip();
    hands.Press("Steering Right");
    t.Tick();
    // Starts at one for the tick already run. Full helm is 1 / (2 * 0.02) = 25 steps away, and the
    // tolerance allows for rounding in the sum; the bound of 100 ends the loop if the helm never
    // gets there.
    int steps = 1;
    for (; ship->AccelerationX() < 1 && steps < 100; ++steps)
        t.Tick();
    EXPECT_NEAR(steps, 25, 1) << "2 a second from straight to full in half a second";
    hands.Release("Steering Right");
    float least = 1;
    int back = 0;
    // The value that ends the loop is recorded as well, so a last step past straight would show up
    // as a negative minimum.
    for (; ship->AccelerationX() > 0 && back < 200; ++back) {
        t.Tick();
        least = std::min(least, ship->AccelerationX());
    }
    EXPECT_NEAR(back, 50, 2) << "back to straight in twice the time";
    EXPECT_EQ(least, 0);
    hands.Press("Steering Left");
    t.Tick(5);
    EXPECT_LT(ship->AccelerationX(), 0);
}

TEST_F(ShipControllerTest, TheShipReachesItsGearsSpeedAndTurnsAtItsRateOnThePhysicsWorld) {
    ShipController* ship = MakeShip();
    auto* body = ship->GetComponent<engine::Rigidbody>();
    for (int i = 0; i < 3; ++i)
        Tap("Upshift");
    t.TickSeconds(5);
    EXPECT_NEAR(body->velocity().magnitude(), MAX_SPEED, 1e-3F);
    const float z = ship->transform()->position().z;
    const float odometer = ship->Odometer();
    t.TickSeconds(1);
    EXPECT_NEAR(ship->transform()->position().z - z, MAX_SPEED, 0.3F) << "ten metres in a second ahead";
    EXPECT_NEAR(ship->Odometer() - odometer, MAX_SPEED * ship->OdometerRatio(), 0.5F)
        << "the odometer counts them by its ratio";
    EXPECT_EQ(body->centerOfMass(), Vector3(0, -1, 0));

    hands.Press("Steering Right");
    t.TickSeconds(1);
    // Full helm: the top speed times the turn qualifier, 0.03 of it in radians a second.
    const float yawRate = MAX_SPEED * 1.2F * 0.03F;
    EXPECT_NEAR(ship->CurMaxRotationSpeed(), MAX_SPEED * 1.2F, 1e-4F);
    EXPECT_NEAR(body->angularVelocity().y, yawRate, yawRate * 0.02F);
    // After the first second of turning the heading is only about 15 degrees, so the next 20 do
    // not wrap at 360 and a plain difference is enough.
    const float heading = ship->transform()->eulerAngles().y;
    t.TickSeconds(1);
    EXPECT_NEAR(ship->transform()->eulerAngles().y - heading, yawRate * 180 / 3.14159265F, 1.0F);
    EXPECT_NEAR(body->velocity().magnitude(), MAX_SPEED, 0.05F) << "the speed follows the heading";

    // The tilt is on the child, not on the ship's own transform, which carries the heading. The
    // pitch range's 4 for full ahead appears as -4 on the x axis.
    engine::Transform* hull = ship->transform()->Find("Animator_Jiggle/Body");
    EXPECT_NEAR(Signed(hull->localEulerAngles().z), 6, 1e-3F) << "rolled at full helm";
    EXPECT_NEAR(Signed(hull->localEulerAngles().x), -4, 1e-3F) << "pitched up at full ahead";
}

TEST_F(ShipControllerTest, ZoomHalvesTheTurnAndAsternTheInvertOptionTurnsTheOtherWay) {
    ShipController* ship = MakeShip();
    auto* body = ship->GetComponent<engine::Rigidbody>();
    hands.Press("Steering Right");
    t.TickSeconds(1);
    // Read in gear 0: the helm turns a standing ship too.
    const float full = ship->CurMaxRotationSpeed();
    ASSERT_GT(full, 0);
    zoomed = true;
    t.Tick();
    EXPECT_FLOAT_EQ(ship->CurMaxRotationSpeed(), full * 0.5F);
    zoomed = false;

    ProfileInfo::isInvert = true;
    t.Tick();
    EXPECT_GT(body->angularVelocity().y, 0) << "stopped, the option changes nothing";
    hands.Release("Steering Right");
    Tap("Downshift");
    // Long enough for the throttle to reach -0.5 and for the released helm to return to straight
    // before it is pressed again.
    t.TickSeconds(3);
    ASSERT_LT(ship->CurSpeed(), 0);
    hands.Press("Steering Right");
    t.TickSeconds(1);
    EXPECT_LT(body->angularVelocity().y, 0) << "astern, inverted";
    ProfileInfo::isInvert = false;
    // One tick is enough to reverse the turn, as the option is read in the step and the yaw rate
    // is set outright instead of being built up.
    t.Tick();
    EXPECT_GT(body->angularVelocity().y, 0) << "astern, not inverted";
}

TEST_F(ShipControllerTest, SidewaysDriftSurvivesOnlyWithinFiveDegreesOfTheHeading) {
    ShipController* ship = MakeShip();
    auto* body = ship->GetComponent<engine::Rigidbody>();
    t.Tick();
    struct Case {
        float degrees;
        bool kept;
    };
    // Stopped, the speed ahead is set to nothing; what is left is the drift, kept or cut by its angle.
    const Case cases[] = {{0.5F, true}, {4.9F, true}, {5.1F, false}, {30, false}, {-4.9F, true}, {-90, false}};
    // The ship keeps facing along z, so world x is its sideways axis. At 4.9 degrees a speed of 4
    // has a sideways part of 0.34 that stays; at 5.1 degrees the 0.36 is removed. The signs and
    // the -90 case show that the angle counts on either side.
    for (const Case& c : cases) {
        const float radians = c.degrees * 3.14159265F / 180;
        body->SetVelocity(Vector3(std::sin(radians), 0, std::cos(radians)) * 4);
        body->SetAngularVelocity(Vector3::zero());
        t.Tick();
        const float drift = c.kept ? 4 * std::sin(radians) : 0.0F;
        EXPECT_NEAR(body->velocity().x, drift, 1e-3F) << c.degrees << " degrees off the heading";
        EXPECT_NEAR(body->velocity().z, 0, 1e-3F) << c.degrees << " degrees off the heading";
    }
    // A zero vector has no direction to take an angle from; the exact comparison would also fail
    // if the step turned it into something that is not a number.
    body->SetVelocity(Vector3::zero());
    t.Tick();
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "a ship at rest has no heading to drift from";
}

TEST_F(ShipControllerTest, ACrawlIsSetAsStandingAndAnotherPlayersCopyIsNotMoved) {
    ShipController* ship = MakeShip();
    auto* body = ship->GetComponent<engine::Rigidbody>();
    // A top speed of 0.1 makes gear 1 ask for 0.033 m/s, below the standing limit. The ship still
    // reports that speed while the body is given none.
    ship->SetMaxSpeedPure(0.1F * ShipController::TB_SPEED_RATIO);
    Tap("Upshift");
    t.TickSeconds(5);
    ASSERT_NEAR(ship->CurSpeed(), 0.1F / 3, 1e-5F);
    EXPECT_EQ(body->velocity().z, 0) << "0.05 m/s or less is standing";

    ShipController* copy = MakeShip(false);
    // Well clear of the first hull, so that no contact disturbs the copy's velocity.
    copy->transform()->SetPosition(Vector3(50, 0, 0));
    auto* copyBody = copy->GetComponent<engine::Rigidbody>();
    copyBody->SetVelocity(Vector3(0, 0, 3));
    hands.Press("Upshift");
    t.TickSeconds(1);
    EXPECT_EQ(copy->CurrentGear(), 0);
    EXPECT_EQ(copy->AccelerationY(), 0);
    EXPECT_NEAR(copyBody->velocity().z, 3, 0.1F) << "the copy's body is left to its stream";
}

TEST_F(ShipControllerTest, TheEngineAndTheWavesSoundByLoadAndTheHelmRaisesTheEnginesPitch) {
    ShipController* ship = MakeShip();
    auto* engineSource = ship->gameObject()->AddComponent<engine::AudioSource>();
    auto* wavesSource = ship->gameObject()->AddComponent<engine::AudioSource>();
    ship->audioSources[SoundsCollectionEnum::Engine] =
        VehicleAudioSource{engineSource, Range(0.8F, 1.4F), Range(0.2F, 1)};
    ship->audioSources[SoundsCollectionEnum::WaterWaves] =
        VehicleAudioSource{wavesSource, Range(1, 2), Range(0, 0.5F)};
    // Half load lands in the middle of each range: pitch 0.8 + 0.6 * 0.5 = 1.1 and volume 0.2 +
    // 0.8 * 0.5 = 0.6 for the engine.
    ship->SetEngineNoise(0.5F);
    EXPECT_FLOAT_EQ(engineSource->pitch(), 1.1F);
    EXPECT_FLOAT_EQ(engineSource->volume(), 0.6F);
    EXPECT_FLOAT_EQ(wavesSource->pitch(), 1.5F);
    EXPECT_FLOAT_EQ(wavesSource->volume(), 0.25F);
    hands.Press("Steering Left");
    t.Tick();
    // Asked again with the same load after the tick, so only the helm differs from the first call.
    // Steering left raises the pitch as well, and volume and waves stay as they were.
    ship->SetEngineNoise(0.5F);
    EXPECT_FLOAT_EQ(engineSource->pitch(), 0.8F + 0.6F * 0.58F) << "the helm adds 0.08 of load to the pitch";
    EXPECT_FLOAT_EQ(engineSource->volume(), 0.6F);
    EXPECT_FLOAT_EQ(wavesSource->pitch(), 1.5F);
}

TEST_F(ShipControllerTest, ABodyWhoseVelocityIsNotANumberIsNotMoved) {
    ShipController* ship = MakeShip();
    auto* body = ship->GetComponent<engine::Rigidbody>();
    hands.Press("Upshift");
    t.Tick();
    const float throttle = ship->AccelerationY();
    ASSERT_GT(throttle, 0);
    body->SetVelocity(Vector3(0, std::nanf(""), 0));
    engine::testing::LogCapture log;
    // Called directly instead of through a tick, so the physics world never steps with the bad
    // velocity. The button is still held and gear 1 not yet reached, so a step that ran would have
    // raised the throttle by 0.01.
    ship->FixedUpdate();
    EXPECT_EQ(ship->AccelerationY(), throttle);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "[TransformValidate][IsNaNinRigidbody] GameObject=Ship"));
    // Leaves the body with a valid velocity before the engine is torn down.
    body->SetVelocity(Vector3::zero());
}

}  // namespace
