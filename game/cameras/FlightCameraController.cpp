/*
 * Drives the battle camera of a flying vehicle: each motion call puts the rig on the followed
 * body, turns it towards the look point, then places, shakes and aims the child camera. Init and
 * the two Switch methods choose which flight object supplies the speed and camera position. Hits
 * and damage arrive as events and start coroutines for the camera jolt and the screen noise. The
 * isDamageShaking flag decides who writes the camera's local position: the regular motion while it
 * is clear, the jolt coroutine while it is set. Init has to run before the rest pose it records
 * can be restored.
 */
#include "game/cameras/FlightCameraController.h"

#include <optional>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/FlightController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(FlightCameraController, "FlightCameraController");

namespace {

// Taken by the rig that Awake accepts and given back in OnDestroy.
constexpr core::InstanceSlot<FlightCameraController> flightInstance{};

bool IsMyPlayer(int playerId) {
    return playerId == BattleController::MyPlayerId();
}

// A hit this client told itself, or one from the client that runs its attacker; the vehicles log a forged
// one.
bool ToldByItsAttacker(const ShellHitDispatcher::ShellHit& hit) {
    const int sender = Dispatcher::Sender();
    return Dispatcher::IsThisClient(sender) || ShellHitDispatcher::RunsAttacker(sender, hit.attackerId);
}

}  // namespace

FlightCameraController* FlightCameraController::FlightCamInstance() {
    return flightInstance;
}

// Scales one draw into the range: a draw of 0.5 between 0.25 and 1 gives 0.625.
float FlightCameraController::PresentationRange(float min, float max) {
    return min + (max - min) * static_cast<float>(MiscTools::presentationRandom->NextDouble());
}

void FlightCameraController::Awake() {
    BattleCamera::Awake();
    // A second rig stops here, so it neither takes the slot nor subscribes, and one hit does not
    // start two jolts.
    if (BattleCamera::Instance() != this)
        return;
    flightInstance.Take(this);
    // Keeps the unaimed view angle, which OnTargetAimed puts back once the target is lost.
    defaultCamFOVTemporary = defaultCamFOV;
    Dispatcher::Subscribe<EventId::TankTakesDamage, &FlightCameraController::OnTankTakesDamage>(
        this, EVENTS_PRIORITY);
    Dispatcher::Subscribe<EventId::ShellHit, &FlightCameraController::OnShellHit>(this, EVENTS_PRIORITY);
}

void FlightCameraController::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankTakesDamage, &FlightCameraController::OnTankTakesDamage>(this);
    Dispatcher::Unsubscribe<EventId::ShellHit, &FlightCameraController::OnShellHit>(this);
    flightInstance.Release(this);
    BattleCamera::OnDestroy();
}

void FlightCameraController::Init(EventInfo_SimpleEvent& info) {
    BattleCamera::Init(info);
    // The cast follows the base Init because it reads myVehicle. A vehicle that does not fly
    // leaves myFlight null, and the camera then keeps the local position it already had.
    myFlight = dynamic_cast<FlightController*>(myVehicle.get());
    if (engine::Transform* camera = camTransform.get()) {
        if (const FlightController* mine = myFlight.get())
            camera->SetLocalPosition(mine->cameraPosition);
        // Recorded after the move to the vehicle's camera position, so this is the rest pose that
        // SwitchOffShaking and SwitchToMyVehicle return to.
        initialCamPosition = camera->localPosition();
        initialCamRototation = camera->localRotation();
    }
    isSwitchToKiller = false;
}

// The rig follows in the physics step, except in the killer view, which runs after the frame's updates.
void FlightCameraController::FixedUpdate() {
    if (!isSwitchToKiller && vehicleInView && currentState != nullptr)
        currentState->CamMotion();
}

void FlightCameraController::LateUpdate() {
    if (isSwitchToKiller && vehicleInView && currentState != nullptr)
        currentState->CamMotion();
}

