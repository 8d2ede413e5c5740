/*
 * Feeds hand-made stream messages to vehicle clones in an in-process room and checks where
 * MoveClone puts them, what the buffer holds and what is logged. Clone builds a vehicle with its
 * view and turret, Send and SendShip pack the items in the order the stream reads them, and At
 * stamps them as coming from actor 2. State times are given relative to Now(), and the back time
 * of each clone is shifted to match.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleStream.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::rooms::Array;
using engine::rooms::Value;

// A vehicle kind with a turret, as the base stream serves it.
class TurretVehicle : public VehicleController {
public:
    // With a turret present the base stream reads a fifth item, the yaw that Send packs last.
    engine::Transform* Turret() const override { return turret.get(); }
};

// One client in an in-process room (actor 1) holding clones of actor 2's vehicles; the test writes their
// owner's stream messages itself at chosen room times.
class VehicleStreamTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;

    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        device.reset();
    }

    // The room's clock starts with the test, so states are stamped this far ahead and the clones look back
    // as much less: the blend sees the same times as it would a while into a battle.
    static constexpr double AHEAD = 10;
    // At a room clock of 0.2 s a state 0.7 s old would be stamped -0.5, which the unsigned
    // milliseconds cannot hold; ten seconds ahead it is 9.5.
    double Now() const { return device->client.ServiceTime() + AHEAD; }

    template <class Kind>
    Kind* Clone(int viewId) {
        engine::GameObject* object = engine::GameObject::Create("Clone_" + std::to_string(viewId));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        engine::GameObject* turret = engine::GameObject::Create("Turret");
        turret->transform()->SetParent(object->transform());
        auto* vehicle = object->AddComponent<Kind>();
        vehicle->SetTurret(turret->transform());
        // A back time of 0.6 becomes -9.4, and clock + 9.4 equals Now() - 0.6, the time MoveClone
        // then looks at.
        vehicle->interpolationBackTime -= static_cast<float>(AHEAD);
        views[vehicle] = view;
        return vehicle;
    }

    // Rounds to the nearest millisecond, so 9.3004 s becomes 9300; the view comes from the map
    // Clone fills, so the vehicle must have been made there.
    engine::rooms::MessageInfo At(VehicleController* vehicle, double seconds) {
        const auto ms = static_cast<std::uint32_t>(seconds * 1000.0 + 0.5);
        return {2, static_cast<std::int32_t>(ms), views[vehicle]};
    }

    void Send(VehicleController* vehicle, double time, Vector3 pos, float yaw, bool available = true) {
        Array items{BattleValues::FromVector3(pos),
                    BattleValues::FromQuaternion(Quaternion::Euler(0, yaw, 0)),
                    BattleValues::FromVector3(Vector3(1, 0, 0)), Value(available), Value(yaw)};
        engine::rooms::Stream stream(items);
        vehicle->OnPhotonSerializeView(stream, At(vehicle, time));
    }

    // A ship's message differs from the base one: a heading float replaces the quaternion and an
    // aim point the turret yaw.
    void SendShip(ShipController* ship, double time, Vector3 pos, float heading, Vector3 aim,
                  bool available = true) {
        Array items{BattleValues::FromVector3(pos), Value(heading), BattleValues::FromVector3(Vector3()),
                    Value(available), BattleValues::FromVector3(aim)};
        engine::rooms::Stream stream(items);
        ship->OnPhotonSerializeView(stream, At(ship, time));
    }

    std::map<VehicleController*, engine::rooms::NetworkView*> views;
};

TEST_F(VehicleStreamTest, ACloneSitsWhereTheStatesAroundTheTimeSixTenthsAgoPutIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, float>> states;  // seconds before now, x
        float expectedX;
    };
    // In the last case both states are later than now - 0.6, so the factor is 0 whether or not
    // rounding gives them equal stamps, and x is 3.
    const Case cases[] = {
        {"one state shows exactly", {{0.1, 4}}, 4},
        {"one state older than the back time shows exactly", {{2.0, 4}}, 4},
        {"states older than 0.6 s only: the newest", {{1.5, 1}, {1.0, 2}}, 2},
        {"0.2 s apart around the time: the matching fraction", {{0.7, 0}, {0.5, 10}}, 5},
        {"the sender stalled: no extrapolation past the newest", {{3.0, 0}, {2.0, 8}}, 8},
        {"two states 0.00005 s apart: the older", {{0.50003, 3}, {0.49998, 7}}, 3},
    };
    int viewId = 2001;
    for (const Case& c : cases) {
        // A fresh clone and view per case keep the states of one case out of the next.
        auto* clone = Clone<TurretVehicle>(viewId++);
        const double now = Now();
        for (const auto& [ago, x] : c.states)
            Send(clone, now - ago, Vector3(x, 0, 0), 0);
        clone->MoveClone();
        // Between states x moves 10 in 0.2 s, so 0.6 allows 12 ms to pass between Now() and
        // MoveClone.
        EXPECT_NEAR(clone->transform()->position().x, c.expectedX, 0.6F) << c.what;
        EXPECT_TRUE(clone->IsAvailable()) << c.what;
    }
}

TEST_F(VehicleStreamTest, TurretYawBlendsThroughZeroNotThroughTheBack) {
    auto* clone = Clone<TurretVehicle>(2001);
    const double now = Now();
    // The time shown lies halfway; plain numbers would average to 180, the short way round gives
    // 0.
    Send(clone, now - 0.7, Vector3(), 350);
    Send(clone, now - 0.5, Vector3(), 10);
    clone->MoveClone();
    float yaw = clone->Turret()->localEulerAngles().y;
    // Maps 359 to -1, so a yaw just short of a full turn counts as near zero.
    if (yaw > 180)
        yaw -= 360;
    EXPECT_NEAR(yaw, 0, 2.5F);
}

TEST_F(VehicleStreamTest, OutOfOrderStatesAreKeptInArrivalOrderAndLogged) {
    auto* clone = Clone<TurretVehicle>(2001);
    const double now = Now();
    Send(clone, now - 0.2, Vector3(2, 0, 0), 0);
    EXPECT_FALSE(log.Contains("State inconsistent"));
    // Later in arrival but earlier in time: index 0 now holds a smaller stamp than index 1, which
    // Push logs.
    Send(clone, now - 0.4, Vector3(1, 0, 0), 0);
    EXPECT_TRUE(log.Contains("State inconsistent"));
    EXPECT_EQ(clone->StreamPart().TimestampCount(), 2);
    EXPECT_FLOAT_EQ(clone->StreamPart().BufferedState(0).pos.x, 1);
    EXPECT_FLOAT_EQ(clone->StreamPart().BufferedState(1).pos.x, 2);
}

TEST_F(VehicleStreamTest, AnExplodedCloneStaysAtTheNewestStateWithItsTurretCentredAndALockedOneIsNotRevived) {
    auto* clone = Clone<TurretVehicle>(2001);
    const double now = Now();
    Send(clone, now - 0.3, Vector3(1, 0, 0), 40, false);
    clone->MoveClone();
    ASSERT_TRUE(clone->IsExploded());
    // Both states are later than the time shown, so a blend would give the older one at x 1; 6
    // proves the jump to the newest.
    Send(clone, now - 0.2, Vector3(6, 0, 0), 40, false);
    clone->MoveClone();
    EXPECT_FLOAT_EQ(clone->transform()->position().x, 6);
    EXPECT_NEAR(clone->Turret()->localEulerAngles().y, 0, 1e-3F);

    clone->SetIsLockedAvailability(true);
    Send(clone, now - 0.1, Vector3(7, 0, 0), 40, true);
    clone->MoveClone();
    EXPECT_FALSE(clone->IsAvailable());
}

TEST_F(VehicleStreamTest, AStateAboutAViewThisClientOwnsIsNotApplied) {
    // View 1001 belongs to this client, so the stream returns before it buffers anything.
    auto* own = Clone<TurretVehicle>(1001);
    Send(own, Now(), Vector3(9, 0, 0), 0);
    EXPECT_EQ(own->StreamPart().TimestampCount(), 0);
}

TEST_F(VehicleStreamTest, AShipCloneTakesOnlyTheHeadingAndBlendsTheAimPoint) {
    auto* ship = Clone<ShipController>(2001);
    const double now = Now();
    SendShip(ship, now - 0.7, Vector3(0, 0, 0), 90, Vector3(0, 0, 0));
    SendShip(ship, now - 0.5, Vector3(10, 0, 0), 90, Vector3(0, 0, 20));
    ship->MoveClone();
    const Vector3 euler = ship->transform()->eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3F);
    EXPECT_NEAR(euler.z, 0, 1e-3F);
    EXPECT_NEAR(euler.y, 90, 1e-2F);
    // The aim point covers 20 in 0.2 s, twice the pace of the position, hence twice its tolerance.
    EXPECT_NEAR(ship->TargetAimPoint().z, 10, 1.5F);
    EXPECT_NEAR(ship->transform()->position().x, 5, 0.75F);
    EXPECT_EQ(ship->StreamPart().BufferedState(0).timestamp, 0) << "a ship fills only its own buffer";
}

}  // namespace
