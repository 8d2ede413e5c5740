/*
 * Moves the battle camera behind the own car. Awake keeps the start pose and disables the rig;
 * when the own car appears, AfterBattleInit measures the camera and look offsets in the car's
 * space and enables it. From then on LateUpdate runs the current state's motion, which ends in one
 * of three moves: easing to the wanted place, sliding in front of an obstacle, or sitting at the
 * gun while zoomed. The zoom button sets a target field of view that SetFOV approaches over the
 * following frames. ReturnToStart and SwitchToMyVehicle turn the rig off and on again around the
 * own car's death.
 */
#include "game/cameras/CarCamera.h"

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/ground/CarController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(CarCamera, "CarCamera");

CarCamera* CarCamera::Instance() {
    return dynamic_cast<CarCamera*>(BattleCamera::Instance());
}

void CarCamera::Awake() {
    BattleCamera::Awake();
    // A rig that did not become the battle camera stops here without subscribing, and `subscribed`
    // tells OnDestroy so.
    if (BattleCamera::Instance() != this)
        return;
    startPosition = transform()->position();
    startRotation = transform()->rotation();
    Dispatcher::Subscribe<EventId::MainTankAppeared, &CarCamera::AfterBattleInit>(this, EVENTS_PRIORITY);
    subscribed = true;
    // Nothing to follow before the own car appears.
    SetEnabled(false);
}

void CarCamera::OnDestroy() {
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &CarCamera::AfterBattleInit>(this);
    subscribed = false;
    BattleCamera::OnDestroy();
}

void CarCamera::AfterBattleInit(EventInfo_SimpleEvent& /*info*/) {
    auto* car = dynamic_cast<CarController*>(BattleController::MyVehicle());
    // The cast also gives null when there is no own vehicle at all. Returning here leaves the rig
    // disabled until it is destroyed.
    if (car == nullptr) {
        engine::Debug::LogWarning("CarController works only with CarController and will be disabled.");
        Destroy(this);
        return;
    }
    myCar = car;
    mainCarTransform = car->transform();
    if (const engine::Transform* home = car->ForCam())
        camDeltaPos = car->transform()->InverseTransformPoint(home->position());
    // The base takes the look point only after this handler; the car's own is the same point.
    const engine::Transform* look = LookPointTransform() != nullptr ? LookPointTransform() : car->LookPoint();
    if (look != nullptr)
        lookDeltaPos = car->transform()->InverseTransformPoint(look->position());
    // The rig drives itself once a frame while it has the car to follow.
    SetEnabled(true);
}

void CarCamera::LateUpdate() {
    if (!myCar || currentState == nullptr)
        return;
    currentState->CamMotion();
    SetFOV();
    CheckJoystickZoomBtn();
}

void CarCamera::CamRegularMotion() {
    const CarController* car = myCar.get();
    const engine::Transform* carTransform = mainCarTransform.get();
    if (car == nullptr || carTransform == nullptr)
        return;
    // A car without a turret is followed along its own heading.
    const engine::Transform* turret = car->Turret() != nullptr ? car->Turret() : carTransform;
    engine::Vector3 heading = turret->forward();
    heading.y = 0;
    // Flattening shortens the vector, so it must be normalized again: with the turret pitched 60
    // degrees its flat part is 0.5 long, and an 8 m distance would shrink to 4 m.
    heading = heading.normalized();
    const engine::Vector3 at = carTransform->position();
    // The z offset is negative for a camera behind the car. Heading east with an offset of (0, 3,
    // -8), a car at the origin gives (-8, 3, 0). Height is added along the world's up, so a tilted
    // car does not tilt the rig's place.
    camPos = at + heading * camDeltaPos.z + engine::Vector3::up() * camDeltaPos.y;
    lookPos = at + engine::Vector3::up() * lookDeltaPos.y;
    // The sweep starts at the look point and runs outwards to the wanted place, so it meets the
    // obstacle nearest the car first.
    const engine::Vector3 towards = camPos - lookPos;
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(lookPos, sphereCastRadius, towards.normalized(), hit, towards.magnitude(),
                                    hitMask))
        MoveAroundBarriers(hit.point);
    else
        NormalMove();
}

void CarCamera::NormalMove() {
    if (IsZoomed()) {
        CamLookAtTarget();
        return;
    }
    engine::Transform* rig = transform();
    // Covers a share of the remaining gap each frame: at speed 3 and 0.02 s that is 6 %, fast when
    // far away and slow near the end.
    rig->SetPosition(engine::Vector3::Lerp(rig->position(), camPos, engine::Time::deltaTime() * speed));
    rig->LookAt(lookPos);
}

