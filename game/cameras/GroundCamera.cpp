/*
 * Places the camera behind a ground or naval vehicle, or above it in the top-down game, and
 * handles the zoomed view from the gun. LateUpdate runs the current state's motion. The regular
 * motion works out camPos, casts a sphere towards it and then moves straight there or around the
 * obstacle, sharing camPos and hitInfo with those two steps. OnZoomBtn swaps the state and starts
 * the change of view angle, and the trigger handlers hide the followed vehicle while the camera is
 * inside it.
 */
#include "game/cameras/GroundCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleController.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(GroundCamera, "GroundCamera");

namespace {

bool IsNaval() {
    return GameData::IsGame(Game::DeepReign);
}

bool IsTopDown() {
    return GameData::IsGame(Game::BeastQuarrels);
}

// The fixed surroundings that can block the camera, added to the vehicle layers on every switch of
// view.
int SceneryMask() {
    return MiscTools::GetLayerMask({"Terrain", "Default"});
}

}  // namespace

GroundCamera* GroundCamera::GroundCamInstance() {
    // Null when there is no battle camera or the current one is of another kind.
    return dynamic_cast<GroundCamera*>(Instance());
}

void GroundCamera::Fields(engine::FieldVisitor& f) {
    BattleCamera::Fields(f);
    f("camTowardsSpeed", camTowardsSpeed);
    f("sphereCastRadius", sphereCastRadius);
    f("correctCamDistance", correctCamDistance);
    f("camZoomAimingSpeed", camZoomAimingSpeed);
    f("zoomAutoAimMinSqrDist", zoomAutoAimMinSqrDist);
}

// A vehicle kind without a turret still has a place to stand behind.
engine::Transform* GroundCamera::TurretOf(VehicleController& vehicle) const {
    engine::Transform* turret = vehicle.Turret();
    return turret != nullptr ? turret : vehicle.transform();
}

// Runs after the frame's updates, so the camera follows where the vehicle is now and not where it
// was.
void GroundCamera::LateUpdate() {
    if (!vehicleInView || currentState == nullptr)
        return;
    currentState->CamMotion();
    CheckJoystickZoomBtn();
}

void GroundCamera::SwitchToMyVehicle(EventInfo_SimpleEvent& info) {
    BattleCamera::SwitchToMyVehicle(info);
    VehicleController* mine = myVehicle.get();
    if (mine == nullptr)
        return;
    // The position is set before LookAt, which works out the rotation from it.
    if (const engine::Transform* forCam = mine->ForCam())
        transform()->SetPosition(forCam->position());
    if (const engine::Transform* look = LookPointTransform())
        transform()->LookAt(look->position());
    if (IsTopDown() && vehicleInView && vehicleInView->ForCam() != nullptr)
        SetCamDeltaPosition(vehicleInView->ForCam()->position());
    // Layers that the camera's sphere cast treats as obstacles. The naval game names its vehicle
    // layers directly and adds the bots; the others ask the own vehicle.
    const int vehicles =
        IsNaval() ? engine::LayerMask::GetMask({"Enemy", "Friend"}) | BotDispatcher::BotsCommonMask()
                  : mine->OthersLayerMask();
    cameraCollisionMask = vehicles | SceneryMask();
}

void GroundCamera::SwitchToKiller() {
    BattleCamera::SwitchToKiller();
    VehicleController* shown = killer.get();
    if (shown == nullptr)
        return;
    if (!IsTopDown() && shown->ForCam() != nullptr)
        SetCamDeltaPosition(shown->ForCam()->position());
    if (const engine::Transform* end = shown->CameraEndPoint())
        transform()->SetPosition(end->position());
    // Asked of the killer, since the vehicle in view has changed and the mask of the own one no
    // longer fits.
    cameraCollisionMask = shown->OthersLayerMask() | SceneryMask();
}

void GroundCamera::SetCamDeltaPosition(engine::Vector3 point) {
    // The naval offset is read from the camera point on every motion call, so there is nothing to
    // store.
    if (IsNaval())
        return;
    if (!vehicleInView)
        vehicleInView = IsFollowingKiller() ? killer : myVehicle;
    if (VehicleController* inView = vehicleInView.get())
        camDeltaPos = TurretOf(*inView)->InverseTransformPoint(point);
}

