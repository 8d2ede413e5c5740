/*
 * Flies the helicopter: MovePlayer turns smoothed control axes into body velocity and tilt, stops
 * motion into obstacles and holds the height of the navigation mesh. Update handles the per-frame
 * side, which is aiming, reloading, weapons and the speed figures, and moves other clients' copies
 * through MoveClone. Both read the same smoothed axes, and a read moves an axis one step on, so
 * adding or dropping a read changes how fast the helicopter responds. Shaking adds random spin to
 * the body at each physics step.
 */
#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/vehicles/air/HelicopterAnimationController.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ProfileInfo.h"

namespace {

// The horizontal part of a direction, normalised.
engine::Vector3 Level(engine::Vector3 direction) {
    // For example (3, 7, 4) becomes (0.6, 0, 0.8).
    direction.y = 0;
    return direction.normalized();
}

// A draw of the battle's seeded generator in [-limit, limit]: the shake turns the body, which the physics
// and the hits see.
float Shake(float limit) {
    // A draw of 0.75 gives half the limit, a draw of 0 gives -limit.
    return static_cast<float>(MiscTools::random->NextDouble() * 2 - 1) * limit;
}

}  // namespace

void HelicopterController::MovePlayer() {
    // This comes before the ownership check, so copies and unavailable helicopters pass here too.
    if (HelicopterAnimationController* animation = animationController.get())
        animation->Receive();
    engine::Rigidbody* body = CachedRigidbody();
    if (!IsMine() || (IsBot() && BotAI() == nullptr) || !IsAvailable() || body == nullptr)
        return;
    if (!engine::Mathf::Approximately(XAxisControl() + XAxisAltControl() + YAxisControl() + YAxisAltControl(),
                                      0))
        MarkActivity("Helicopter controls");

    engine::Transform* own = transform();
    const float maxSpeed = MaxSpeed();
    // Only the local x and z are replaced; the local y keeps what the body already had.
    requiredLocalVelocity = LocalVelocity();
    requiredLocalVelocity.x = xSpeedRatio * maxSpeed * XAxisAltAcceleration();
    requiredLocalVelocity.z = zSpeedRatio * maxSpeed * YAxisAcceleration();
    body->SetVelocity(own->TransformDirection(requiredLocalVelocity));

    // The reads of the smoothed axes in this order are part of the flight model.
    const engine::Vector3 forward = Level(own->forward());
    const engine::Vector3 right = Level(own->right());
    const engine::Vector3 up = engine::Vector3(0, own->up().y, 0).normalized();
    const float pitch = YAxisAcceleration();
    const float turn = XAxisAcceleration();
    const float turnSign = YAxisControl() < 0 && ProfileInfo::isInvert ? -1.0F : 1.0F;
    // The target is built from the present heading, so a held turn keeps moving it onwards. With
    // maxInclineRatio 0.5 and full pitch, the look direction dips 0.5 for each 1 forward, about 27
    // degrees.
    const engine::Vector3 look = forward - up * (maxInclineRatio * pitch) + right * (turn * turnSign);
    const float strafe = XAxisAltAcceleration();
    const float bankTurn = XAxisAcceleration();
    const engine::Vector3 lookUp =
        engine::Vector3::up() + right * (maxInclineRatio * (strafe + bankTurn * rotationInclineRatio));
    own->SetRotation(engine::Quaternion::Slerp(
        own->rotation(), engine::Quaternion::LookRotation(look, lookUp), inclineSmooth));

    // The height hold below would cancel the fall, so a crashing helicopter leaves here with only
    // its horizontal drive and tilt applied.
    if (IsCrashing())
        return;

    engine::Vector3 velocity = body->velocity();
    velocity.y = ySpeedRatio * maxSpeed * YAxisAltAcceleration();
    body->SetVelocity(velocity);
    SetEngineNoise(std::fabs(AccelerationProgress()));

    engine::Vector3 heading = velocity;
    heading.y = 0;
    // A zero heading has no direction to cast along, so a hovering helicopter skips the ray.
    if (heading.sqrMagnitude() > 0 &&
        engine::Physics::Raycast(own->position(), heading.normalized(), obstacleHitInfo,
                                 minDistanceToObstacle, layerMask)) {
        // Takes away the part of the velocity that runs into the surface and keeps the rest. With
        // velocity (3, 0, 10) and normal (0, 0, -1), the added (0, 0, -10) leaves (3, 0, 0), a
        // slide along the wall.
        velocity += engine::Vector3::Project(-velocity, obstacleHitInfo.normal);
        body->SetVelocity(velocity);
    }

    velocity = body->velocity();
    // The height error in metres becomes the speed in metres per second, replacing the vertical
    // speed set above. At 10 m too high and a step of 0.02 s, the body sinks 0.2 m, then 2% of
    // what remains at each further step.
    velocity.y = GetClosestNavmeshY() - own->position().y;
    body->SetVelocity(velocity);
    StoreVehiclePosition();
}

