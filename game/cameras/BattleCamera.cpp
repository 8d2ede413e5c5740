/*
 * Keeps the shared part of the battle camera: which vehicle is in view, which motion is current
 * and which field of view is aimed for, while derived rigs supply the motions. Awake claims the
 * single instance slot, builds the four states and waits for the own vehicle's appearance; Init
 * then takes the other battle events. The handlers steer by pointing currentState at one of the
 * states, and the base queries such as IsIdle compare that pointer. A death needs two events in
 * order: the kill records the killer, and the end of the death animation switches to it.
 */
#include "game/cameras/BattleCamera.h"

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleController.h"
#include "game/battle/Map.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/GameData.h"

namespace {
constexpr core::InstanceSlot<BattleCamera> instance{};
}  // namespace

void RegularState::CamMotion() {
    camera.CamRegularMotion();
}

void ZoomedState::CamMotion() {
    // The zoomed state stays current in both branches, so IsZoomed answers true even where the
    // regular motion keeps running.
    if (GameData::IsGame(Game::DeepReign))
        camera.CamRegularMotion();
    else
        camera.ZoomMotion();
}

void ShowKillerState::CamMotion() {
    camera.ShowKillerMotion();
}

BattleCamera* BattleCamera::Instance() {
    return instance;
}

engine::Camera* BattleCamera::Cam() {
    return instance ? instance->cam.get() : nullptr;
}

std::optional<engine::Ray> BattleCamera::ViewRay() const {
    const engine::Camera* camera = cam.get();
    // The idle check is not covered by the vehicle comparison: ReturnToStart leaves vehicleInView
    // as it was, so it may still be the own vehicle while the rig stands at its start pose. In the
    // killer view the comparison itself fails, as vehicleInView is then the killer.
    if (camera == nullptr || !myVehicle || vehicleInView.get() != myVehicle.get() || IsIdle())
        return std::nullopt;
    return camera->ViewportPointToRay({0.5F, 0.5F, 0});
}

void BattleCamera::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItself,
                       "[BattleCamera] A second battle camera in the scene; it is removed."))
        return;
    cam = engine::Camera::main();
    if (!cam)
        cam = GetComponentInChildren<engine::Camera>();
    if (engine::Camera* camera = cam.get())
        camTransform = camera->transform();
    regularState = std::make_unique<RegularState>(*this);
    showKillerState = std::make_unique<ShowKillerState>(*this);
    zoomedState = std::make_unique<ZoomedState>(*this);
    idleState = std::make_unique<IdleState>(*this);
    // The vehicles' aiming asks the camera through these; with the rig gone they answer as without one.
    AimingHooks& hooks = AimingHooks::Current();
    // The hooks capture nothing and look the instance up at each call, so they can stay installed
    // after OnDestroy: zoom then reads false, the distance 0 and the ray none.
    hooks.isCameraZoomed = [] { return instance && instance->IsZoomed(); };
    hooks.turretIndicationZoomSqrDist = [] {
        return instance ? instance->TurretIndicationZoomSqrDist() : 0.0F;
    };
    hooks.cameraRay = [] { return instance ? instance->ViewRay() : std::nullopt; };
    Dispatcher::Subscribe<EventId::MainTankAppeared, &BattleCamera::Init>(this, INIT_PRIORITY);
}

void BattleCamera::OnDestroy() {
    if (instance != this)
        return;
    instance.Release(this);
    Unsubscribes();
}

void BattleCamera::Fields(engine::FieldVisitor& f) {
    f("defaultCamFOV", defaultCamFOV);
    f("zoomedCamFOV", zoomedCamFOV);
    f("cameraZoomFOVChangeSpeed", cameraZoomFOVChangeSpeed);
    f("cameraZoomMoveSpeed", cameraZoomMoveSpeed);
    f("turretIndicationZoomSqrDist", turretIndicationZoomSqrDist);
}