void FlightCameraController::CamRegularMotion() {
    const VehicleController* followed = vehicleInView.get();
    if (followed == nullptr)
        return;
    engine::Transform* rig = transform();
    const engine::Transform* body = followed->transform();
    rig->SetPosition(body->position());
    const engine::Transform* look = LookPointTransform();
    // Without a look point the rig aims one unit ahead of the body, which keeps the direction for
    // LookRotation from being zero.
    const engine::Vector3 lookPoint = look ? look->position() : body->position() + body->forward();
    const engine::Quaternion rigTarget =
        engine::Quaternion::LookRotation(lookPoint - rig->position(), body->up());
    // The smoothing is a share per call, not per second: at 0.1 a rig that is 10 degrees off is 9
    // degrees off after one call. Changing the step length therefore changes how stiff the rig
    // feels.
    rig->SetRotation(engine::Quaternion::Slerp(rig->rotation(), rigTarget, rotationSmooth));
    FlightController* shown = flightInView.get();
    engine::Transform* camera = camTransform.get();
    // During a jolt the DamageShaking coroutine owns the camera's local position, and writing it
    // here would cancel the jolt. The rig has already been moved by then, so following goes on.
    if (isDamageShaking || shown == nullptr || camera == nullptr)
        return;

    const float progress = shown->PureAccelerationProgress();
    // Rises in progress feed the shake and falls add nothing. With a multiplier of 7, a rise from
    // 0.2 to 0.3 adds 0.7.
    if (progress - previousAccelerationProgress > 0)
        accumulatedAcceleration +=
            (progress - previousAccelerationProgress) * accelerationAccumulationMultiplier;
    // Drains towards zero and stops there: at 0.8 a second and a step of 0.02 s, 0.016 goes per
    // call.
    accumulatedAcceleration = engine::Mathf::MoveTowards(
        accumulatedAcceleration, 0, accelerationAccumulationDecreaseSpeed * engine::Time::fixedDeltaTime());
    // Wraps the running total into one pass of the curves, so 2.3 is read at 0.3 and a long
    // acceleration plays them several times.
    const float a = engine::Mathf::Repeat(accumulatedAcceleration, 1);
    const float x = accelerationShakingCurveX.Evaluate(a);
    const float y = accelerationShakingCurveY.Evaluate(a);
    // Every axis of both shakes draws its own strength between 0.25 and 1, so repeated passes of
    // the same curve do not look alike.
    const engine::Vector3 positionShake =
        engine::Vector3::right() * (x * PresentationRange(0.25F, 1) * accelerationShakingAmplitudePosition) +
        engine::Vector3::up() * (y * PresentationRange(0.25F, 1) * accelerationShakingAmplitudePosition);
    const engine::Vector3 lookShake =
        engine::Vector3::right() * (x * PresentationRange(0.25F, 1) * accelerationShakingAmplitudeLook) +
        engine::Vector3::up() * (y * PresentationRange(0.25F, 1) * accelerationShakingAmplitudeLook);

    engine::Vector3 local = shown->cameraPosition + positionShake;
    // CamPos takes the shaken position and its answer replaces it, so the shake has to be added
    // first.
    if (FlightController* mine = myFlight.get();
        mine != nullptr && !mine->turnBackData.IsWaiting() && !mine->turnBackData.IsReloading())
        local = mine->turnBackData.CamPos(local, engine::Time::time());
    camera->SetLocalPosition(local);
    // Uses the camera's world position after the local move above; aiming before the move would
    // point from the previous place.
    const engine::Quaternion cameraTarget =
        engine::Quaternion::LookRotation(lookPoint + lookShake - camera->position(), rig->up());
    camera->SetRotation(engine::Quaternion::Slerp(camera->rotation(), cameraTarget, childRotationSmooth));
    SetAccelerationFOV();
    // A negative progress leaves the baseline alone. After 0.4, a negative reading and then 0.5,
    // the accumulated rise is 0.1 rather than a jump from below zero.
    if (progress >= 0)
        previousAccelerationProgress = progress;
}