void GroundCamera::CamRegularMotion() {
    VehicleController* inView = vehicleInView.get();
    const engine::Transform* look = LookPointTransform();
    engine::Transform* forCam = inView != nullptr ? inView->ForCam() : nullptr;
    if (inView == nullptr || look == nullptr || forCam == nullptr)
        return;
    const float ratio =
        std::clamp(inView->CurrentSpeed() / inView->MaxSpeed(), MIN_SPEED_RATIO, MAX_SPEED_RATIO);
    // Eases towards the new value by a share equal to the frame time, about 2% of the gap at 0.02
    // s. At the lowest ratio the target is 0 and speed adds nothing to the distance.
    speedK = engine::Mathf::Lerp(speedK, (ratio - MIN_SPEED_RATIO) * SPEED_FACTOR_SCALE,
                                 engine::Time::deltaTime());
    // A speed and maximum of 0 give 0 / 0, which is not a number. Since each Lerp starts from the
    // previous speedK, one such value would stay for good, so it is logged and then replaced.
    if (std::isnan(speedK)) {
        engine::Debug::LogWarning(
            core::Format("<color=yellow>[GroundCamera][CamRegularMotion] Variable error: speedK={0}; ",
                         speedK) +
            core::Format("vehicleInView.MaxSpeed={0}; ", inView->MaxSpeed()) +
            core::Format("vehicleInView.CurrentSpeed ={0}; ", inView->CurrentSpeed()) + "</color>");
        speedK = MIN_SPEED_RATIO;
    }
    if (IsNaval()) {
        camDeltaPos = forCam->localPosition();
    } else if (IsTopDown()) {
        camDeltaPos = inView->transform()->localPosition();
    } else {
        const engine::Transform* end = inView->CameraEndPoint();
        const engine::Vector3 far = end != nullptr ? end->localPosition() : forCam->localPosition();
        // 0 is the far end point and 1 the camera point. The sum of scroll and speed may pass 1,
        // and the unclamped form lets it: 1.2 goes a fifth of the distance beyond the camera
        // point.
        camDeltaPos =
            engine::Vector3::LerpUnclamped(far, forCam->localPosition(), camToTankScrollValue() + speedK);
    }
    const engine::Transform* turret = TurretOf(*inView);
    // Flattened to the horizontal, so raising or lowering the turret's forward does not lift or
    // sink the camera.
    const engine::Vector3 ahead =
        engine::Vector3::ProjectOnPlane(turret->forward(), engine::Vector3::up()).normalized();
    if (IsTopDown()) {
        // Offsets along the world axes, so the view does not turn with the vehicle.
        camPos = inView->transform()->position() + engine::Vector3::back() * camDeltaPos.z +
                 engine::Vector3::up() * camDeltaPos.y + engine::Vector3::right() * camDeltaPos.x;
    } else {
        // Depth runs along the flattened heading and height along world up. An offset of (0, 3,
        // -8) stands 8 behind the turret and 3 above it.
        camPos = turret->position() + ahead * camDeltaPos.z + engine::Vector3::up() * camDeltaPos.y +
                 turret->right() * camDeltaPos.x;
    }
    const engine::Transform* shot = inView->ShotPoint();
    const engine::Vector3 origin = shot != nullptr ? shot->position() : turret->position();
    const engine::Vector3 toCamera = camPos - origin;
    // The length check keeps a zero direction out of the cast, and the cast is no longer than the
    // way to camPos, so things behind the camera do not count. hitInfo is valid for the next step
    // only after a hit.
    const bool hit =
        toCamera.sqrMagnitude() > 0 &&
        engine::Physics::SphereCast(origin, sphereCastRadius, toCamera, hitInfo, toCamera.magnitude(),
                                    cameraCollisionMask, engine::QueryTriggerInteraction::Ignore);
    // When the collider reported by the cast carries the ignore tag, the camera moves as if
    // nothing were in the way.
    if (hit && !hitInfo.collider->gameObject()->CompareTag(IGNORE_CAMERA_COLLISION_TAG))
        MoveAroundObstacles();
    else
        NormalMove();
}

// Goes to camPos at once, without smoothing; the easing is already in speedK.
void GroundCamera::NormalMove() {
    transform()->SetPosition(camPos);
    if (const engine::Transform* look = LookPointTransform())
        transform()->LookAt(look->position());
}

// Relies on the hitInfo that CamRegularMotion has just filled, so it must follow a successful
// cast.
void GroundCamera::MoveAroundObstacles() {
    const engine::Transform* look = LookPointTransform();
    if (look == nullptr)
        return;
    if (IsTopDown()) {
        // Takes the obstacle's place on the ground but keeps the camera's own height, and leaves
        // the rotation alone.
        const engine::Vector3 own = transform()->position();
        transform()->SetPosition({hitInfo.point.x, own.y, hitInfo.point.z});
        return;
    }
    engine::Vector3 pullTowards = look->position();
    if (!IsNaval()) {
        const VehicleController* inView = vehicleInView.get();
        if (inView != nullptr && inView->ShotPoint() != nullptr)
            pullTowards = inView->ShotPoint()->position();
    }
    // Pulls the target off the surface towards the gun, or towards the look point in the naval
    // game. A contact 10 away with a correction of 0.5 becomes 9.5, and a large correction stops
    // at the gun.
    hitInfo.point = engine::Vector3::MoveTowards(hitInfo.point, pullTowards, correctCamDistance);
    // Approaches at a limited speed, so an obstacle that suddenly gets in the way does not make
    // the view jump.
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), hitInfo.point,
                                                          camTowardsSpeed * engine::Time::deltaTime()));
    transform()->LookAt(look->position());
}

