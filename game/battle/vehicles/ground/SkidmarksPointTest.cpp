#include "game/battle/vehicles/ground/SkidmarksPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/Skidmarks.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A wheel that stands where the test says, on ground while `onGround`.
class GroundedWheel : public engine::Script, public ISkidmarksHittable {
public:
    bool onGround = true;

    bool HasSkidmarksPoint() const override { return claimed; }
    void SetHasSkidmarksPoint(bool value) override { claimed = value; }
    bool IsHitGround() const override { return onGround; }
    // Reports a touch half a unit under the wheel with the normal straight up. In the air it
    // returns false and leaves both outputs as they were.
    bool TryGetGroundTouchHit(Vector3& point, Vector3& normal) const override {
        if (!onGround)
            return false;
        point = transform()->position() - Vector3(0, 0.5F, 0);
        normal = Vector3(0, 1, 0);
        return true;
    }

private:
    bool claimed = false;
};

// A vehicle of player 3 on the map with the scene's skid marks. Its parts are added while it is inactive, so
// that they wake together as a template's do.
class SkidmarksPointTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    Skidmarks* marks = nullptr;
    GameObject* vehicle = nullptr;

    void SetUp() override {
        // The marks come before the vehicle because an emitter looks up the instance just once, in
        // Awake.
        marks = GameObject::Create("Skidmarks")->AddComponent<Skidmarks>();
        t.Tick();
        vehicle = GameObject::Create("Tank");
        vehicle->SetActive(false);
        auto* controller = vehicle->AddComponent<VehicleController>();
        controller->data = std::make_shared<TankData>();
        controller->data->playerId = 3;
    }
    // The dispatcher is static, so without a reset its state would carry over into the next test.
    void TearDown() override { Dispatcher::ResetForTests(); }

    GroundedWheel* AddWheel(const std::string& name, Vector3 local) {
        auto* object = GameObject::Create(name, vehicle->transform());
        object->transform()->SetLocalPosition(local);
        return object->AddComponent<GroundedWheel>();
    }
    SkidmarksPoint* AddPoint(const std::string& name, Vector3 local) {
        auto* object = GameObject::Create(name, vehicle->transform());
        object->transform()->SetLocalPosition(local);
        return object->AddComponent<SkidmarksPoint>();
    }
    // What a vehicle does each physics step for one emitter.
    static void Step(SkidmarksPoint& point) {
        // The check has to come first: it stores the touch point and normal that Draw uses.
        if (point.CheckGroundContact())
            point.Draw();
        else
            point.Chop();
    }
    void DriveTo(float z, SkidmarksPoint& point) {
        // The wheels are children of the vehicle, so moving it moves their touch point by the same
        // amount.
        vehicle->transform()->SetPosition(Vector3(0, 0, z));
        Step(point);
    }
    const Skidmarks::MarkSection& Section(int slot) const {
        // at() throws for a slot that doesn't exist, so a missing section fails the test instead
        // of reading past the end.
        return marks->Sections().at(static_cast<size_t>(slot));
    }
};

TEST_F(SkidmarksPointTest, EachEmitterClaimsTheNearestFreeWheelAndEmittersMadeFirstChooseFirst) {
    GroundedWheel* frontLeft = AddWheel("Wheel_FL", Vector3(-1, 0, 2));
    GroundedWheel* backLeft = AddWheel("Wheel_BL", Vector3(-1, 0, -2));
    GroundedWheel* backRight = AddWheel("Wheel_BR", Vector3(1, 0, -2));
    // Both emitters are nearest the back-left wheel; the first takes it, the second the next nearest.
    SkidmarksPoint* first = AddPoint("Skid_1", Vector3(-1, 0, -1.9F));
    // Squared distances from here are 0.01 + 0.01 = 0.02 to the back-left wheel, 3.61 + 0.01 =
    // 3.62 to the back-right and 0.01 + 16.81 = 16.82 to the front-left. With the back-left taken,
    // the back-right wins.
    SkidmarksPoint* second = AddPoint("Skid_2", Vector3(-0.9F, 0, -2.1F));
    // All three wheels lie equally far from the middle, 1 + 4 = 5 squared, so the claims already
    // made decide: the third emitter gets the front-left wheel and the fourth gets none.
    SkidmarksPoint* third = AddPoint("Skid_3", Vector3(0, 0, 0));
    SkidmarksPoint* fourth = AddPoint("Skid_4", Vector3(0, 0, 0));
    // The claims happen here, when every wheel is already in place, so the order of the emitters
    // alone settles who chooses first.
    vehicle->SetActive(true);

    EXPECT_EQ(first->ClosestWheel(), backLeft);
    EXPECT_EQ(second->ClosestWheel(), backRight);
    EXPECT_EQ(third->ClosestWheel(), frontLeft);
    EXPECT_EQ(fourth->ClosestWheel(), nullptr) << "every wheel feeds one emitter at most";
    EXPECT_TRUE(frontLeft->HasSkidmarksPoint() && backLeft->HasSkidmarksPoint() &&
                backRight->HasSkidmarksPoint());
    EXPECT_EQ(first->vehicleController.get(), vehicle->GetComponent<VehicleController>());
    EXPECT_EQ(first->skidmarks.get(), marks);
}