void FlightCameraController::SetAccelerationFOV() {
    const FlightController* shown = flightInView.get();
    engine::Camera* camera = cam.get();
    if (shown == nullptr || camera == nullptr)
        return;
    const FlightController* mine = myFlight.get();
    // An own vehicle that is missing or not available counts as standing still, which brings back
    // the default view.
    const float speed = mine != nullptr && mine->IsAvailable() ? shown->CurrentSpeed() : 0.0F;
    const float range = shown->MaxSpeed() - shown->minSpeed;
    // The share of the speed range in use. With a minimum of 20 and a maximum of 100, a speed of
    // 90 gives 70 / 80 = 0.875, above a threshold of 0.35, so the view widens. An empty range
    // counts as 0 and avoids dividing by zero.
    const float progress = range > 0 ? (speed - (mine ? mine->minSpeed : 0.0F)) / range : 0.0F;
    camFOV = progress > accelerationThreshold ? acceleratedCamFOV : DefaultCamFOV();
    // Moves a limited step per call and stops exactly on camFOV: at 250 degrees a second and 0.02
    // s that is 5 degrees.
    camera->SetFieldOfView(engine::Mathf::MoveTowards(
        camera->fieldOfView(), camFOV, accelerationFOVChangeSpeed * engine::Time::deltaTime()));
}

void FlightCameraController::ShowKillerMotion() {
    // Setting the flag hands the following calls over to LateUpdate. It is cleared again by Init
    // and SwitchToMyVehicle.
    isSwitchToKiller = true;
    CamRegularMotion();
}

void FlightCameraController::SwitchToMyVehicle(EventInfo_SimpleEvent& info) {
    isSwitchToKiller = false;
    BattleCamera::SwitchToMyVehicle(info);
    flightInView = myFlight;
    if (engine::Transform* camera = camTransform.get()) {
        // The killer view has moved and turned the camera, so the pose recorded by Init is put
        // back.
        camera->SetLocalPosition(initialCamPosition);
        camera->SetLocalRotation(initialCamRototation);
    }
}

void FlightCameraController::SwitchToKiller() {
    BattleCamera::SwitchToKiller();
    // Null when the killer is absent or does not fly. CamRegularMotion then moves the rig alone
    // and leaves the camera's local pose as it is.
    flightInView = dynamic_cast<FlightController*>(killer.get());
}

void FlightCameraController::OnTargetAimed(EventInfo_IIB& info) {
    const FlightController* mine = myFlight.get();
    // The event's first number is the player who aims, so the aim of others does not narrow this
    // view.
    if (mine != nullptr && info.int1 == mine->PlayerId())
        SetDefaultCamFOVSL(info.bool1 ? OnTargetAimedFOV : defaultCamFOVTemporary);
}

void FlightCameraController::OnShellHit(EventInfo_U& info) {
    const std::optional<ShellHitDispatcher::ShellHit> hit = ShellHitDispatcher::DecodeHit(info);
    const VehicleController* mine = myVehicle.get();
    // The decoded hit is tested first because the later conditions dereference it. A bad payload,
    // another victim or an own vehicle out of play ends here.
    if (!hit || !ToldByItsAttacker(*hit) || mine == nullptr || !IsMyPlayer(hit->victimId) ||
        !mine->IsAvailable())
        return;
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (vehicles == nullptr)
        return;
    // The direction needs the attacker's position, so an id that is not registered, or is
    // registered with an empty entry, gives no jolt.
    const auto attacker = vehicles->find(hit->attackerId);
    if (attacker == vehicles->end() || !attacker->second)
        return;
    // The hit position is local to the struck vehicle and goes to world space before the
    // subtraction. A hit at (0, 100, 0) by an attacker at (0, 100, 300) gives the direction (0, 0,
    // 1).
    const engine::Vector3 at = mine->transform()->TransformPoint(hit->position);
    DamageShake((attacker->second->transform()->position() - at).normalized());
}

void FlightCameraController::DamageShake(engine::Vector3 direction) {
    // A hit during a running jolt is dropped. A second coroutine would take the displaced camera
    // as its start and fight over the same position.
    if (!damageShakeRoutine.IsRunning())
        damageShakeRoutine = StartCoroutine(DamageShaking(direction));
}

engine::Routine FlightCameraController::DamageShaking(engine::Vector3 direction) {
    engine::Transform* camera = camTransform.get();
    if (camera == nullptr)
        co_return;
    isDamageShaking = true;
    // Speed is passes of the curve per second, so 2 lasts half a second and 4 a quarter. It has to
    // be above zero for the loop to end.
    const float speed = PresentationRange(damageShakingSpeedMin, damageShakingSpeedMax);
    const engine::Vector3 start = camera->localPosition();
    const engine::Vector3 local = camera->InverseTransformDirection(direction);
    float progress = 0;
    while (progress < 1) {
        camera->SetLocalPosition(start +
                                 local * (damageShakingCurve.Evaluate(progress) * damageShakingAmplitude));
        progress += engine::Time::deltaTime() * speed;
        co_yield engine::WaitForNextFrame{};
    }
    SwitchOffShaking();
}

