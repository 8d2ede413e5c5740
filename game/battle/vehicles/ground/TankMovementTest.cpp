/*
 * Checks the movement step shared by ground tanks, their collision sound, and the position stream
 * between clients. The first fixture skips the spawn and replaces the ground check, controls and
 * zoom, so one step can be run from chosen velocities and compared with exact numbers. Its body
 * has no gravity, which leaves the movement code as the source of the changes. The second fixture
 * runs three clients in one room, each with its own copy of a tank, and shows that a copy takes
 * states from the tank's owner and not from another client.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecord.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioTesting.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleStream.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A tank whose ground the test decides.
class GroundedTank : public TankController {
public:
    // Replaces the result of the wheels, which these tanks do not have; without wheels the owner's
    // own check would report the tank in the air.
    bool ground = true;
    bool CheckIsOnGround() override { return ground; }
};

// A tank of the battle without a spawn, driven by scripted controls, at one fixed step a frame, on a body
// that gravity leaves alone so that only the movement step changes its velocity. Its top speed is 1.
class TankMovementUnderCinderVale : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    engine::testing::LogCapture log;
    // Declared before the hooks that read it, as is the zoom flag. Members are destroyed in
    // reverse order, so the hooks go first and do not outlive what they point to.
    ScriptedControls hands;
    bool zoomed = false;
    core::HookSwap<decltype(VehicleController::controls)> controls{VehicleController::controls,
                                                                   [this] { return &hands; }};
    core::HookSwap<decltype(VehicleLinks::isCameraZoomed)> zoom{VehicleLinks::isCameraZoomed,
                                                                [this] { return zoomed; }};
    GroundedTank* tank = nullptr;
    engine::Rigidbody* body = nullptr;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        // Opened before the tank is made, so that the tank has a battle to refer to.
        BattleRegistry::Open(GameObject::Create("Battle"), nullptr, 0);
        tank = Make(true);
        body = tank->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
    }
    // The invert setting is static and would otherwise reach the next test, also when a case
    // changed it last.
    void TearDown() override { ProfileInfo::isInvert = false; }

    // Makes either the local player's tank or another player's copy. They differ in layer, name
    // and player number, and just the own tank gets a network view.
    static GroundedTank* Make(bool own) {
        auto* object = GameObject::Create(own ? "Tank" : "Clone");
        object->SetLayer(engine::LayerMask::NameToLayer(own ? "Player" : "Enemy"));
        object->AddComponent<engine::BoxCollider>();
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        if (own)
            object->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        auto* made = object->AddComponent<GroundedTank>();
        made->data = std::make_shared<TankData>();
        made->data->playerId = own ? 1 : 2;
        // The pure speed of 10 becomes a top speed of 1, so the throttle and the expected speed
        // are the same number.
        made->SetMaxSpeedPure(10);
        // A turn speed of exactly the top speed at full steering keeps the cases' numbers plain.
        made->rotationSpeedQualifier = 1;
        return made;
    }
    // Throttle and steering as held from the next frame, whose step moves the tank once.
    void Drive(float throttle, float steering) {
        hands.SetAxis("Move Forward/Backward", throttle);
        hands.SetAxis("Turn Left/Right", steering);
        t.Tick();
    }
    // One more movement step of the current controls from the body's velocities given, in the tank's space.
    void StepFrom(Vector3 localVelocity, Vector3 localAngular = Vector3::zero()) {
        // The body takes velocities in world space, so the tank's directions are turned first; the
        // cases then read the same whatever way the tank faces.
        body->SetVelocity(tank->transform()->TransformDirection(localVelocity));
        body->SetAngularVelocity(tank->transform()->TransformDirection(localAngular));
        // Called directly rather than through a frame, so no physics step with its drag or
        // contacts comes between the velocities set above and those read afterwards.
        tank->MovePlayer();
    }
    Vector3 LocalVelocity() const { return tank->transform()->InverseTransformDirection(body->velocity()); }
    Vector3 LocalAngular() const {
        return tank->transform()->InverseTransformDirection(body->angularVelocity());
    }
};

TEST_F(TankMovementUnderCinderVale, OnlyTheOwnersCopyOfAnAvailableTankMovesAndACloneAlwaysStands) {
    ASSERT_FLOAT_EQ(tank->MaxSpeed(), 1);
    GroundedTank* clone = Make(false);
    // Set to false so that a true answer below cannot come from the test's own override.
    clone->ground = false;
    // The qualified name calls the real check and bypasses the override, for the clone here and
    // for the tank on the next line.
    EXPECT_TRUE(clone->TankController::CheckIsOnGround()) << "a clone stands whatever its wheels";
    EXPECT_FALSE(tank->TankController::CheckIsOnGround()) << "the owner's copy without wheels hangs";

    // The scripted controls are read through a static hook, so they are held while the clone moves
    // too, and its unchanged velocity is not for want of input.
    Drive(1, 1);
    auto* cloneBody = clone->GetComponent<engine::Rigidbody>();
    cloneBody->SetVelocity(Vector3(0, 0, 3));
    clone->MovePlayer();
    EXPECT_EQ(cloneBody->velocity(), Vector3(0, 0, 3));

    tank->SetIsAvailable(false);
    // The full throttle from before is still held, so the 3 stays just because the tank is
    // unavailable; once available, the same call brings it to 1.
    StepFrom(Vector3(0, 0, 3));
    EXPECT_EQ(LocalVelocity(), Vector3(0, 0, 3)) << "unavailable";
    tank->SetIsAvailable(true);
    StepFrom(Vector3(0, 0, 3));
    EXPECT_NEAR(LocalVelocity().z, 1, 1e-5F) << "available: the asked speed";
}

TEST_F(TankMovementUnderCinderVale, OnTheGroundTheTankTakesTheAskedSpeedAndKeepsOnlyAStraightDrift) {
    // A heading off the world axes would expose any mix-up of the tank's space with the world's.
    tank->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
    struct Case {
        float throttle;
        Vector3 before;
        Vector3 after;
    };
    // 0.05 is the slowest speed asked for; 5 degrees the widest drift kept.
    const Case cases[] = {
        {0.05F, {0, 0, 2}, {0, 0, 0}},     {-0.05F, {0, 0, -2}, {0, 0, 0}},
        {0.06F, {0, 0, 2}, {0, 0, 0.06F}}, {-1, {0, 0, 2}, {0, 0, -1}},
        {1, {0.08F, 0, 1}, {0.08F, 0, 1}}, {1, {0.1F, 0, 1}, {0, 0, 1}},
        {1, {0.5F, -2, 0.5F}, {0, -2, 1}}, {1, {0, 0, -1}, {0, 0, 1}},
    };
    // Both limits are tried from each side. Throttle 0.05 gives 0 while 0.06 gives 0.06. A
    // sideways 0.08 against 1 forward is 4.6 degrees and stays; 0.1 against 1 is 5.7 degrees and
    // is removed. The case with -2 shows that vertical speed is left alone even when the sideways
    // part is dropped.
    for (const Case& c : cases) {
        // The frame run here moves the tank as well, but the next line overwrites the body's
        // velocity, so the result depends on the case's own starting value.
        Drive(c.throttle, 0);
        StepFrom(c.before);
        const Vector3 after = LocalVelocity();
        EXPECT_NEAR((after - c.after).magnitude(), 0, 1e-5F)
            << "throttle " << c.throttle << " from " << c.before.x << "," << c.before.y << "," << c.before.z
            << ": " << after.x << "," << after.y << "," << after.z;
    }
}

TEST_F(TankMovementUnderCinderVale, ATurnIsSetOnlyAboveItsThresholdHalvedInZoomAndReversedBackingWithInvert) {
    struct Case {
        const char* what;
        float throttle;
        float steering;
        bool zoomed;
        bool invert;
        float yaw;
    };
    // Much faster than any turn the cases set, whose largest is 0.015, so a yaw left alone cannot
    // be mistaken for one that was written.
    const Vector3 spin(0.2F, 0.7F, -0.1F);
    const Case cases[] = {
        {"at the threshold", 1, 0.1F, false, false, spin.y},
        {"above it", 1, 0.5F, false, false, 0.5F * 0.03F},
        {"zoomed", 1, 0.5F, true, false, 0.25F * 0.03F},
        {"zoomed to the threshold", 1, 0.2F, true, false, spin.y},
        {"backing", -1, 0.5F, false, false, 0.5F * 0.03F},
        {"backing, inverted", -1, 0.5F, false, true, -0.5F * 0.03F},
        {"forward, inverted", 1, -0.5F, false, true, -0.5F * 0.03F},
    };
    // Steering 0.5 at turn speed 1 gives 0.5 x 0.03 = 0.015 radians a second. Zoom halves the
    // steering before the threshold is tested: 0.2 becomes 0.1, which is not above it, and the old
    // yaw stays.
    for (const Case& c : cases) {
        zoomed = c.zoomed;
        ProfileInfo::isInvert = c.invert;
        Drive(c.throttle, c.steering);
        // The step starts without linear speed, so the tank counts as backing by its throttle of
        // -1 and not by the way it is rolling.
        StepFrom(Vector3::zero(), spin);
        const Vector3 after = LocalAngular();
        EXPECT_NEAR(after.y, c.yaw, 1e-5F) << c.what;
        EXPECT_NEAR(after.x, spin.x, 1e-5F) << c.what << ": pitch and roll stay";
        EXPECT_NEAR(after.z, spin.z, 1e-5F) << c.what;
    }
}

TEST_F(TankMovementUnderCinderVale, AirborneTheTankIsPulledDownHarderTheMoreItLeansAndNotDriven) {
    // Cleared before the first frame runs, so that no driven step adds speed.
    tank->ground = false;
    tank->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 90));
    Drive(1, 1);
    // Drive has already run one frame of the pull. Setting both velocities again leaves exactly
    // one step to measure.
    body->SetVelocity(Vector3(0, 0, 3));
    body->SetAngularVelocity(Vector3::zero());
    // A whole frame this time, so that a pull given to the body as a force is turned into velocity
    // by the physics step.
    t.Tick();
    // Lying on its side its up is the world's left: (down - up) x 45 over a step of 0.02 s.
    const Vector3 velocity = body->velocity();
    // 45 x 0.02 = 0.9, once to the right, away from the tank's own up, and once straight down.
    EXPECT_NEAR(velocity.x, 0.9F, 1e-3F);
    EXPECT_NEAR(velocity.y, -0.9F, 1e-3F);
    // On the ground, full throttle would have brought this to the top speed of 1.
    EXPECT_NEAR(velocity.z, 3, 1e-3F) << "the throttle does nothing in the air";
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0, 1e-4F) << "nor the steering";
}

TEST_F(TankMovementUnderCinderVale, OnlyAHardKnockAgainstAVehicleLayerSounds) {
    // The masks decide which layers count as vehicles for the knock, so they are set before the
    // first collision.
    tank->ResetMasks(true);
    audio::testing::MakeDispatcher();
    Settings::SetSoundVolume(0.5F);
    engine::AudioClip bump("Bump");
    bump.SetLength(1);
    tank->collisionSounds = {engine::Ref<engine::AudioClip>(&bump)};
    auto* enemy = GameObject::Create("Enemy");
    enemy->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
    auto* rock = GameObject::Create("Rock");
    rock->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    // Counts the starts of this one clip, so other sounds and other kinds of audio events do not
    // matter.
    const auto plays = [] {
        int count = 0;
        for (const engine::AudioEvent& event : engine::AudioRecord::Events())
            count += event.kind == engine::AudioEvent::Kind::Play && event.clip == "Bump";
        return count;
    };
    struct Case {
        GameObject* other;
        Vector3 relative;
        int plays;
    };
    // A relative speed of exactly 6 is silent and 6.01 sounds, so the limit itself is excluded.
    // The rock is hit five times as hard and stays silent because of its layer.
    const Case cases[] = {{enemy, {0, 6, 0}, 0}, {enemy, {0, 0, 6.01F}, 1}, {rock, {0, 0, 30}, 0}};
    for (const Case& c : cases) {
        // The record builds up over the test, so it is emptied to count one knock at a time.
        engine::AudioRecord::Clear();
        engine::Collision collision;
        collision.gameObject = c.other;
        collision.relativeVelocity = c.relative;
        tank->OnCollisionEnter(collision);
        EXPECT_EQ(plays(), c.plays) << c.other->name() << " at " << c.relative.magnitude();
    }
    // Sets up the last case and also lets go of the clip, which is local to this test while the
    // tank lives on after it.
    tank->collisionSounds.clear();
    engine::Collision hard;
    hard.gameObject = enemy;
    // Far above the limit and against the layer that sounded before, so the empty list is the one
    // reason for silence.
    hard.relativeVelocity = Vector3(0, 0, 30);
    engine::AudioRecord::Clear();
    tank->OnCollisionEnter(hard);
    EXPECT_EQ(plays(), 0) << "a tank without clips";
}

// Three players' clients in one room, each with its copy of Ann's tank (view 1001, actor 1): Ann's own,
// Bob's and Cid's clones.
class TankStreamAcrossClientsUnderCinderVale : public ::testing::Test {
protected:
    // The server is declared before the devices, so the devices, whose clients refer to it, are
    // destroyed first.
    battle::testing::ShipHooksAnswerNone hooks;
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients{1.0 / 50};
    struct Device {
        std::unique_ptr<battle::testing::RoomDevice> room;
        TankController* tank = nullptr;
    };
    std::vector<Device> devices;

    void SetUp() override {
        for (std::size_t i = 0; i < 3; ++i) {
            // Each client has its own world, and what is done inside As(i) happens in that
            // client's, so the same names and view numbers can exist three times.
            clients.Add();
            Device device;
            device.room = std::make_unique<battle::testing::RoomDevice>(server);
            device.room->client.ServiceEveryFrame();
            devices.push_back(std::move(device));
        }
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        // The others can join only a room that exists, so the first client has to be in it before
        // they start.
        ASSERT_TRUE(clients.TickUntil([&] { return clients.As(0, [&] { return Room(0).InRoom(); }); }));
        for (std::size_t i = 1; i < 3; ++i) {
            clients.As(i, [&] { ASSERT_TRUE(Room(i).JoinRoom("battle")); });
            // Waiting for one client before the next joins keeps the order of arrival fixed, and
            // with it the actor numbers 1, 2 and 3.
            ASSERT_TRUE(clients.TickUntil([&] { return clients.As(i, [&] { return Room(i).InRoom(); }); }));
        }
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] {
                BattleRegistry::Open(GameObject::Create("Battle"), nullptr, 0);
                auto* object = GameObject::Create("Tank_1");
                // Kinematic, so gravity does not move the tank and its position changes just by
                // the test or the stream.
                object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                auto* view = object->AddComponent<engine::rooms::NetworkView>();
                // The same number on all clients ties the three copies together, and it belongs to
                // actor 1, the owner.
                view->SetViewID(1001);
                devices[i].tank = object->AddComponent<TankController>();
                devices[i].tank->data = std::make_shared<TankData>();
                devices[i].tank->data->playerId = 1;
                // Lets the view carry this part's state: written on the owner's client, read on
                // the others.
                view->AddObserved(devices[i].tank->StreamPart());
            });
    }
    void TearDown() override {
        // Counts down with an unsigned index: the test comes before the decrement, so the body
        // sees 2, 1, 0 and the loop ends without wrapping round.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }
    // Whether client i's copy of the tank holds a received state at the position.
    bool HasStateAt(std::size_t i, Vector3 position) {
        // A received state may still wait in the stream's buffer or already have become the tank's
        // target position, so both places are searched. The comparison is exact, which works for
        // the whole numbers used here.
        return clients.As(i, [&] {
            const VehicleStream& stream = devices[i].tank->StreamPart();
            for (int k = 0; k < stream.TimestampCount(); ++k)
                if (stream.BufferedState(k).pos == position)
                    return true;
            return devices[i].tank->correctPosition == position;
        });
    }
};

TEST_F(TankStreamAcrossClientsUnderCinderVale, AStateOfTheTankSentByAnotherThanItsOwnerChangesNoCopy) {
    const Vector3 forged(50, 50, 50);
    // Client 2 is actor 3, who does not own view 1001.
    clients.As(2, [&] {
        using engine::rooms::Array;
        using engine::rooms::Value;
        const Array state{BattleValues::FromVector3(forged),
                          BattleValues::FromQuaternion(engine::Quaternion::identity()),
                          BattleValues::FromVector3(Vector3::zero()), Value(true)};
        // Wrapped as the stream sends it: the server's time, then a list of pairs of view number
        // and state. A malformed message would be dropped for its form and the test would prove
        // nothing about ownership.
        Room(2).RaiseEvent(engine::rooms::RoomViews::StreamEvent,
                           Value(Array{Value(Room(2).ServerTimestamp()),
                                       Value(Array{Value(Array{Value(1001), Value(state)})})}));
    });
    // Ten frames, 0.2 s, give the message time to reach the others before its absence is checked.
    clients.Tick(10);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(HasStateAt(i, forged)) << "client " << i;

    const Vector3 driven(3, 0, 7);
    // The counterpart to the first half: a state from the owner does arrive by the same route, so
    // the absence above is not caused by a stream that delivers nothing.
    clients.As(0, [&] { devices[0].tank->transform()->SetPosition(driven); });
    EXPECT_TRUE(clients.TickUntil([&] { return HasStateAt(1, driven) && HasStateAt(2, driven); }, 60))
        << "the owner's own states arrive";
}

}  // namespace
