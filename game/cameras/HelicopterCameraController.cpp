/*
 * Keeps the rig object at the followed vehicle's position and moves a separate camera transform
 * towards that vehicle's camera point, or in front of whatever blocks the way there.
 * Initialisation caches the own helicopter and the rest place of its camera point, on which the
 * distance setting and the damage shake rely. The shake moves the camera point and not the camera,
 * so the regular motion carries it into the picture. While a shake runs, the view angle is not
 * adjusted for acceleration.
 */
#include "game/cameras/HelicopterCameraController.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/HelicopterController.h"

ENGINE_REGISTER_COMPONENT(HelicopterCameraController, "HelicopterCameraController");

namespace {

// The spring is still once its speed and pull together fall below this.
constexpr float SPRING_REST = 0.5F;

}  // namespace

// Null both when the own vehicle is no helicopter and when the helicopter has no camera point, so
// callers need a single check.
engine::Transform* HelicopterCameraController::CamPoint() const {
    HelicopterController* helicopter = myHelicopter.get();
    return helicopter != nullptr ? helicopter->ForCam() : nullptr;
}

void HelicopterCameraController::Init(EventInfo_SimpleEvent& info) {
    FlightCameraController::Init(info);
    // Any other kind of vehicle leaves this null, and the steps for the own helicopter then return
    // early.
    myHelicopter = dynamic_cast<HelicopterController*>(myVehicle.get());
    mask = hitMask;
    const HelicopterController* helicopter = myHelicopter.get();
    const engine::Transform* point = CamPoint();
    if (helicopter == nullptr || point == nullptr)
        return;
    // Measured along the helicopter's own length axis, so height and sideways offset do not count:
    // a camera point at local (0, 4, -12) gives 12.
    startCamDistance = std::fabs(helicopter->transform()->InverseTransformPoint(point->position()).z);
    defaultForCamPos = point->localPosition();
}

void HelicopterCameraController::SetNewCamPositionByRatio(float ratio) {
    HelicopterController* helicopter = myHelicopter.get();
    engine::Transform* point = CamPoint();
    if (helicopter == nullptr || point == nullptr)
        return;
    const engine::Transform* end = helicopter->CameraEndPoint();
    const engine::Vector3 from = end != nullptr ? end->localPosition() : point->localPosition();
    // Steps back from the end point against the translation axis. With a start distance of 12, a
    // ratio of 0.5 moves it by 6 times the axis, and a ratio of 0 puts the camera point on the end
    // point.
    point->SetLocalPosition(from - helicopter->CameraTranslationAxis() * (startCamDistance * ratio));
    // The new place becomes the rest place too, or the next shake would pull the point back to the
    // old distance.
    defaultForCamPos = point->localPosition();
}

engine::Vector3 HelicopterCameraController::LookPoint(const VehicleController& followed) const {
    const engine::Transform* look = LookPointTransform();
    const engine::Transform* body = followed.transform();
    // Without a look point, a point one metre ahead of the body stands in, so there is still a
    // direction to look in.
    return look != nullptr ? look->position() : body->position() + body->forward();
}

void HelicopterCameraController::SwitchToMyVehicle(EventInfo_SimpleEvent& info) {
    FlightCameraController::SwitchToMyVehicle(info);
    HelicopterController* helicopter = myHelicopter.get();
    engine::Transform* camera = camTransform.get();
    engine::Transform* point = CamPoint();
    if (helicopter == nullptr || camera == nullptr)
        return;
    transform()->SetPosition(helicopter->transform()->position());
    if (point != nullptr) {
        // Set directly and not eased, so the view does not fly across the map from the place it
        // showed before.
        camera->SetPosition(point->position());
        camera->LookAt(LookPoint(*helicopter));
        // A shake may have left the point away from its rest place.
        point->SetLocalPosition(defaultForCamPos);
    }
    if (engine::Camera* main = cam.get())
        main->SetFieldOfView(respawnedCamFOV);
}

void HelicopterCameraController::CamRegularMotion() {
    const VehicleController* followed = vehicleInView.get();
    engine::Transform* camera = camTransform.get();
    if (followed == nullptr || camera == nullptr)
        return;
    transform()->SetPosition(followed->transform()->position());
    // Taken from the vehicle in view and not from the own helicopter, so this motion also serves
    // when another vehicle is followed.
    engine::Transform* point = const_cast<VehicleController*>(followed)->ForCam();
    if (point == nullptr)
        return;
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 towards = point->position() - from;
    const float distance = towards.magnitude();
    // The distance is tested first because the direction is divided by it. The cast ends at the
    // camera point, so things beyond it do not count, and it fills the hit that the barrier step
    // reads.
    if (distance > 0 &&
        engine::Physics::SphereCast(from, sphereCastRadius, towards / distance, hit, distance, mask))
        MoveAroundBarriers(*followed);
    else
        NormalMove(*followed);
}

