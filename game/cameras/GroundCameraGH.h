#pragma once

#include "game/cameras/GroundCamera.h"

// The wheeled title's rig: the ground rig with its height and the height it looks at smoothed, so the
// camera does not bob with every bump of the suspension.
class GroundCameraGH : public GroundCamera {
public:
    float verticalSpeed = 0.7F;
    float lookAtVerticalSpeedMin = 0.3F;
    float lookAtVerticalSpeedMax = 5;
    float lookPointYMaxDelta = 3;

    float CurrentLookPointY() const { return currentLookPointY; }
    float DeltaLookPointY() const { return deltaLookPointY; }

    void CamRegularMotion() override;
    void SetLookPoint(engine::Transform* point) override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void MoveAroundObstacles() override;
    void NormalMove() override;

private:
    void LookAt();
    // Takes the point's ground place at once and closes a share of the height gap.
    void ApplySmoothMotion(engine::Vector3 point);

    float currentLookPointY = 0;
    float deltaLookPointY = 0;
};
