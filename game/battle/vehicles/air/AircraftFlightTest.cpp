/*
 * Exercises an aircraft's flight, stabiliser, turn-around, engine sound and animation inside a
 * simulated battle. The fixture replaces the static control and throttle hooks with its own hands
 * and throttle, spawns the player's aircraft and steps time through t. Tests set the aircraft's
 * fields directly to reach a starting state, then tick. A few call MovePlayer by hand to see the
 * effect of a single step. Hooks and subscriptions are global, so TearDown has to undo them before
 * the next test.
 */
#include "game/battle/vehicles/air/AircraftController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/air/AircraftAnimationController.h"
#include "game/battle/vehicles/air/MovingParts.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/Titles.h"
#include "game/ui/Settings.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Seconds per tick, used below to turn accelerations into expected changes of one step.
constexpr float STEP = 0.02F;

// The local player's own aircraft (minimum speed 20, maximum 200) over an empty battle in a room of its own,
// flying level and north, with the options' ten-second turn-around reload; what it told the turn-around
// button is recorded.
class AircraftFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        NonConsumableInfo options;
        options.turnBackReloadTime = 10;
        GameData::nonConsumableInfo.live() = options;
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // The hooks are static and the new ones capture this fixture, so the old ones are kept for
        // TearDown.
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedThrottle = FlightController::throttleValue.Get();
        FlightController::throttleValue = [this] { return throttle; };
        Dispatcher::Subscribe<EventId::TurnBack>(engine::MakeDelegate(this, &AircraftFlightTest::OnTurnBack));
        plane = Spawn("Plane", 1001);
        ASSERT_TRUE(plane->IsInitialized() && plane->IsAvailable()) << log.Text();
        ASSERT_FLOAT_EQ(plane->MaxSpeed(), 200);
        // The aircraft's appearance starts the reload, so the turn-around is put back to ready
        // here. Clearing told then drops whatever the spawn and this call announced.
        plane->turnBackData.Wait();
        told.clear();
    }
    // The hooks and the TurnBack subscription point at this fixture; left in place they would
    // refer to a destroyed object in the next test.
    void TearDown() override {
        VehicleController::controls = savedControls;
        FlightController::throttleValue = savedThrottle;
        GameData::nonConsumableInfo.live().reset();
        Dispatcher::ResetForTests();
        device.reset();
    }
    void OnTurnBack(EventInfo_B& info) { told.push_back(info.bool1); }

    // An aircraft of the view's owner, spawned as the battle spawns one.
    AircraftController* Spawn(const std::string& name, int viewId) {
        auto* object = engine::GameObject::Create(name);
        // Kept inactive until the components, the minimum speed and the hull are in place, so
        // activation finds a complete aircraft.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        object->transform()->SetPosition(Vector3(0, 150, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        // The id decides the owner: 1001 gives an aircraft of the local player, 2001 one that is
        // not ours, as the copy tests assert.
        view->SetViewID(viewId);
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 2, 8));
        auto* aircraft = object->AddComponent<AircraftController>();
        aircraft->minSpeed = 20;
        aircraft->shipTransform = engine::GameObject::Create("Body", object->transform())->transform();
        object->SetActive(true);
        auto record = battle::testing::Record(name);
        // A record speed of 400 yields the maximum of 200 that SetUp checks.
        record->speed = 400;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
        EXPECT_TRUE(aircraft->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        return aircraft;
    }
    engine::Rigidbody& Body() const { return *plane->CachedRigidbody(); }
    // Euler angles may read from 0 to 360; this gives the signed roll, so 290 comes out as -70.
    float Roll() const { return engine::Mathf::DeltaAngle(0, plane->shipTransform->localEulerAngles().z); }

    // Declared first and therefore destroyed last, so the engine outlives the members below.
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<float()>::Function savedThrottle;
    ScriptedControls hands;
    float throttle = 1;
    std::vector<bool> told;
    AircraftController* plane = nullptr;
};