void FlightCameraController::SwitchOffShaking() {
    // Serves both the normal end of a jolt and a jolt cut short by OnVehicleKilled, whose stopped
    // coroutine no longer reaches its last line.
    if (engine::Transform* camera = camTransform.get())
        camera->SetLocalPosition(initialCamPosition);
    isDamageShaking = false;
}

void FlightCameraController::OnTankTakesDamage(EventInfo_U& info) {
    const std::optional<ShellHitDispatcher::ShellHit> hit = ShellHitDispatcher::DecodeHit(info);
    // Damage while the noise is showing neither restarts nor extends it. Unlike the jolt, the
    // noise needs no registered attacker.
    if (hit && ToldByItsAttacker(*hit) && IsMyPlayer(hit->victimId) && !noiseIsOnScreen)
        screenNoiseRoutine = StartCoroutine(ScreenNoiseAppearing());
}

engine::Routine FlightCameraController::ScreenNoiseAppearing() {
    SwitchNoise(true);
    co_yield engine::WaitForSeconds(noiseDuration);
    SwitchNoise(false);
}

void FlightCameraController::SwitchNoise(bool on) {
    engine::GameObject* noise = noiseEffect.get();
    if (noise == nullptr)
        return;
    // The flag changes together with the object. Without an effect it stays false, and IsOnScreen
    // does not report a noise that nobody sees.
    noiseIsOnScreen = on;
    noise->SetActive(on);
}

void FlightCameraController::OnVehicleKilled(EventInfo_III& info) {
    // Goes on when the own player is either of the first two ids; kills between others leave the
    // view and its effects alone.
    if (!IsMyPlayer(info.int1) && !IsMyPlayer(info.int2))
        return;
    BattleCamera::OnVehicleKilled(info);
    // Each coroutine is stopped before its effect is reset. Left running, the noise timer could
    // cut a later noise short and the jolt would displace the camera again.
    if (screenNoiseRoutine)
        StopCoroutine(screenNoiseRoutine);
    SwitchNoise(false);
    if (damageShakeRoutine)
        StopCoroutine(damageShakeRoutine);
    SwitchOffShaking();
}

// The rig stays where the battle left it.
void FlightCameraController::OnBattleEnd(EventInfo_I&) {
    StopAllCoroutines();
    // The stopped coroutine can no longer take the noise off the screen, so it is done here.
    SwitchNoise(false);
}

// Visits the tuning values and the effect reference. Running state, such as the accumulated
// acceleration and the recorded pose, is left out.
void FlightCameraController::Fields(engine::FieldVisitor& f) {
    BattleCamera::Fields(f);
    f("accelerationThreshold", accelerationThreshold);
    f("acceleratedCamFOV", acceleratedCamFOV);
    f("accelerationFOVChangeSpeed", accelerationFOVChangeSpeed);
    f("respawnedCamFOV", respawnedCamFOV);
    f("shakingStartSpeed", shakingStartSpeed);
    f("accelerationRatio", accelerationRatio);
    f("vibrationFadeRatio", vibrationFadeRatio);
    f("damageShakingAmplitude", damageShakingAmplitude);
    f("damageShakingSpeedMin", damageShakingSpeedMin);
    f("damageShakingSpeedMax", damageShakingSpeedMax);
    f("damageShakingCurve", damageShakingCurve);
    f("accelerationShakingAmplitudePosition", accelerationShakingAmplitudePosition);
    f("accelerationShakingAmplitudeLook", accelerationShakingAmplitudeLook);
    f("accelerationAccumulationMultiplier", accelerationAccumulationMultiplier);
    f("accelerationAccumulationDecreaseSpeed", accelerationAccumulationDecreaseSpeed);
    f("accelerationShakingCurveX", accelerationShakingCurveX);
    f("accelerationShakingCurveY", accelerationShakingCurveY);
    f("rotationSmooth", rotationSmooth);
    f("childRotationSmooth", childRotationSmooth);
    f("noiseDuration", noiseDuration);
    f("OnTargetAimedFOV", OnTargetAimedFOV);
    f("noiseEffect", noiseEffect);
}