void GroundCamera::ShowKillerMotion() {
    CamRegularMotion();
}

void GroundCamera::OnZoomBtn() {
    VehicleController* inView = vehicleInView.get();
    if (IsZoomed()) {
        camFOV = DefaultCamFOV();
        currentState = regularState.get();
        // The naval vehicle is shown again here; for the others OnTriggerExit does it once the
        // camera has left the body.
        if (IsNaval() && inView != nullptr && !inView->IsVisible())
            inView->SetIsVisible(true);
    } else {
        if (inView != nullptr)
            inView->SetIsVisible(false);
        if (!IsNaval()) {
            StartCoroutine(CameraToShotPoint());
            const VehicleController* mine = BattleController::MyVehicle();
            // Starts the zoomed view along the cannon, so ZoomMotion does not have to swing round
            // from the old direction.
            if (mine != nullptr && mine->CannonEnd() != nullptr)
                transform()->SetEulerAngles(mine->CannonEnd()->eulerAngles());
        }
        camFOV = ZoomedCamFOV();
        currentState = zoomedState.get();
    }
    // Started after camFOV is set, because the coroutine stops at once when the view already has
    // the wanted angle.
    StartCoroutine(SettingFOV());
    engine::Debug::Log(IsZoomed() ? "[BattleCamera] Zoomed in." : "[BattleCamera] Zoomed out.");
    // Asked again after the state was swapped, so listeners get the new state.
    EventInfo_B zoomed(IsZoomed());
    Dispatcher::Send<EventId::ZoomStateChanged>(zoomed);
}

engine::Routine GroundCamera::SettingFOV() {
    // Reads camFOV afresh each frame, so another press midway turns a running change around. The
    // loop also ends when the camera is gone.
    while (cam && !engine::Mathf::Approximately(camFOV, cam->fieldOfView())) {
        cam->SetFieldOfView(engine::Mathf::MoveTowards(
            cam->fieldOfView(), camFOV, CameraZoomFOVChangeSpeed() * engine::Time::deltaTime()));
        co_yield engine::WaitForEndOfFrame{};
    }
}

void GroundCamera::ZoomMotion() {
    const VehicleController* mine = BattleController::MyVehicle();
    const engine::Transform* shot = mine != nullptr ? mine->ShotPoint() : nullptr;
    if (shot == nullptr)
        return;
    const float step = engine::Time::deltaTime();
    engine::Transform* rig = transform();
    const engine::Vector3 toTarget = mine->TargetPosition() - rig->position();
    if (targetAimed) {
        // Compared as a squared distance: a limit of 100 means 10 units. Nearer targets do not
        // tilt the view.
        if (toTarget.sqrMagnitude() > zoomAutoAimMinSqrDist) {
            // Removing the sideways part leaves a tilt up or down; the heading comes from the gun
            // below.
            const engine::Vector3 wanted = engine::Vector3::ProjectOnPlane(toTarget, rig->right());
            rig->SetForward(engine::Vector3::MoveTowards(rig->forward(), wanted, step));
        }
    } else {
        rig->SetForward(
            engine::Vector3::MoveTowards(rig->forward(), shot->forward(), step * camZoomAimingSpeed));
    }
    const engine::Vector3 own = rig->eulerAngles();
    // Takes the gun's heading directly but keeps the tilt eased above, so the view turns with the
    // gun without lag.
    rig->SetEulerAngles({own.x, shot->eulerAngles().y, own.z});
    rig->SetPosition(shot->position());
}

// True for colliders on the vehicle in view, except its crit zones, which must not hide or show
// it.
bool GroundCamera::IsFollowedBody(const engine::Collider* other) const {
    const VehicleController* inView = vehicleInView.get();
    return inView != nullptr && other != nullptr && !other->gameObject()->CompareTag(CRIT_ZONE_TAG) &&
           other->transform()->IsChildOf(inView->transform());
}

// Repeated while the overlap lasts, so the vehicle is hidden again if leaving one of its colliders
// showed it while another is still touched.
void GroundCamera::OnTriggerStay(engine::Collider* other) {
    if (IsFollowedBody(other))
        vehicleInView->SetIsVisible(false);
}

void GroundCamera::OnTriggerExit(engine::Collider* other) {
    // Zooming hides the vehicle on purpose, so leaving a collider in that state must not bring it
    // back.
    if (!IsZoomed() && IsFollowedBody(other))
        vehicleInView->SetIsVisible(true);
}