// The loss of 180 at about 66.7 a second takes 2.7 s. After 2.66 s, or 133 steps of 1.334, the
// speed is near 22.6; two more steps reach 20, and the direction falls to 0 one step after that,
// inside the extra 0.08 s.
TEST_F(AircraftFlightTest, ClosedThrottleSlowsFromTheMaximumToTheMinimumInTwoPointSevenSeconds) {
    throttle = 0;
    plane->currentSpeed = 200;
    ASSERT_NEAR(plane->acceleration, 66.7F, 0.05F);
    t.TickSeconds(2.66);
    EXPECT_EQ(plane->TargetSpeed(), 20);
    EXPECT_GT(plane->currentSpeed, 20);
    EXPECT_EQ(plane->accelerationDirection, -1);
    t.TickSeconds(0.08);
    EXPECT_EQ(plane->currentSpeed, 20);
    EXPECT_EQ(plane->accelerationDirection, 0);
    t.TickSeconds(3);
    // After three seconds at a steady speed the body shows 20 + 1.33. A push that built up from
    // step to step would show far more.
    EXPECT_FLOAT_EQ(engine::Vector3::Dot(Body().velocity(), plane->transform()->forward()),
                    20 + plane->acceleration * STEP)
        << "the model's speed along the hull, and the engine's push of one step";
}

TEST_F(AircraftFlightTest, ACopySettlesAtTheSpeedItsOwnerStreams) {
    AircraftController* copy = Spawn("Copy", 2001);
    ASSERT_FALSE(copy->IsMine());
    battle::testing::StreamInPlay(*copy);
    t.Tick();
    ASSERT_TRUE(copy->IsAvailable()) << log.Text();
    // An acceleration of 20 moves the speed by 0.4 a step, so the first tick takes 10 to 10.4.
    copy->acceleration = 20;
    copy->currentSpeed = 10;
    // The length is 50, the speed the copy has to settle at.
    copy->correctVelocity = Vector3(0, 30, 40);
    t.Tick();
    EXPECT_EQ(copy->accelerationDirection, 1);
    EXPECT_NEAR(copy->currentSpeed, 10 + 20 * STEP, 1e-4F);
    // The way from 10 to 50 takes 100 steps, or 2 s; the spare 0.1 s covers the step in which the
    // direction drops to 0.
    t.TickSeconds(2.1);
    EXPECT_FLOAT_EQ(copy->currentSpeed, 50);
    EXPECT_EQ(copy->accelerationDirection, 0);
    copy->correctVelocity = Vector3(0, 0, 10);
    t.Tick();
    EXPECT_EQ(copy->accelerationDirection, 1) << "slowing down too";
    EXPECT_EQ(plane->shipTransform->localEulerAngles(), Vector3::zero()) << "only the owner steers";
}

TEST_F(AircraftFlightTest, TheStabiliserWorksOnlyBelowTheSignedThresholdWithTheNoseNearTheHorizon) {
    struct Case {
        float x, y, pitch;
        bool stabilises;
    };
    // The cases bracket the limits: an input of 0.005 passes and 0.02 does not, a nose 40 degrees
    // off the horizon passes and one 50 degrees off does not.
    for (const Case& c :
         {Case{-1, 0, 0, true}, Case{1, 0, 0, false}, Case{0, 0, 0, true}, Case{0.005F, -0.5F, 0, true},
          Case{0.02F, 0, 0, false}, Case{0, 0.5F, 0, false}, Case{0, 0, -50, false}, Case{0, 0, 40, true}}) {
        plane->transform()->SetRotation(Quaternion::Euler(c.pitch, 0, 0));
        // Spin left from the case before would carry the nose away from the pitch just set.
        Body().SetAngularVelocity(Vector3::zero());
        hands.SetAxis("Turn Left/Right", c.x);
        hands.SetAxis("Turn Up/Down", c.y);
        t.Tick(2);
        EXPECT_EQ(plane->stabilization, c.stabilises) << c.x << ", " << c.y << ", " << c.pitch;
    }
}