void CarCamera::MoveAroundBarriers(engine::Vector3 hitPoint) {
    if (IsZoomed()) {
        CamLookAtTarget();
        return;
    }
    // Stepping back from the hit towards the car keeps the rig off the surface. A hit 5 m from the
    // look point gives a place 4 m from it; a hit nearer than `correctCamDistance` gives the look
    // point itself, never one beyond.
    const engine::Vector3 pulled = engine::Vector3::MoveTowards(hitPoint, lookPos, correctCamDistance);
    engine::Transform* rig = transform();
    rig->SetPosition(
        engine::Vector3::MoveTowards(rig->position(), pulled, moveTowardsSpeed * engine::Time::deltaTime()));
    rig->LookAt(lookPos);
}

// Without a shot point the rig keeps its pose. Otherwise it jumps to the gun every frame, with no
// easing.
void CarCamera::CamLookAtTarget() {
    CarController* car = myCar.get();
    const engine::Transform* shotPoint = car != nullptr ? car->ShotPoint() : nullptr;
    if (shotPoint == nullptr)
        return;
    engine::Transform* rig = transform();
    rig->SetPosition(shotPoint->position());
    const engine::Vector3 target = car->TargetPosition();
    if (targetAimed && (target - rig->position()).magnitude() > LOOK_AT_TARGET_MIN_DISTANCE) {
        const engine::Quaternion towards = engine::Quaternion::LookRotation(target - rig->position());
        // LOOK_AT_TARGET_TURN is in radians per second, hence the conversion: 0.5 is about 28.6
        // degrees per second, or 0.57 in a 0.02 s frame.
        rig->SetRotation(engine::Quaternion::RotateTowards(
            rig->rotation(), towards,
            LOOK_AT_TARGET_TURN * engine::Time::deltaTime() * engine::Mathf::Rad2Deg));
    }
    // The heading always comes from the gun, so the turn towards the target above shows in the
    // pitch and not in the yaw.
    engine::Vector3 euler = rig->eulerAngles();
    euler.y = shotPoint->eulerAngles().y;
    rig->SetEulerAngles(euler);
}

void CarCamera::OnZoomBtn() {
    CarController* car = myCar.get();
    if (car != nullptr) {
        if (IsZoomed()) {
            camFOV = defaultCamFOV;
        } else {
            StartCoroutine(CameraToShotPoint());
            if (const engine::Transform* end = car->CannonEnd())
                transform()->SetEulerAngles(end->eulerAngles());
            camFOV = zoomedCamFOV;
        }
        // The state does not change with the zoom, so the rig keeps its own: without it every press would
        // zoom in again and the look from the gun would never be taken.
        zoomed = !zoomed;
    }
    // Sent after the toggle, so listeners get the new state. Without a car it still goes out, with
    // the state unchanged.
    EventInfo_B info(IsZoomed());
    Dispatcher::Send<EventId::ZoomStateChanged>(info);
}

void CarCamera::SetFOV() {
    if (engine::Camera* camera = cam.get())
        camera->SetFieldOfView(engine::Mathf::MoveTowards(
            camera->fieldOfView(), camFOV, cameraZoomFOVChangeSpeed * engine::Time::deltaTime()));
}

// Clears the zoom without announcing it. Once disabled, the rig stays in the start pose until
// SwitchToMyVehicle or the own car's appearance enables it.
void CarCamera::ReturnToStart() {
    zoomed = false;
    transform()->SetPositionAndRotation(startPosition, startRotation);
    SetEnabled(false);
    ResetCameraParams();
}

void CarCamera::SwitchToMyVehicle(EventInfo_SimpleEvent& info) {
    BattleCamera::SwitchToMyVehicle(info);
    if (myCar)
        SetEnabled(true);
}

void CarCamera::ShowKillerMotion() {}

void CarCamera::ZoomMotion() {
    CamRegularMotion();
}

bool CarCamera::IsCarCollider(const engine::Collider* other) const {
    // The check on `other` keeps a null collider from matching a body or turret collider that was
    // never set.
    const CarController* car = myCar.get();
    return car != nullptr && other != nullptr &&
           (other == car->bodyCollider.get() || other == car->turretCollider.get());
}

void CarCamera::OnTriggerEnter(engine::Collider* other) {
    if (IsCarCollider(other))
        myCar->SetIsVisible(false);
}

void CarCamera::OnTriggerExit(engine::Collider* other) {
    if (IsCarCollider(other))
        myCar->SetIsVisible(true);
}

void CarCamera::Fields(engine::FieldVisitor& f) {
    BattleCamera::Fields(f);
    f("hitMask", hitMask);
    f("speed", speed);
    f("moveTowardsSpeed", moveTowardsSpeed);
    f("sphereCastRadius", sphereCastRadius);
    f("correctCamDistance", correctCamDistance);
}
