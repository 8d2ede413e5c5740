#pragma once

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "game/cameras/BattleCamera.h"

namespace engine {
class Collider;
}

// The battle camera rig of ships and ground vehicles: after every frame's updates it stands behind the
// followed vehicle's turret at the vehicle's camera point and looks at its look point, sliding in front
// of scenery or vehicles that come between. Zooming narrows the field of view over a few frames and
// hides the followed vehicle. A ship moves its camera point as the player aims, so the rig orbits it.
class GroundCamera : public BattleCamera {
public:
    static constexpr const char* IGNORE_CAMERA_COLLISION_TAG = "IgnoreCameraCollision";
    static constexpr const char* CRIT_ZONE_TAG = "CritZone";
    static constexpr float MIN_SPEED_RATIO = 0.3F;
    static constexpr float MAX_SPEED_RATIO = 0.8F;
    static constexpr float SPEED_FACTOR_SCALE = 0.4F;

    static GroundCamera* GroundCamInstance();
    // The in-battle settings' camera distance, 0 far to 1 near; only the ground titles other than the naval
    // and the top-down one read it.
    static inline core::Hook<float()> camToTankScrollValue{"GroundCamera::camToTankScrollValue"};

    // The camera's offset from the followed vehicle's turret as the world point gives it; nothing in the
    // naval title, whose ships place the camera point themselves.
    virtual void SetCamDeltaPosition(engine::Vector3 point);

    float SpeedK() const { return speedK; }
    int CameraCollisionMask() const { return cameraCollisionMask; }

    void SwitchToMyVehicle(EventInfo_SimpleEvent& info) override;
    void SwitchToKiller() override;
    void OnZoomBtn() override;
    void CamRegularMotion() override;
    void ShowKillerMotion() override;
    void ZoomMotion() override;

    void LateUpdate() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    virtual void MoveAroundObstacles();
    virtual void NormalMove();

    float camTowardsSpeed = 18;
    float correctCamDistance = 1;
    engine::Vector3 camPos;
    engine::RaycastHit hitInfo;
    // The velocity state of a rig that smooths its move.
    engine::Vector3 camSmoothVelocity;

private:
    engine::Routine SettingFOV();
    // The followed vehicle's turret, or the vehicle itself when it has none.
    engine::Transform* TurretOf(VehicleController& vehicle) const;
    // A collider of the followed vehicle (on it or below it) that is not a critical zone.
    bool IsFollowedBody(const engine::Collider* other) const;

    float sphereCastRadius = 0.3F;
    float camZoomAimingSpeed = 0.1F;
    float zoomAutoAimMinSqrDist = 125;

    float speedK = MIN_SPEED_RATIO;
    engine::Vector3 camDeltaPos;
    int cameraCollisionMask = 0;
};
