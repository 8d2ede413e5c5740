/*
 * Exercises the car's stream in two settings. The first fixture runs one client and calls
 * OnPhotonSerializeView by hand, with lists of values and timestamps of its choosing, then looks
 * at the fields, the buffered states and the turret. The second runs three clients in lockstep on
 * one in-process server, where the values really travel through the room and one client tries to
 * pass off its own as the owner's. MakeCar builds the car for both; what decides who owns it is
 * the view ID.
 */
#include "game/battle/vehicles/ground/TankStreamGH.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/roomviews/TransformView.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::Value;

constexpr float STEP = 0.02F;

// A wheeled armoured car with a turret and the room's transform synchronisation, as its template makes it:
// actor 1's when `viewId` is 1001, another player's copy for 2001.
TankControllerGH* MakeCar(int viewId, bool withTurret = true) {
    auto* object = engine::GameObject::Create("Car_" + std::to_string(viewId));
    // Kept inactive while the parts go on and switched on last, so the car starts with its view ID
    // and its turret in place.
    object->SetActive(false);
    object->AddComponent<engine::rooms::NetworkView>()->SetViewID(viewId);
    object->AddComponent<engine::rooms::TransformView>();
    auto* car = object->AddComponent<TankControllerGH>();
    if (withTurret)
        engine::GameObject::Create("Turret",
                                   engine::GameObject::Create("Body", object->transform())->transform());
    object->SetActive(true);
    car->transformView = object->GetComponent<engine::rooms::TransformView>();
    return car;
}

// One client in an in-process room (actor 1) with its own car and a copy of actor 2's; the test writes and
// reads the stream itself at chosen room times.
class TankStreamGHTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
    }

    // The room's clock starts with the test: states are stamped this far ahead and the copy looks back as
    // much less.
    static constexpr double AHEAD = 10;
    double Now() const { return device->client.ServiceTime() + AHEAD; }

    TankControllerGH* Clone(bool withTurret = true) {
        TankControllerGH* car = MakeCar(2001, withTurret);
        // The copy looks at room time minus this value, so taking 10 off moves its moment 10
        // seconds ahead, onto the same shifted scale as Now().
        car->interpolationBackTime -= static_cast<float>(AHEAD);
        return car;
    }
    static Array Written(TankControllerGH& car) {
        engine::rooms::Stream stream(true);
        car.OnPhotonSerializeView(stream, {1, 0, car.PhotonView()});
        return stream.Values();
    }
    void Send(TankControllerGH& car, double time, std::int16_t steering, bool available, float yaw = 0) {
        // The same layout as the owner writes: the yaw is there only if the car has a turret.
        Array items{Value(steering), Value(available)};
        if (car.Turret() != nullptr)
            items.emplace_back(yaw);
        Read(car, time, items);
    }
    static void Read(TankControllerGH& car, double time, Array items) {
        engine::rooms::Stream stream(items);
        // Stamps are whole milliseconds; the added 0.5 rounds instead of cutting off, so 12.3456 s
        // becomes 12346. Going through the unsigned type lets a large clock value wrap into the
        // signed field.
        const auto ms = static_cast<std::uint32_t>(time * 1000.0 + 0.5);
        car.OnPhotonSerializeView(stream, {2, static_cast<std::int32_t>(ms), car.PhotonView()});
    }

    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
};