void HelicopterCameraController::MoveAroundBarriers(const VehicleController& followed) {
    engine::Transform* camera = camTransform.get();
    // Pulls the target off the obstacle's surface towards the look point, so the camera does not
    // stand in the surface.
    correctedHitPoint = engine::Vector3::MoveTowards(hit.point, LookPoint(followed), correctCamDistance);
    const float speed = followed.IsCrashing() ? crashingCamSpeed : camTowardsSpeed;
    camera->SetPosition(engine::Vector3::MoveTowards(camera->position(), correctedHitPoint,
                                                     engine::Time::deltaTime() * speed));
    Rotate(followed);
}

void HelicopterCameraController::NormalMove(const VehicleController& followed) {
    engine::Transform* camera = camTransform.get();
    // Used without a null check below; the regular motion has already returned if the point is
    // missing.
    const engine::Transform* point = const_cast<VehicleController&>(followed).ForCam();
    const float speed = followed.IsCrashing() ? crashingCamSpeed : camSpeed;
    // Covers a share of the remaining way, so the camera starts fast and eases in, unlike the
    // constant speed used at a barrier.
    camera->SetPosition(
        engine::Vector3::Lerp(camera->position(), point->position(), engine::Time::deltaTime() * speed));
    Rotate(followed);
    // Leaves the view angle alone during a shake.
    if (!isDamageShaking)
        SetAccelerationFOV();
}

void HelicopterCameraController::Rotate(const VehicleController& followed) {
    engine::Transform* camera = camTransform.get();
    engine::Vector3 direction;
    if (followed.IsCrashing()) {
        // A crashing helicopter tumbles, so its heading is ignored and the camera looks straight
        // at the body.
        direction = followed.transform()->position() - camera->position();
    } else {
        engine::Vector3 heading = followed.transform()->forward();
        heading.y = 0;
        // Blends the level heading with the direction to the look point. For a heading of (0, 0,
        // 1), a look direction of (0, -0.6, 0.8) and a ratio of 1, the sum is (0, -0.6, 1.8),
        // about 18 degrees down. Flattening the heading keeps the helicopter's pitch out of the
        // view.
        direction =
            heading.normalized() + (LookPoint(followed) - camera->position()).normalized() * lookRatio;
    }
    // A zero vector has no direction to turn to, so the camera keeps its rotation.
    if (direction.sqrMagnitude() <= 0)
        return;
    camera->SetRotation(engine::Quaternion::Slerp(
        camera->rotation(), engine::Quaternion::LookRotation(direction), rotationSmooth));
}

// Runs a damped spring, one step per frame: the speed moves the camera point along the hit
// direction, the distance from the rest place pulls it back, and the fade ratio takes away speed.
engine::Routine HelicopterCameraController::DamageShaking(engine::Vector3 direction) {
    isDamageShaking = true;
    float speed = shakingStartSpeed;
    float acceleration = 0;
    // Both terms are needed: at the end of a swing the speed is near zero but the pull is strong,
    // and at the rest place it is the other way round. Either one alone would end the shake too
    // early.
    while (std::fabs(speed) + std::fabs(acceleration) > SPRING_REST) {
        engine::Transform* point = CamPoint();
        if (point == nullptr)
            break;
        point->Translate(direction * (speed * engine::Time::deltaTime()));
        const engine::Vector3 offset = defaultForCamPos - point->localPosition();
        // Once the point has moved along the direction, the offset back to rest points against it,
        // so the sign turns negative and the pull slows the motion.
        const float sign = engine::Vector3::Dot(offset, direction) < 0 ? -1.0F : 1.0F;
        acceleration = offset.magnitude() * sign * accelerationRatio;
        speed = vibrationFadeRatio * (speed + engine::Time::fixedDeltaTime() * acceleration);
        co_yield engine::WaitForNextFrame{};
    }
    // Reached after the break as well, so the shaking flag does not stay set when the camera point
    // disappears.
    SwitchOffShaking();
}

void HelicopterCameraController::SwitchOffShaking() {
    // The spring stops slightly off its rest place, and this removes the remainder so that
    // successive shakes do not add up to a drift.
    if (engine::Transform* point = CamPoint())
        point->SetLocalPosition(defaultForCamPos);
    isDamageShaking = false;
}

void HelicopterCameraController::Fields(engine::FieldVisitor& f) {
    FlightCameraController::Fields(f);
    f("lookRatio", lookRatio);
    f("sphereCastRadius", sphereCastRadius);
    f("correctCamDistance", correctCamDistance);
    f("camTowardsSpeed", camTowardsSpeed);
    f("camSpeed", camSpeed);
    f("crashingCamSpeed", crashingCamSpeed);
    f("hitMask", hitMask);
}
