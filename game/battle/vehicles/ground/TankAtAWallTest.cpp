#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "game/battle/vehicles/ground/GroundTestSupport.h"
#include "game/battle/vehicles/ground/TankController.h"

namespace {

using engine::Vector3;

// The ridge title's training tank from its template on flat ground, before a house of the land map.
class TankAtAHouseUnderNovaRidge : public battle::testing::TemplateVehicleInRoom<TankController> {
protected:
    static constexpr float HOUSE_SOUTH = 10;

    void SetUp() override {
        TemplateVehicleInRoom::SetUp();
        GroundWithAHouse(0, HOUSE_SOUTH);
    }
    void Place(Vector3 at, engine::Quaternion heading) {
        if (vehicle != nullptr) {
            vehicle->Respawn(at, heading, true);
            return;
        }
        ASSERT_NO_FATAL_FAILURE(Spawn("novaridge", "01_NR_battle", at, heading, 1, 56));
        // What the battle's hit mask leaves the wheels' rays: all but the tank's own layer.
        vehicle->SetHitExceptSelfLayer(engine::LayerMask::GetMask({"Default", "Terrain", "Enemy", "CritZone"}));
    }
    // Holds the controls, keeping the highest the tank's origin rose and the most its nose pitched up.
    void Hold(float throttle, float steering, float seconds) {
        SetControls(throttle, steering);
        const int steps = static_cast<int>(seconds / 0.02F);
        for (int i = 0; i < steps; ++i) {
            t.Tick();
            highest = std::max(highest, At().y);
            const float up = std::clamp(vehicle->transform()->forward().y, -1.0F, 1.0F);
            pitch = std::max(pitch, std::asin(up) * engine::Mathf::Rad2Deg);
        }
    }

    float highest = 0;
    float pitch = 0;
};

// A tank driven on into a house's wall, head on or at a slant, turning or not, stays on the ground before it:
// the wall stops it, it does not ride up the wall (given the full forward speed at every step, the wall's push
// on the gun's collider, high over the centre of mass, lifted its nose, and turning it climbed onto its tracks).
TEST_F(TankAtAHouseUnderNovaRidge, ATankPressedIntoAWallStaysOnTheGround) {
    struct Case {
        float x;
        float yaw;
        float steering;
    };
    for (const Case c : {Case{0, 0, 0}, Case{-1, 20, 0}, Case{1, -20, 0}, Case{0, 0, 1}, Case{3.5F, 15, -0.5F}}) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", yaw " << c.yaw << ", steering " << c.steering);
        ASSERT_NO_FATAL_FAILURE(Place(Vector3(c.x, 0.1F, HOUSE_SOUTH - 9), engine::Quaternion::Euler(0, c.yaw, 0)));
        Hold(0, 0, 1);
        const float standing = At().y;
        highest = standing;
        pitch = 0;
        Hold(1, c.steering, 15);
        EXPECT_LT(highest, standing + 0.5F) << "up the wall";
        EXPECT_LT(pitch, 10) << "its nose up";
    }
}

}  // namespace
