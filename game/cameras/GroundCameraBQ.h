#pragma once

#include "engine/math/Vector.h"
#include "game/cameras/GroundCamera.h"

// The animal title's rig: a top-down follow camera at a fixed offset from the followed vehicle, led ahead
// in the direction the player aims the own vehicle's turret stick. It never zooms and shows the killer
// from the same height.
class GroundCameraBQ : public GroundCamera {
public:
    // Turret stick deflections below this give no lead.
    static constexpr float MIN_STICK_FOR_LEAD = 0.4F;

    engine::Vector3 camDeltaDefault;
    float speedTurretOffset = 1;
    float ratioTurretOffset = 0.5F;

    // The in-battle settings' camera distance sets the share of the aim distance the lead reaches.
    static void SetRatioTurretOffset(float value);

    engine::Vector3 TurretDirectionOffset() const { return turretDirectionOffset; }

    void CamRegularMotion() override;
    void SwitchToMyVehicle(EventInfo_SimpleEvent& info) override;
    void SwitchToKiller() override;
    void OnZoomBtn() override {}
    void ZoomMotion() override {}
    void Fields(engine::FieldVisitor& f) override;

protected:
    void MoveAroundObstacles() override {}
    void NormalMove() override;

private:
    engine::Vector3 turretDirectionOffset;
};