void BattleCamera::Subscribes() {
    // A zoom request is a toggle: with ChangeZoomState subscribed twice, one request would zoom in
    // and straight out again.
    if (subscribed)
        return;
    subscribed = true;
    Dispatcher::Subscribe<EventId::ChangeZoomState, &BattleCamera::ChangeZoomState>(this, EVENTS_PRIORITY);
    Dispatcher::Subscribe<EventId::MyTankRespawned, &BattleCamera::SwitchToMyVehicle>(this, SWITCH_PRIORITY);
    // MainTankAppeared has two handlers on this rig: Init stores the own vehicle, and
    // SwitchToMyVehicle follows it. The switch has to come second, or it would follow the vehicle
    // of an earlier appearance or none; the two priorities set that order.
    Dispatcher::Subscribe<EventId::MainTankAppeared, &BattleCamera::SwitchToMyVehicle>(this, SWITCH_PRIORITY);
    Dispatcher::Subscribe<EventId::TankLeftTheGame, &BattleCamera::OnVehicleLeft>(this, EVENTS_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &BattleCamera::OnVehicleKilled>(this, VEHICLE_KILLED_PRIORITY);
    Dispatcher::Subscribe<EventId::DeathAnimationDone, &BattleCamera::OnDeathAnimationDone>(this,
                                                                                            EVENTS_PRIORITY);
    Dispatcher::Subscribe<EventId::TargetAimed, &BattleCamera::OnTargetAimed>(this, EVENTS_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleEnd, &BattleCamera::OnBattleEnd>(this, EVENTS_PRIORITY);
}

void BattleCamera::Unsubscribes() {
    // Subscribed in Awake and not covered by the flag, so it is dropped even when the own vehicle
    // never appeared and Init never ran.
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BattleCamera::Init>(this);
    if (!subscribed)
        return;
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::ChangeZoomState, &BattleCamera::ChangeZoomState>(this);
    Dispatcher::Unsubscribe<EventId::MyTankRespawned, &BattleCamera::SwitchToMyVehicle>(this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BattleCamera::SwitchToMyVehicle>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &BattleCamera::OnVehicleLeft>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &BattleCamera::OnVehicleKilled>(this);
    Dispatcher::Unsubscribe<EventId::DeathAnimationDone, &BattleCamera::OnDeathAnimationDone>(this);
    Dispatcher::Unsubscribe<EventId::TargetAimed, &BattleCamera::OnTargetAimed>(this);
    Dispatcher::Unsubscribe<EventId::BattleEnd, &BattleCamera::OnBattleEnd>(this);
}

void BattleCamera::Init(EventInfo_SimpleEvent& /*info*/) {
    // A camera on a child of the rig may have woken after the rig did.
    if (!cam) {
        cam = GetComponentInChildren<engine::Camera>();
        if (engine::Camera* camera = cam.get())
            camTransform = camera->transform();
    }
    camStartPos = transform()->position();
    camStartRotation = transform()->rotation();
    myVehicle = BattleController::MyVehicle();
    ResetCameraParams();
    Subscribes();
    AttachCameraParticles();
}

void BattleCamera::AttachCameraParticles() {
    const std::optional<std::vector<engine::GameObject*>> particles = cameraParticles();
    if (!particles)
        return;
    for (const engine::GameObject* particle : *particles) {
        if (particle == nullptr)
            continue;
        engine::GameObject* copy = engine::Instantiate(particle, transform());
        copy->transform()->SetLocalPosition(particle->transform()->localPosition());
        copy->transform()->SetLocalRotation(particle->transform()->localRotation());
    }
    if (const Map* map = Map::Instance(); map != nullptr && cam)
        cam->SetFarClipPlane(map->CameraClippingDistance());
}

void BattleCamera::SwitchToMyVehicle(EventInfo_SimpleEvent& /*info*/) {
    if (VehicleController* inView = vehicleInView.get(); inView != nullptr && !inView->IsVisible())
        inView->SetIsVisible(true);
    // Asked before currentState changes: IsZoomed compares that pointer with the zoomed state, so
    // after the assignment below it would read false and the request to zoom out would not be
    // sent.
    if (IsZoomed())
        Dispatcher::Send<EventId::ChangeZoomState>();
    currentState = regularState.get();
    killer.Reset();
    if (VehicleController* mine = myVehicle.get()) {
        vehicleInView = mine;
        SetLookPoint(mine->LookPoint());
        engine::Debug::Log(core::Format("[BattleCamera] The camera follows Vehicle_{0}.", mine->PlayerId()));
    }
}

void BattleCamera::OnVehicleKilled(EventInfo_III& info) {
    // int1 is the victim and int2 the killer. With the own id 1, a kill of 1 by 2 records vehicle
    // 2, while a kill of 2 by 1 is ignored. A killer id missing from the registry records nothing.
    if (info.int1 != BattleController::MyPlayerId())
        return;
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (vehicles == nullptr)
        return;
    auto found = vehicles->find(info.int2);
    if (found != vehicles->end() && found->second)
        killer = found->second;
}

void BattleCamera::OnDeathAnimationDone(EventInfo_SimpleEvent& /*info*/) {
    const VehicleController* recorded = killer.get();
    if (recorded == nullptr)
        return;
    // Self-destruction records the own vehicle as its killer; with nobody else to show, the rig
    // goes idle.
    if (recorded->PlayerId() == BattleController::MyPlayerId()) {
        ReturnToStart();
        return;
    }
    // The own vehicle may have died while zoomed, and SwitchToKiller does not touch the field of
    // view itself, so it is widened first.
    ResetCameraParams();
    SwitchToKiller();
}

// The zoom announcement follows the switch: the killer view is never zoomed, and announcing the state
// before it would leave the zoom overlays on for the whole killer view.
void BattleCamera::SwitchToKiller() {
    VehicleController* shown = killer.get();
    if (shown == nullptr)
        return;
    if (const auto& setMarked = AimingHooks::Current().setMarked)
        setMarked(*shown, false);
    currentState = showKillerState.get();
    SetLookPoint(shown->LookPoint());
    vehicleInView = shown;
    engine::Debug::Log(
        core::Format("[BattleCamera] The camera shows the killer Vehicle_{0}.", shown->PlayerId()));
    EventInfo_B zoomed(IsZoomed());
    Dispatcher::Send<EventId::ZoomStateChanged>(zoomed);
}

void BattleCamera::OnVehicleLeft(EventInfo_I& info) {
    if (const VehicleController* recorded = killer.get();
        recorded != nullptr && recorded->PlayerId() == info.int1)
        ReturnToStart();
}

void BattleCamera::OnTargetAimed(EventInfo_IIB& info) {
    if (info.int1 == BattleController::MyPlayerId())
        targetAimed = info.bool1;
}

void BattleCamera::ChangeZoomState(EventInfo_SimpleEvent& /*info*/) {
    if (BattleController::MyVehicle() != nullptr)
        OnZoomBtn();
}

void BattleCamera::CheckJoystickZoomBtn() {
    if (Halvo::Input::GetButtonDown("Zoom") && BattleController::MyVehicle() != nullptr &&
        !statTableOnScreen())
        Dispatcher::Send<EventId::ChangeZoomState>();
}

engine::Routine BattleCamera::CameraToShotPoint() {
    engine::Ref<engine::Transform> camera(cam ? cam->transform() : nullptr);
    engine::Ref<VehicleController> vehicle(BattleController::MyVehicle());
    // Checked again after each yield, since the camera, the vehicle or its shot point may go
    // between frames; the routine then simply ends.
    while (camera && vehicle && vehicle->ShotPoint() != nullptr) {
        const engine::Vector3 target = vehicle->ShotPoint()->position();
        if ((camera->position() - target).sqrMagnitude() <= 1)
            break;
        // At the default speed of 500, a frame of 0.02 s covers up to 10 units. MoveTowards does
        // not pass the target, and the loop ends within 1 unit of it without a final snap.
        camera->SetPosition(engine::Vector3::MoveTowards(camera->position(), target,
                                                         cameraZoomMoveSpeed * engine::Time::deltaTime()));
        co_yield engine::WaitForNextFrame{};
    }
}

void BattleCamera::OnBattleEnd(EventInfo_I& /*info*/) {
    // Routines are stopped before the reset; one still changing the field of view or the position
    // would undo it in later frames.
    StopAllCoroutines();
    ReturnToStart();
}

// Sets the state directly, so no ZoomStateChanged goes out from here even when the rig was zoomed.
void BattleCamera::ReturnToStart() {
    currentState = idleState.get();
    transform()->SetPositionAndRotation(camStartPos, camStartRotation);
    ResetCameraParams();
}

void BattleCamera::ResetCameraParams() {
    if (engine::Camera* camera = cam.get())
        camera->SetFieldOfView(defaultCamFOV);
    // The target is reset along with the camera; left at the narrow value, it would draw the view
    // back in.
    camFOV = defaultCamFOV;
}

void BattleCamera::SetLookPoint(engine::Transform* point) {
    lookPointTransform = point;
}
