#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "game/cameras/FlightCameraController.h"

class HelicopterController;

// The helicopter titles' rig: a chase camera that follows the helicopter's camera point and slides in front
// of whatever stands between the helicopter and that point; a hit springs the camera point back and forth
// until the spring settles.
class HelicopterCameraController : public FlightCameraController {
public:
    float lookRatio = 0.65F;
    float sphereCastRadius = 0.2F;
    float correctCamDistance = 1;
    float camTowardsSpeed = 20;
    float camSpeed = 20;
    float crashingCamSpeed = 0.1F;
    // Editor-set: what the camera does not pass through.
    int hitMask = 0;

    HelicopterController* MyHelicopter() const { return myHelicopter.get(); }
    engine::Vector3 DefaultForCamPos() const { return defaultForCamPos; }
    // The camera point pulled from its end point along the vehicle's camera axis by that share of its
    // start distance, kept as its rest position.
    void SetNewCamPositionByRatio(float ratio);

    void Init(EventInfo_SimpleEvent& info) override;
    void SwitchToMyVehicle(EventInfo_SimpleEvent& info) override;
    void OnTargetAimed(EventInfo_IIB& /*info*/) override {}
    void CamRegularMotion() override;
    void SwitchOffShaking() override;
    engine::Routine DamageShaking(engine::Vector3 direction) override;

    void Fields(engine::FieldVisitor& f) override;

private:
    void MoveAroundBarriers(const VehicleController& followed);
    void NormalMove(const VehicleController& followed);
    void Rotate(const VehicleController& followed);
    engine::Vector3 LookPoint(const VehicleController& followed) const;
    engine::Transform* CamPoint() const;

    engine::Vector3 correctedHitPoint;
    float startCamDistance = 0;
    engine::Vector3 defaultForCamPos;
    engine::RaycastHit hit;
    int mask = 0;
    engine::Ref<HelicopterController> myHelicopter;
};
