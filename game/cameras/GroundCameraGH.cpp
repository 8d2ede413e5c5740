/*
 * Damps the vertical part of both the camera's move and its gaze, while the ground place of the
 * look point is taken as it is. The regular motion runs the base rig's motion first and aims
 * afterwards, because the rotation depends on where the camera has ended up. Both move steps end
 * in the same height smoothing, and the look height is kept between frames.
 */
#include "game/cameras/GroundCameraGH.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"

ENGINE_REGISTER_COMPONENT(GroundCameraGH, "GroundCameraGH");

void GroundCameraGH::CamRegularMotion() {
    GroundCamera::CamRegularMotion();
    LookAt();
}

void GroundCameraGH::LookAt() {
    const engine::Transform* look = LookPointTransform();
    if (!look)
        return;
    const engine::Vector3 point = look->position();
    // The wider the gap, the faster the look height follows. With the default values a gap of 1.5
    // m is half of the 3 m range and gives 2.65 m/s, and from 3 m on the speed stays at 5 m/s.
    const float gap = std::abs(currentLookPointY - point.y);
    deltaLookPointY = gap;
    const float speed = engine::Mathf::Lerp(lookAtVerticalSpeedMin, lookAtVerticalSpeedMax,
                                            lookPointYMaxDelta > 0 ? gap / lookPointYMaxDelta : 1.0F);
    currentLookPointY =
        engine::Mathf::MoveTowards(currentLookPointY, point.y, speed * engine::Time::deltaTime());
    transform()->LookAt({point.x, currentLookPointY, point.z});
}

void GroundCameraGH::NormalMove() {
    const VehicleController* inView = vehicleInView.get();
    const float maxSpeed = inView ? inView->MaxSpeed() : 0;
    // A vehicle without a top speed would make the smoothing time infinite.
    const float smoothTime = maxSpeed > 0 ? 7 / maxSpeed : 0;
    // A faster vehicle gets a shorter smoothing time, so the rig does not fall far behind: a top
    // speed of 14 gives 7 / 14, half a second.
    ApplySmoothMotion(engine::Vector3::SmoothDamp(transform()->position(), camPos, camSmoothVelocity,
                                                  smoothTime, engine::Mathf::Infinity,
                                                  engine::Time::deltaTime()));
}

void GroundCameraGH::MoveAroundObstacles() {
    // Draws the hit point back towards the gun's shot point, so that the camera stops short of the
    // obstacle's surface. Without a shot point the rig goes to the surface itself.
    const VehicleController* inView = vehicleInView.get();
    if (inView && inView->ShotPoint())
        hitInfo.point =
            engine::Vector3::MoveTowards(hitInfo.point, inView->ShotPoint()->position(), correctCamDistance);
    ApplySmoothMotion(engine::Vector3::MoveTowards(transform()->position(), hitInfo.point,
                                                   camTowardsSpeed * engine::Time::deltaTime()));
}

void GroundCameraGH::ApplySmoothMotion(engine::Vector3 point) {
    const engine::Vector3 own = transform()->position();
    // With a share of 0.7, a rig 1 m below the point rises 0.7 m in this call. A share of 1 would
    // remove the smoothing.
    const float height =
        engine::Mathf::MoveTowards(own.y, point.y, std::abs(point.y - own.y) * verticalSpeed);
    transform()->SetPosition({point.x, height, point.z});
}

void GroundCameraGH::SetLookPoint(engine::Transform* point) {
    GroundCamera::SetLookPoint(point);
    // Starts at the new point's height, so the gaze does not sweep over from the previous one. A
    // null point keeps the last height.
    if (point)
        currentLookPointY = point->position().y;
}

void GroundCameraGH::Fields(engine::FieldVisitor& f) {
    GroundCamera::Fields(f);
    f("verticalSpeed", verticalSpeed);
    f("lookAtVerticalSpeedMin", lookAtVerticalSpeedMin);
    f("lookAtVerticalSpeedMax", lookAtVerticalSpeedMax);
    f("lookPointYMaxDelta", lookPointYMaxDelta);
}
