/*
 * Checks the two height smoothings of the wheeled rig: the speed of the look height for large and
 * small steps, and the rig's own rise after its vehicle jumps up. Each test starts from a settled
 * rig, so a measured change comes only from the step the test makes.
 */
#include "game/cameras/GroundCameraGH.h"

#include <gtest/gtest.h>

#include "engine/object/Transform.h"
#include "game/cameras/CameraTestSupport.h"

namespace {

using engine::Vector3;

// The wheeled title's rig behind the own vehicle, its look point 2 m above the turret and 20 m ahead.
class GroundCameraGHUnderGrimHammer : public cameras::testing::CameraRigTestOf<GroundCameraGH> {
protected:
    GroundCameraGHUnderGrimHammer() {
        Appear();
        engine.TickSeconds(3);
    }
    float LookY() const { return mine->LookPoint()->position().y; }
};

TEST_F(GroundCameraGHUnderGrimHammer, TheLookHeightFollowsFastOnABigStepAndSlowlyOnASmallOne) {
    EXPECT_NEAR(rig->CurrentLookPointY(), LookY(), 1e-3F) << "settled";
    // Twice the 3 m range, so the speed must be held at its maximum of 5 m/s, which is 0.1 m in
    // one frame.
    mine->LookPoint()->SetLocalPosition(mine->LookPoint()->localPosition() + Vector3(0, 6, 0));
    const float before = rig->CurrentLookPointY();
    engine.Tick();
    EXPECT_NEAR(rig->DeltaLookPointY(), 6, 1e-3F);
    EXPECT_NEAR(rig->CurrentLookPointY() - before, 5 * 0.02F, 1e-4F) << "the fastest speed from 3 m on";

    // Lets the large gap close fully, or its remainder would add to the small step that follows.
    engine.TickSeconds(5);
    mine->LookPoint()->SetLocalPosition(mine->LookPoint()->localPosition() + Vector3(0, 0.01F, 0));
    const float near = rig->CurrentLookPointY();
    engine.Tick();
    // The expected speed is about 0.316 m/s, or 6 mm a frame. That is less than the 1 cm gap, so
    // the step is not cut short by arriving.
    const float speed = (rig->CurrentLookPointY() - near) / 0.02F;
    EXPECT_NEAR(speed, 0.3F + (5 - 0.3F) * 0.01F / 3, 0.02F) << "close to the slowest speed";
}

TEST_F(GroundCameraGHUnderGrimHammer, TheRigEasesIntoAClimbInsteadOfJumpingWithTheVehicle) {
    const Vector3 settled = rig->transform()->position();
    mine->transform()->SetPosition(mine->transform()->position() + Vector3(0, 4, 0));
    engine.Tick();
    const float firstFrame = rig->transform()->position().y - settled.y;
    EXPECT_GT(firstFrame, 0);
    EXPECT_LT(firstFrame, 0.5F) << "smoothed over the vehicle's top speed";
    engine.TickSeconds(5);
    EXPECT_NEAR(rig->transform()->position().y - settled.y, 4, 0.2F) << "settled behind it again";
}

}  // namespace