TEST_F(TankStreamGHTest, TheOwnerWritesWholeDegreesOfSteeringTheFlagAndTheTurretsYaw) {
    TankControllerGH* own = MakeCar(1001);
    ASSERT_TRUE(own->IsMine());
    own->Turret()->SetLocalEulerAngles(Vector3(0, 30, 0));
    struct Case {
        float steering;
        std::int16_t sent;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both signs are cut towards zero, values beyond 16 bits stop at the range's ends, and NaN and
    // infinity are sent as 0.
    for (const Case& c : {Case{12.7F, 12}, Case{-12.7F, -12}, Case{0.4F, 0}, Case{nan, 0}, Case{1e9F, 32767},
                          Case{-1e9F, -32768}, Case{std::numeric_limits<float>::infinity(), 0}}) {
        own->steering = c.steering;
        const Array items = Written(*own);
        ASSERT_EQ(items.size(), 3U);
        ASSERT_TRUE(items[0].IsInt16()) << c.steering;
        EXPECT_EQ(items[0].AsInt16(), c.sent) << c.steering;
        EXPECT_EQ(items[1].AsBool(false), true);
        EXPECT_NEAR(items[2].AsFloat(), 30, 1e-3F);
    }
    EXPECT_EQ(Written(*MakeCar(1002, false)).size(), 2U) << "no turret, no yaw";
}

TEST_F(TankStreamGHTest, ACopyThatComesBackToLifeIsPutOutOfSightOnceWhileItsPoseCatchesUp) {
    TankControllerGH* car = Clone();
    // The teleport needs a change from out of play to in play, so the copy is first taken out.
    car->SetIsAvailable(false);
    car->transform()->SetPosition(Vector3(5, 0, 5));
    Send(*car, Now(), 4, true, 90);
    EXPECT_TRUE(car->IsAvailable());
    EXPECT_EQ(car->correctSteering, 4);
    EXPECT_EQ(car->transform()->position(), Vector3(10000, 0, 0));
    EXPECT_NEAR(car->Turret()->localEulerAngles().y, 90, 1e-3F);
    EXPECT_FALSE(car->transformView->enabled()) << "the synchronisation pauses";
    // Plays the part of the synchronisation moving the car; a second teleport would overwrite it
    // with 10000.
    car->transform()->SetPosition(Vector3(1, 0, 1));
    Send(*car, Now(), 4, true, 90);
    EXPECT_EQ(car->transform()->position(), Vector3(1, 0, 1)) << "alive already: no second teleport";
    // 0.25 s is still inside the 0.3 s pause and the next 0.1 s brings it to 0.35.
    t.TickSeconds(0.25);
    EXPECT_FALSE(car->transformView->enabled());
    t.TickSeconds(0.1);
    EXPECT_TRUE(car->transformView->enabled()) << "0.3 s later";
}

TEST_F(TankStreamGHTest, ACopyTurnsTowardsTheStateAfterItsMomentOrTakesTheNewestAtOnce) {
    TankControllerGH* car = Clone();
    // One state ahead of the copy's moment: it is the one.
    Send(*car, Now() + 1, 2, true, 2);
    // With steps of 0.02 s one call may turn 3.6 degrees, so a target of 2 is reached at once.
    car->MoveClone();
    EXPECT_FLOAT_EQ(car->cloneSteer, 2);
    // Four ahead: the second oldest.
    for (const std::int16_t steering : {-2, 2, 2})
        Send(*car, Now() + 1, steering, true, steering);
    // Back to 0 on both parts, so that -2 lies within one step. The buffer now holds 2, -2, 2, 2
    // from oldest to newest, and the second of them is the target.
    car->cloneSteer = 0;
    car->Turret()->SetLocalRotation(Quaternion::identity());
    car->MoveClone();
    EXPECT_FLOAT_EQ(car->cloneSteer, -2);
    // Euler angles may read 358 for -2; DeltaAngle compares them as the same direction.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, car->Turret()->localEulerAngles().y), -2, 1e-3F);
    // At most 180 degrees a second.
    TankControllerGH* turning = Clone();
    Send(*turning, Now() + 1, 90, true, 90);
    // Gives deltaTime the fixed step of 0.02 s, from which the expected 3.6 degrees follow.
    t.Tick();
    turning->MoveClone();
    EXPECT_NEAR(turning->cloneSteer, 180 * STEP, 1e-3F);
    EXPECT_NEAR(turning->Turret()->localEulerAngles().y, 180 * STEP, 1e-3F);
    // Every state behind the moment: the newest, at once.
    Send(*car, Now() - 5, 40, true, 40);
    // A limited turn could add no more than 3.6 degrees here, so 40 shows that the newest state
    // was copied directly.
    car->MoveClone();
    EXPECT_FLOAT_EQ(car->cloneSteer, 40);
    EXPECT_NEAR(car->Turret()->localEulerAngles().y, 40, 1e-3F);
}

TEST_F(TankStreamGHTest, ValuesOfOtherTypesOrNotFiniteLeaveTheCopysOwnAndATurretlessCopyReadsTwo) {
    TankControllerGH* car = Clone();
    Send(*car, Now(), 7, true, 15);
    // A float for the steering, an integer for the flag and a NaN yaw: each is refused on its own,
    // yet the message still adds a state, which makes two.
    Read(*car, Now(), Array{Value(1.5F), Value(3), Value(std::numeric_limits<float>::quiet_NaN())});
    EXPECT_EQ(car->correctSteering, 7);
    EXPECT_TRUE(car->IsAvailable());
    EXPECT_FLOAT_EQ(car->correctTurretAngle, 15);
    EXPECT_EQ(car->Stream().TimestampCount(), 2);

    TankControllerGH* bare = Clone(false);
    Send(*bare, Now(), -9, true);
    EXPECT_EQ(bare->correctSteering, -9);
    EXPECT_EQ(bare->Stream().BufferedStateGH(0).steering, -9);
}

TEST_F(TankStreamGHTest, ACopysTurnIsItsRotationBetweenTheLastTwoFrames) {
    TankControllerGH* car = Clone();
    t.Tick();
    car->StoreCloneRotation();
    car->transform()->SetRotation(Quaternion::Euler(0, 3, 0));
    car->StoreCloneRotation();
    // 3 degrees in one 0.02 s frame is 150 degrees a second, about 2.618 radians a second.
    EXPECT_NEAR(car->AngularVelocity().y, 3 * engine::Mathf::Deg2Rad / STEP, 1e-3F);
    EXPECT_EQ(engine::GameObject::Create("Loose")->AddComponent<TankControllerGH>()->AngularVelocity(),
              Vector3::zero())
        << "no view";
}

// Three players' clients in one room: Ann owns car 1 (view 1001), Bob forges, Cid watches. Each client holds
// the car with its stream and transform synchronisation on its view.
class TankStreamGHAcrossClientsTest : public ::testing::Test {
protected:
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients{1.0 / 50};
    std::vector<std::unique_ptr<battle::testing::RoomDevice>> rooms;
    std::vector<TankControllerGH*> cars;

    void SetUp() override {
        for (std::size_t i = 0; i < 3; ++i) {
            clients.Add();
            rooms.push_back(std::make_unique<battle::testing::RoomDevice>(server));
            rooms.back()->client.ServiceEveryFrame();
        }
        clients.As(0, [&] { ASSERT_TRUE(rooms[0]->client.CreateRoom("battle")); });
        ASSERT_TRUE(
            clients.TickUntil([&] { return clients.As(0, [&] { return rooms[0]->client.InRoom(); }); }));
        for (std::size_t i = 1; i < 3; ++i) {
            clients.As(i, [&] { ASSERT_TRUE(rooms[i]->client.JoinRoom("battle")); });
            ASSERT_TRUE(
                clients.TickUntil([&] { return clients.As(i, [&] { return rooms[i]->client.InRoom(); }); }));
        }
        // Every client builds view 1001, which belongs to actor 1, so client 0 has the owner's car
        // and the others have copies.
        for (std::size_t i = 0; i < 3; ++i)
            clients.As(i, [&] {
                TankControllerGH* car = MakeCar(1001);
                car->PhotonView()->AddObserved(car->StreamPart());
                car->SetIsAvailable(true);
                cars.push_back(car);
            });
        clients.As(0, [&] {
            cars[0]->steering = 12.7F;
            cars[0]->Turret()->SetLocalEulerAngles(Vector3(0, 20, 0));
            cars[0]->transform()->SetPosition(Vector3(3, 0, 4));
        });
        clients.Tick(30);
    }
    void TearDown() override {
        // Each client is taken down in its own context, the last to join first; the stream leaves
        // the view while both still exist.
        for (std::size_t i = rooms.size(); i-- > 0;)
            clients.As(i, [&] {
                cars[i]->PhotonView()->RemoveObserved(cars[i]->StreamPart());
                Dispatcher::ResetForTests();
                rooms[i].reset();
            });
    }
};

TEST_F(TankStreamGHAcrossClientsTest, OnlyTheOwnersStreamAndPoseMoveTheCopies) {
    for (std::size_t i : {1U, 2U})
        clients.As(i, [&] {
            EXPECT_EQ(cars[i]->correctSteering, 12) << i;
            EXPECT_FLOAT_EQ(cars[i]->correctTurretAngle, 20) << i;
            EXPECT_NEAR((cars[i]->transform()->position() - Vector3(3, 0, 4)).magnitude(), 0, 1e-3F) << i;
        });
    // Every forged value differs from the owner's: position 50, 50, 50 against 3, 0, 4, steering
    // -40 against 12, yaw 170 against 20, out of play against in play. One that got through would
    // show.
    const Value forgedPose(
        Array{Value(50.0F), Value(50.0F), Value(50.0F), Value(0.0F), Value(1.0F), Value(0.0F), Value(0.0F)});
    // Repeated over 20 frames while the owner goes on streaming, so a forged value would have many
    // chances to take hold.
    for (int frame = 0; frame < 20; ++frame) {
        clients.As(1, [&] {
            const Array update{
                Value(1001), Value(Array{forgedPose, Value(std::int16_t{-40}), Value(false), Value(170.0F)})};
            rooms[1]->client.RaiseEvent(engine::rooms::RoomViews::StreamEvent,
                                        Value(Array{Value(0), Value(Array{Value(update)})}));
        });
        clients.Tick();
    }
    clients.As(2, [&] {
        EXPECT_EQ(cars[2]->correctSteering, 12);
        EXPECT_FLOAT_EQ(cars[2]->correctTurretAngle, 20);
        EXPECT_TRUE(cars[2]->IsAvailable());
        EXPECT_NEAR((cars[2]->transform()->position() - Vector3(3, 0, 4)).magnitude(), 0, 1e-3F);
    });
}

}  // namespace