float HelicopterController::GetClosestNavmeshY() {
    const engine::Vector3 position = transform()->position();
    // The area's bit, its index taken modulo 32 as a shift count is.
    const int area = engine::NavMesh::GetAreaFromName(FLIGHT_AREA);
    const int areaMask = static_cast<int>(1U << (static_cast<unsigned>(area) & 31U));
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(position, hit, NAVMESH_SEARCH_DISTANCE, areaMask))
        return hit.position.y;
    engine::Debug::LogError("Cant find Closest NavMeshY");
    // Returning the present height makes the correction in MovePlayer zero, so the helicopter
    // stays level when no mesh is near.
    return position.y;
}

void HelicopterController::Update() {
    if (PhotonView() == nullptr || !IsInitialized())
        return;
    if (IsMain() && InactivityEnded())
        return;
    if (IsMine()) {
        if (!IsAvailable())
            return;
        if (!IsBot())
            Aiming();
        UpdateEffects();
    } else {
        MoveClone();
    }
    // Copies have passed MoveClone by now, so an unavailable copy still moves but neither reloads
    // nor updates its weapons.
    if (!IsAvailable())
        return;
    for (auto& [type, weapon] : weapons)
        weapon.UpdateReloadingProgress();
    if (!IsMain()) {
        const float told = correctVelocity.magnitude();
        if (!engine::Mathf::Approximately(currentSpeed, told))
            currentSpeed =
                engine::Mathf::MoveTowards(currentSpeed, told, acceleration * engine::Time::deltaTime());
    } else if (!IsCrashing()) {
        MoveStaticGunsight();
        // Raw controls give the wanted speed and smoothed axes the current one; turning counts in
        // neither. With MaxSpeed 20, full control and a largest axis of 0.3, requiredSpeed is 20
        // and currentSpeed 6.
        input =
            std::max({std::fabs(YAxisControl()), std::fabs(YAxisAltControl()), std::fabs(XAxisAltControl())});
        const float forwards = std::fabs(YAxisAcceleration());
        const float vertical = std::fabs(YAxisAltAcceleration());
        const float sideways = std::fabs(XAxisAltAcceleration());
        currentAcceleration = std::max({forwards, vertical, sideways});
        requiredSpeed = MaxSpeed() * input;
        currentSpeed = MaxSpeed() * currentAcceleration;
    }
    UpdateWeapons();
}

engine::Routine HelicopterController::Shaking() {
    while (gameObject() != nullptr) {
        if (engine::Rigidbody* body = CachedRigidbody()) {
            // Separate statements fix the order of the three draws, which C++ leaves open for
            // operands of one expression; the seeded sequence depends on it.
            const float sideways = Shake(xShakingVelocity);
            const float upwards = Shake(shakingVelocity);
            const float forwards = Shake(shakingVelocity);
            body->SetAngularVelocity(body->angularVelocity() + engine::Vector3::right() * sideways +
                                     engine::Vector3::up() * upwards + engine::Vector3::forward() * forwards);
        }
        co_yield engine::WaitForFixedUpdate{};
    }
}