TEST_F(AircraftFlightTest, AfterItsDelayTheStabiliserLevelsTheWingsKeepingTheHeading) {
    // Steering first switches the stabiliser off, so its delay starts anew when the stick is
    // released below.
    hands.SetAxis("Turn Left/Right", 1);
    t.Tick();
    ASSERT_FALSE(plane->stabilization);
    plane->transform()->SetRotation(Quaternion::Euler(0, 30, 40));
    Body().SetAngularVelocity(Vector3::zero());
    hands.SetAxis("Turn Left/Right", 0);
    // Ends inside the delay, so the roll of 40 must still be there.
    t.TickSeconds(0.16);
    ASSERT_TRUE(plane->stabilization);
    EXPECT_NEAR(plane->transform()->eulerAngles().z, 40, 0.5F) << "still waiting";
    t.TickSeconds(0.5);
    // By now 0.66 s have passed, of which 0.46 s were spent turning, the delay being 0.2 s: 40 -
    // 27.6 leaves about 12.4 degrees.
    EXPECT_NEAR(plane->transform()->eulerAngles().z, 40 - 0.46F * 60, 2.0F) << "60 degrees a second";
    t.TickSeconds(1);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, plane->transform()->eulerAngles().z), 0, 0.01F);
    // The level rotation is built from the aircraft's own forward, so the heading of 30 must
    // survive the roll.
    EXPECT_NEAR(plane->transform()->eulerAngles().y, 30, 0.5F);
}

TEST_F(AircraftFlightTest, FullRightSteeringBanksTheHullTowardsSeventyDegreesByThreePercentAStep) {
    hands.SetAxis("Turn Left/Right", 1);
    // The tick lets the steering take hold; the hull is then levelled by hand so that the next
    // call is exactly one step from zero.
    t.Tick();
    plane->shipTransform->SetLocalRotation(Quaternion::identity());
    plane->MovePlayer();
    EXPECT_NEAR(Roll(), -70 * 0.03F, 1e-3F);
    for (int i = 1; i < 10; ++i)
        plane->MovePlayer();
    // Each step leaves 97 percent of the remaining angle, so ten steps cover 1 - 0.97^10, about 26
    // percent, or some 18.4 degrees.
    EXPECT_NEAR(Roll(), -70 * (1 - std::pow(0.97F, 10.0F)), 1e-2F);
    // After 250 steps less than 0.04 degrees is left, well within the tolerance.
    t.TickSeconds(5);
    EXPECT_NEAR(Roll(), -70, 0.1F);
    // Half left steering asks for +35. From -70, which may read as 290, the short way is 105
    // degrees through zero; the long way round would be 255.
    hands.SetAxis("Turn Left/Right", -0.5F);
    t.TickSeconds(5);
    EXPECT_NEAR(Roll(), 35, 0.1F) << "back the short way";
}

TEST_F(AircraftFlightTest, SteeringIsTheTorqueAndAnUnsteeredTurnIsBraked) {
    // The spin is the angular velocity before the step and added the expected angular
    // acceleration, both in the aircraft's own frame.
    struct Case {
        float x, y;
        Vector3 spin, added;
    };
    // Pitch torque is twice the input; a spin left alone is braked by ten times itself.
    for (const Case& c : {Case{0.5F, 0, Vector3::zero(), Vector3(0, 0.5F, 0)},
                          Case{-1, 0.25F, Vector3::zero(), Vector3(0.5F, -1, 0)},
                          Case{0, 0, Vector3(0.2F, 0.3F, 0), Vector3(-2, -3, 0)}}) {
        hands.SetAxis("Turn Left/Right", c.x);
        hands.SetAxis("Turn Up/Down", c.y);
        t.Tick();
        // Heading east makes the aircraft's axes differ from the world's, so a torque applied in
        // the wrong frame would fail the comparison.
        plane->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        Body().SetAngularVelocity(plane->transform()->TransformDirection(c.spin));
        plane->MovePlayer();
        const Vector3 local = plane->transform()->InverseTransformDirection(Body().angularVelocity());
        // The acceleration acts for one step: a yaw input of 0.5 adds 0.5 * 0.02 = 0.01 to the
        // spin.
        EXPECT_LT((local - (c.spin + c.added * STEP)).magnitude(), 1e-5F) << c.x << ", " << c.y;
    }
}

