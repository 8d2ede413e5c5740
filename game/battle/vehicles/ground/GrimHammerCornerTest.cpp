#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/vehicles/ground/GroundTestSupport.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/battle/vehicles/ground/WheelGH.h"

namespace {

using engine::Vector3;

// The title's training car from its template, driven by the hands, on ground that a fixture lays.
class GrimHammerCarUnderGrimHammer : public battle::testing::TemplateVehicleInRoom<TankControllerGH> {
protected:
    // The training car unless another template is named.
    void Spawn(Vector3 at, const std::string& name = "08_GH_battle") {
        ASSERT_NO_FATAL_FAILURE(TemplateVehicleInRoom::Spawn("grimhammer", name, at, engine::Quaternion::identity(), 8, 60));
        car = vehicle;
    }
    void Hold(float throttle, float steering, float seconds) {
        SetControls(throttle, steering);
        t.TickSeconds(seconds);
    }
    float ForwardSpeed() const {
        return Vector3::Dot(car->CachedRigidbody()->velocity(), car->transform()->forward());
    }
    // Metres a second at the rim of the fastest driven wheel.
    float FastestRim() const {
        float fastest = 0;
        for (const AxleInfo& axle : car->axleInfos)
            for (const engine::Ref<WheelGH>& wheel : {axle.leftWheel, axle.rightWheel})
                if (axle.motor && wheel && wheel->col)
                    fastest = std::max(fastest, std::fabs(wheel->col->rpm()) * 2 * engine::Mathf::PI / 60 *
                                                    wheel->col->radius());
        return fastest;
    }

    TankControllerGH* car = nullptr;
};

// On flat ground before a house as the land map has them (8 wide, 12 deep, 7 high), its nose a little west of
// the house's south-east corner.
class GrimHammerCarAtAHouseUnderGrimHammer : public GrimHammerCarUnderGrimHammer {
protected:
    static constexpr float HOUSE_SOUTH = 10;

    void SetUp() override {
        GrimHammerCarUnderGrimHammer::SetUp();
        GroundWithAHouse(-4, HOUSE_SOUTH);
        Spawn(Vector3(-0.4F, 0.1F, HOUSE_SOUTH - 8));
    }
};

// A car that has pressed its nose into the house's wall, the pilot's throttle still on for seconds, backs
// away under full reverse at once, and so it does turning as it backs.
TEST_F(GrimHammerCarAtAHouseUnderGrimHammer, ACarPressedIntoTheWallBacksAwayUnderFullReverse) {
    for (const float steering : {0.0F, 1.0F, -1.0F}) {
        SCOPED_TRACE(steering);
        Hold(1, 0, 1);
        EXPECT_LT(FastestRim(), 2 * ForwardSpeed() + 2) << "the tyres pass the drive to the ground";
        Hold(1, 0, 5);
        const Vector3 pressed = At();
        ASSERT_GT(pressed.z, HOUSE_SOUTH - 4) << "the car reached the wall";
        Hold(-1, steering, 2);
        EXPECT_LT(At().z, pressed.z - 2) << "full reverse for two seconds";
        Hold(0, 0, 3);
        car->Respawn(Vector3(-0.4F, 0.1F, HOUSE_SOUTH - 8), engine::Quaternion::identity(), true);
    }
}

// Flat ground up to z 0, and north of it a ramp up at each slope of the table, one beside the other; the car
// of the template the parameter names.
class GrimHammerCarOnRampsUnderGrimHammer : public GrimHammerCarUnderGrimHammer,
                                            public ::testing::WithParamInterface<const char*> {
protected:
    static constexpr float RAMP_LENGTH = 100;
    static constexpr float RAMP_WIDTH = 16;
    static constexpr float RAMP_STEP = 30;

    void SetUp() override {
        GrimHammerCarUnderGrimHammer::SetUp();
        Ground("Flat", Vector3(0, -0.5F, -20), Vector3(200, 1, 40));
    }
    // The ramp's top face starts at (x, 0, 0) and rises northwards.
    static void Ramp(float x, float degrees) {
        const float r = degrees * engine::Mathf::Deg2Rad;
        const float half = RAMP_LENGTH / 2;
        engine::GameObject* ramp = Ground(
            "Ramp",
            Vector3(x, half * std::sin(r) - 0.5F * std::cos(r), half * std::cos(r) + 0.5F * std::sin(r)),
            Vector3(RAMP_WIDTH, 1, RAMP_LENGTH));
        ramp->transform()->SetRotation(engine::Quaternion::Euler(-degrees, 0, 0));
    }
};

// The car climbs every slope that the map's navigation mesh offers a ground vehicle, up to the steepest, and
// faster than a metre a second: twice what the player's driver takes for being stuck (a metre in two
// seconds), so that a way over the ridge of the land map is one it drives rather than one it backs off from
// again and again.
TEST_P(GrimHammerCarOnRampsUnderGrimHammer, ItClimbsEverySlopeTheNavigationMeshOffersAtAMetreASecond) {
    const float slopes[] = {20, 30, MapNavMesh::GROUND_SLOPE};
    for (size_t i = 0; i < std::size(slopes); ++i)
        Ramp(RAMP_STEP * static_cast<float>(i), slopes[i]);
    ASSERT_NO_FATAL_FAILURE(Spawn(Vector3(0, 0.1F, -12), GetParam()));
    for (size_t i = 0; i < std::size(slopes); ++i) {
        SCOPED_TRACE(slopes[i]);
        const float x = RAMP_STEP * static_cast<float>(i);
        car->Respawn(Vector3(x, 0.1F, -12), engine::Quaternion::identity(), true);
        Hold(1, 0, 8);
        const Vector3 from = At();
        ASSERT_GT(from.z, 2) << "on the ramp";
        Hold(1, 0, 4);
        EXPECT_GT(Vector3::Distance(At(), from), 4) << "climbing at " << ForwardSpeed() << " m/s";
        EXPECT_NEAR(At().x, x, RAMP_WIDTH / 2 - 2) << "straight up";
        Hold(0, 0, 1);
    }
}

// The lightest car and the heaviest of the catalogue.
INSTANTIATE_TEST_SUITE_P(Cars, GrimHammerCarOnRampsUnderGrimHammer,
                         ::testing::Values("01_GH_battle", "02_GH_battle"));

}  // namespace