TEST_F(SkidmarksPointTest, ASecondEmitterOnAOneWheeledVehicleNeverDraws) {
    AddWheel("Wheel", Vector3(0, 0, 0));
    SkidmarksPoint* first = AddPoint("Skid_1", Vector3(0, 0, 0));
    SkidmarksPoint* second = AddPoint("Skid_2", Vector3(0, 0, 0));
    vehicle->SetActive(true);
    ASSERT_NE(first->ClosestWheel(), nullptr);
    ASSERT_EQ(second->ClosestWheel(), nullptr);

    for (float z : {0.0F, 1.0F, 2.0F}) {
        vehicle->transform()->SetPosition(Vector3(0, 0, z));
        EXPECT_FALSE(second->CheckGroundContact());
        Step(*first);
        // Without a wheel the contact check is false, so this step goes to Chop and adds nothing.
        Step(*second);
    }
    EXPECT_EQ(marks->MarkIndex(), 3) << "only the first emitter's three sections";
    EXPECT_EQ(second->lastSkidmarkId, SkidmarksPoint::DEFAULT_SKIDMARK_ID);
}

TEST_F(SkidmarksPointTest, SectionsJoinIntoOneStripAtTheWheelsTouchUntilTheWheelLeavesTheGround) {
    GroundedWheel* wheel = AddWheel("Wheel", Vector3(0, 0, 0));
    SkidmarksPoint* point = AddPoint("Skid", Vector3(0, 0, 0));
    // Differs from the default of 0.56, so the width check below can only pass if the emitter's
    // own field is used.
    point->skidmarkWidth = 0.8F;
    vehicle->SetActive(true);

    // Three steps fill slots 0, 1 and 2. Each section's LastIndex names the slot before it, and -1
    // marks the start of the strip.
    DriveTo(0, *point);
    DriveTo(1, *point);
    DriveTo(2, *point);
    EXPECT_EQ(point->lastSkidmarkId, 2);
    EXPECT_EQ(Section(0).LastIndex, -1);
    EXPECT_EQ(Section(1).LastIndex, 0);
    EXPECT_EQ(Section(2).LastIndex, 1);
    // The touch is 0.5 under the wheel; the emitter lifts it 0.01 and the marks 0.02 more.
    EXPECT_NEAR(Section(2).Pos.y, -0.5F + 0.01F + 0.02F, 1e-6F);
    EXPECT_NEAR(Section(2).Pos.z, 2, 1e-6F);
    EXPECT_NEAR((Section(2).Posl - Section(2).Posr).magnitude(), 0.8F, 1e-5F) << "the emitter's own width";

    // A single step in the air chops the strip. The landing section takes slot 3, because the
    // airborne step recorded nothing, and it doesn't join slot 2.
    wheel->onGround = false;
    DriveTo(3, *point);
    EXPECT_EQ(point->lastSkidmarkId, SkidmarksPoint::DEFAULT_SKIDMARK_ID);
    wheel->onGround = true;
    DriveTo(4, *point);
    EXPECT_EQ(Section(3).LastIndex, -1) << "back on the ground a new strip starts";
}

TEST_F(SkidmarksPointTest, TheVehiclesDeathAndRespawnStartNewStripsAndOtherVehiclesDoNot) {
    AddWheel("Wheel", Vector3(0, 0, 0));
    SkidmarksPoint* point = AddPoint("Skid", Vector3(0, 0, 0));
    vehicle->SetActive(true);
    float z = 0;
    // z is captured by reference and grows with each call, so every section lies one unit further
    // on, across all the calls.
    const auto drawTwice = [&] {
        DriveTo(z++, *point);
        DriveTo(z++, *point);
    };

    drawTwice();
    // The emitter's own player, 3, stands in the second field here. Only the first field names the
    // killed player, so the strip must survive.
    EventInfo_III otherKilled(4, 3, 0);
    Dispatcher::Send<EventId::TankKilled>(otherKilled);
    EventInfo_I otherRespawned(4);
    Dispatcher::Send<EventId::TankRespawned>(otherRespawned);
    EXPECT_EQ(point->lastSkidmarkId, 1) << "another player's death and respawn leave the strip";

    EventInfo_III killed(3, 4, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_EQ(point->lastSkidmarkId, SkidmarksPoint::DEFAULT_SKIDMARK_ID);
    // The first pair filled slots 0 and 1, so this one fills 2 and 3: slot 2 opens a strip and
    // slot 3 joins it.
    drawTwice();
    EXPECT_EQ(Section(2).LastIndex, -1) << "after the death a new strip";
    EXPECT_EQ(Section(3).LastIndex, 2);

    EventInfo_I respawned(3);
    Dispatcher::Send<EventId::TankRespawned>(respawned);
    drawTwice();
    EXPECT_EQ(Section(4).LastIndex, -1) << "after the respawn a new strip";

    // After the tick the emitter is gone. The kill sent next must not reach it, which depends on
    // the Unsubscribe calls in OnDestroy, and the captured log must show no error.
    engine::Object::Destroy(point->gameObject());
    t.Tick();
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
