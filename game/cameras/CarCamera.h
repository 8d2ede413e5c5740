#pragma once

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/cameras/BattleCamera.h"

namespace engine {
class Collider;
}
class CarController;
class EventInfo_SimpleEvent;

// The car title's battle camera rig: behind and above the own car along its turret's flat heading, looking
// at a point over the car, sliding in front of what comes between. It waits disabled until the own car
// appears and drives itself once a frame from then on.
class CarCamera : public BattleCamera {
public:
    static constexpr float LOOK_AT_TARGET_MIN_DISTANCE = 15;
    static constexpr float LOOK_AT_TARGET_TURN = 0.5F;

    // The battle camera when it is the car rig.
    static CarCamera* Instance();

    // Editor-set.
    int hitMask = 0;
    float speed = 3;
    float moveTowardsSpeed = 18;
    float sphereCastRadius = 0.3F;
    float correctCamDistance = 1;

    engine::Vector3 camDeltaPos;
    engine::Vector3 lookDeltaPos;
    engine::Vector3 camPos;
    engine::Vector3 lookPos;
    engine::Vector3 startPosition;
    engine::Quaternion startRotation;
    engine::Ref<engine::Transform> mainCarTransform;
    engine::Ref<CarController> myCar;

    // The rig zooms in place: its state stays the regular one, whose motion looks from the gun while zoomed.
    bool IsZoomed() const override { return zoomed; }

    void AfterBattleInit(EventInfo_SimpleEvent& info);
    void CamRegularMotion() override;
    void OnZoomBtn() override;
    void SetFOV();
    void ReturnToStart() override;
    // Back from its start pose too, where the killer's leaving sent it while the car was dead.
    void SwitchToMyVehicle(EventInfo_SimpleEvent& info) override;
    // The rig has no view of the killer: it stays where the own car died until the car is back.
    void ShowKillerMotion() override;
    // The rig zooms in its regular state, whose motion serves a zoomed state too.
    void ZoomMotion() override;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void NormalMove();
    void MoveAroundBarriers(engine::Vector3 hitPoint);
    void CamLookAtTarget();
    bool IsCarCollider(const engine::Collider* other) const;

    bool subscribed = false;
    bool zoomed = false;
};