TEST_F(AircraftFlightTest, EachStepOfAContactPushesTheAircraftOffAlongItsFirstNormal) {
    engine::Collision collision;
    collision.contacts.push_back({plane->transform()->position(), Vector3::up()});
    // The second contact has a sideways normal; the zero x velocity asserted below shows that it
    // is not used.
    collision.contacts.push_back({plane->transform()->position(), Vector3::right()});
    plane->OnCollisionEnter(collision);
    plane->OnCollisionStay(collision);
    // A collision without contact points must return before the first contact is read.
    plane->OnCollisionStay(engine::Collision{});
    EXPECT_EQ(Body().velocity().y, 0) << "the pushes go with the next step; a contact without points adds none";
    const float height = plane->transform()->position().y;
    // The flight sets the step's velocity along the heading; the pushes come on top of it.
    t.Tick();
    // The enter and the stay contribute 200 each, and the contact without points nothing.
    EXPECT_NEAR(Body().velocity().y, 400, 0.01F);
    EXPECT_NEAR(Body().velocity().x, 0, 0.01F);
    EXPECT_NEAR(plane->transform()->position().y - height, 400 * STEP, 0.01F);
}

TEST_F(AircraftFlightTest, TurnAroundWaitsForTheReloadThenHaltsAndReversesTheHeadingTwoFramesLater) {
    // The first half checks that a press during the reload changes nothing: no halt, no manoeuvre
    // and no announcement.
    plane->turnBackData.Reload(engine::Time::time());
    hands.Press("Turn Around");
    t.Tick();
    hands.Release("Turn Around");
    t.Tick();
    EXPECT_TRUE(plane->turnBackData.IsReloading());
    EXPECT_GT(Body().velocity().magnitude(), 1) << "nothing while reloading";
    EXPECT_EQ(told, (std::vector<bool>{}));

    plane->turnBackData.Wait();
    told.clear();
    // Gives the aircraft a spin, so that the zero angular velocity below proves the press removed
    // it.
    Body().SetAngularVelocity(Vector3(0, 0.5F, 0));
    hands.Press("Turn Around");
    t.Tick();
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_EQ(Body().velocity(), Vector3::zero());
    EXPECT_EQ(Body().angularVelocity(), Vector3::zero());
    EXPECT_EQ(plane->turnBackData.State(), TurnBackStateEnum::Start);
    const Quaternion start = plane->transform()->rotation();
    hands.Release("Turn Around");
    t.Tick();
    // One frame is spent in Start and the next only changes the state, so the rotation still
    // equals the one at the press.
    EXPECT_EQ(plane->turnBackData.State(), TurnBackStateEnum::Turn90);
    EXPECT_EQ(plane->transform()->rotation(), start);
    t.Tick();
    EXPECT_GT(Quaternion::Angle(plane->transform()->rotation(), start), 1) << "turning two frames later";

    ASSERT_TRUE(t.TickUntil([&] { return plane->turnBackData.IsEnding(); }, 400));
    // The flight began due north, so a finished manoeuvre points back within a degree.
    EXPECT_NEAR(Vector3::Angle(plane->transform()->forward(), Vector3::back()), 0, 1);
    EXPECT_TRUE(t.TickUntil([&] { return plane->turnBackData.IsWaiting(); }, 600));
    // The start announced true, and one false has followed by the time the reload is over.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(AircraftFlightTest, AKillDuringTheManoeuvreAndTheAircraftsAppearanceRestartTheReload) {
    EventInfo_III killed(plane->PlayerId(), 2, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    // While the turn-around is waiting, a kill has nothing to break off and must not cost the
    // player a reload.
    EXPECT_TRUE(plane->turnBackData.IsWaiting()) << "no manoeuvre under way";
    plane->turnBackData.Start(*plane->transform(), engine::Time::time());
    // One second in, the manoeuvre is still under way, so the same event now breaks it off and the
    // reload begins at 0 percent.
    t.TickSeconds(1);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_TRUE(plane->turnBackData.IsReloading());
    EXPECT_EQ(plane->turnBackData.PercentageReload(engine::Time::time()), 0);

    // Made ready again, so that the reload seen next can come only from the appearance event.
    plane->turnBackData.Wait();
    EventInfo_SimpleEvent appeared;
    Dispatcher::Send<EventId::MainTankAppeared>(appeared);
    EXPECT_TRUE(plane->turnBackData.IsReloading());
    EXPECT_EQ(plane->turnBackData.PercentageReload(engine::Time::time()), 0);
}

TEST_F(AircraftFlightTest, TheEngineSoundsStrainedDuringTheManoeuvre) {
    auto* source = plane->gameObject()->AddComponent<engine::AudioSource>();
    plane->engineAudio = source;
    // A static setting: it is put back at the end of the test, which has no ASSERT that could
    // return before that.
    const auto savedVolume = Settings::battleSettingsSoundVolume.Get();
    Settings::battleSettingsSoundVolume = [] { return std::optional<float>(0.8F); };
    const float volume = Settings::SoundVolume();
    struct Case {
        TurnBackStateEnum state;
        float pitch, volume;
    };
    // The same engine load is used throughout, so the differences come from the state: Turn90
    // raises the pitch by 0.1 and lowers the volume by 0.1, while the other three sound alike.
    for (const Case& c : {Case{TurnBackStateEnum::Waiting, 1.875F, volume * 0.875F},
                          Case{TurnBackStateEnum::Turn90, 1.975F, volume * 0.875F - 0.1F},
                          Case{TurnBackStateEnum::Ending, 1.875F, volume * 0.875F},
                          Case{TurnBackStateEnum::Reloading, 1.875F, volume * 0.875F}}) {
        plane->turnBackData.SetState(c.state);
        plane->SetEngineNoise(0.5F);
        EXPECT_FLOAT_EQ(source->pitch(), c.pitch) << static_cast<int>(c.state);
        EXPECT_FLOAT_EQ(source->volume(), c.volume) << static_cast<int>(c.state);
    }
    // Unequal inputs of opposite sign show that the larger magnitude counts: 0.5 * 0.08 adds 0.04
    // to the pitch, where 0.25 would add 0.02.
    hands.SetAxis("Turn Up/Down", -0.5F);
    hands.SetAxis("Turn Left/Right", 0.25F);
    t.Tick();
    // The state is set again after the tick, so that only the steering can alter the pitch.
    plane->turnBackData.SetState(TurnBackStateEnum::Waiting);
    plane->SetEngineNoise(0.5F);
    EXPECT_FLOAT_EQ(source->pitch(), 1.875F + 0.5F * 0.08F) << "the stronger steering";
    Settings::battleSettingsSoundVolume = savedVolume;
}

TEST_F(AircraftFlightTest, TheMuzzleIsSearchedForAgainUntilTheTemplateHasOne) {
    // This first search finds nothing, and the failure must not be remembered: the muzzle added
    // next has to be found.
    EXPECT_EQ(plane->CannonEnd(), nullptr);
    engine::Transform* muzzle = engine::GameObject::Create("CannonEnd", plane->transform())->transform();
    EXPECT_EQ(plane->CannonEnd(), muzzle);
    EXPECT_EQ(plane->IndicatorPoint(), nullptr);
    EXPECT_EQ(plane->ShotPoint(), plane->transform()) << "without the WWII aircraft's point";
    EXPECT_EQ(plane->IndicatorDeltaOffset(), Vector3(0, 5, 0));
}

// An aileron on the sideways steering and a propeller under the aircraft, animated by its controller.
struct Animated {
    Aileron* aileron = nullptr;
    Propeller* propeller = nullptr;
};
Animated Animate(AircraftController& aircraft) {
    Animated parts;
    parts.aileron = engine::GameObject::Create("Aileron", aircraft.transform())->AddComponent<Aileron>();
    parts.propeller =
        engine::GameObject::Create("Propeller", aircraft.transform())->AddComponent<Propeller>();
    aircraft.animationController = aircraft.gameObject()->AddComponent<AircraftAnimationController>();
    return parts;
}

TEST_F(AircraftFlightTest, ThePropellersTurnWithTheSpeedAndOnlyTheOwnAircraftDeflectsAndShakes) {
    const Animated own = Animate(*plane);
    // With a minimum of 0 and a closed throttle the required speed is 0, which is the one way to
    // see a propeller at rest here.
    plane->minSpeed = 0;
    throttle = 0;
    t.Tick(2);
    Quaternion before = own.propeller->transform()->localRotation();
    t.Tick();
    EXPECT_EQ(own.propeller->transform()->localRotation(), before) << "the throttle asks for no speed";
    throttle = 1;
    hands.SetAxis("Turn Left/Right", 1);
    t.Tick();
    before = own.propeller->transform()->localRotation();
    t.Tick();
    // 200 * 0.8 is 160 degrees a step, still below 180, so the angle between two rotations
    // measures it without ambiguity. The flown speed has had only two steps to grow and would give
    // far less.
    EXPECT_NEAR(Quaternion::Angle(before, own.propeller->transform()->localRotation()), 200 * 0.8F, 0.05F)
        << "the asked speed, not the flown one";
    // Each step closes an eighth of the gap to full deflection: 1 - 0.875^2 is about 0.234 after
    // two.
    EXPECT_NEAR(own.aileron->storedTurningValue, 1 - std::pow(1 - 0.125F, 2.0F), 1e-3F)
        << "smoothed over two steps";
    const float shake = plane->Body()->localPosition().magnitude();
    EXPECT_GT(shake, 0);
    // The shake is bounded by the flown speed; the small addition allows for rounding.
    EXPECT_LE(shake, plane->CurrentSpeed() * 0.000125F + 1e-6F);

    AircraftController* copy = Spawn("Copy", 2001);
    const Animated other = Animate(*copy);
    battle::testing::StreamInPlay(*copy);
    t.Tick();
    // The streamed and the current speed are both 50, so the copy's estimate stays put during the
    // tick and its propeller turns 40 degrees.
    copy->correctVelocity = Vector3(0, 0, 50);
    copy->currentSpeed = 50;
    before = other.propeller->transform()->localRotation();
    t.Tick();
    EXPECT_NEAR(Quaternion::Angle(before, other.propeller->transform()->localRotation()), 50 * 0.8F, 0.05F)
        << "a copy's own estimate";
    EXPECT_EQ(other.aileron->storedTurningValue, 0);
    EXPECT_EQ(copy->Body()->localPosition(), Vector3::zero());

    // Out of play the body must go back to its rest position and not stay at the last shake
    // offset.
    plane->SetIsAvailable(false);
    t.Tick();
    EXPECT_EQ(plane->Body()->localPosition(), Vector3::zero()) << "an aircraft out of play rests";
}

// A person at the keyboard flies through the input facade and the title's keys: the right arrow turns the
// aircraft right, the up arrow dips its nose as the stick pushed up does, and R turns it about.
TEST_F(AircraftFlightTest, APersonsRightArrowTurnsTheAircraftRightUpArrowDipsItsNoseAndRTurnsItAbout) {
    // The hook refers to this local object, which ends with the test body; TearDown puts the saved
    // hook back before it does anything else.
    InputFacadeControls facade;
    VehicleController::controls = [&facade] { return &facade; };
    Halvo::Input::GetButton("Fire Primary");  // the facade's set-up, with this process's title
    Halvo::Input::UpdateMapsStatus(Interface::CloudDuelist);
    const auto heading = [this] { return plane->transform()->eulerAngles(); };
    // Half a second of free flight comes before the reference heading is read.
    t.TickSeconds(0.5F);
    const Vector3 level = heading();
    engine::Keyboard::Press(engine::KeyCode::RightArrow);
    t.TickSeconds(0.5F);
    engine::Keyboard::Release(engine::KeyCode::RightArrow);
    // The signed difference stays right when the heading passes 360.
    const float turned = engine::Mathf::DeltaAngle(level.y, heading().y);
    EXPECT_GT(turned, 5) << "a right turn";
    EXPECT_LT(std::fabs(engine::Mathf::DeltaAngle(level.x, heading().x)), 1) << "no pitch";
    // Two seconds without a key let the spin brake away, so the turn does not disturb the pitch
    // check.
    t.TickSeconds(2);

    engine::Keyboard::Press(engine::KeyCode::UpArrow);
    t.TickSeconds(0.5F);
    engine::Keyboard::Release(engine::KeyCode::UpArrow);
    // A forward y of -0.2 is a nose about 11.5 degrees below the horizon.
    EXPECT_LT(plane->transform()->forward().y, -0.2F) << "the nose dips, as with the stick pushed up";
    t.TickSeconds(2);

    plane->turnBackData.Wait();
    told.clear();
    engine::Keyboard::Press(engine::KeyCode::R);
    t.Tick();
    engine::Keyboard::Release(engine::KeyCode::R);
    t.Tick(3);
    // Four ticks are far too few to finish the manoeuvre and its reload, so no false may follow
    // yet.
    EXPECT_EQ(told, std::vector<bool>{true}) << "the manoeuvre started";
}

}  // namespace
