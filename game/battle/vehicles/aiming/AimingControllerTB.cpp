/*
 * Aims the ship with a single ray along the camera line and then steps the lock-on. Aiming_ casts
 * the ray, sets the aim point, updates the gun sight for the local player and reports the target.
 * AutoAiming follows in the same call, so the lock works with this frame's target. While a target
 * is locked, TurnToLocked compares the turret and the camera line with the locked point and leaves
 * a horizontal and a vertical request for the turret.
 */
#include "game/battle/vehicles/aiming/AimingControllerTB.h"

#include <optional>
#include <utility>

#include "engine/app/SystemInfo.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/data/ProfileInfo.h"

namespace {

constexpr const char* CRIT_ZONE_TAG = "CritZone";
// Degrees of pitch between the camera line and the locked point that make one unit of vertical request.
constexpr float VERTICAL_REQUEST_PER_DEGREE = 0.25F;

// Looking down gives a small positive angle and looking up one just under 360: 5 degrees up reads
// as 355.
float Pitch(engine::Vector3 from, engine::Vector3 to) {
    return engine::Quaternion::LookRotation(to - from, engine::Vector3::up()).eulerAngles().x;
}

}  // namespace

// The base gets a copy of the setup because it is initialised first; moving it there could leave
// the look point and the camera holder empty for the two members.
AimingControllerTB::AimingControllerTB(VehicleController& owner, Setup setup)
    : LockOnAimingController(owner, setup),
      look(std::move(setup.lookPoint)),
      forCam(std::move(setup.forCam)) {}

void AimingControllerTB::Aiming() {
    Aiming_();
    AutoAiming();
}

void AimingControllerTB::Aiming_() {
    const engine::Transform* camera = forCam.get();
    const engine::Transform* lookPoint = look.get();
    const engine::Transform* shot = shotPoint.get();
    if (camera == nullptr || lookPoint == nullptr || shot == nullptr)
        return;
    const float maxDistance = owner.MaxAimDistance();
    engine::RaycastHit hit;
    VehicleController* found = nullptr;
    engine::Vector3 point;
    const engine::Vector3 eye = camera->position();
    engine::Ray line(eye, lookPoint->position() - eye);
    // The hook may be unset or may return no ray; in both cases the line through the look point
    // stands.
    if (const auto& view = AimingHooks::Current().cameraRay; view && owner.IsMain()) {
        if (const std::optional<engine::Ray> seen = view())
            line = *seen;
    }
    const bool hitSomething = engine::Physics::Raycast(line, hit, maxDistance, hitMask);
    if (hitSomething) {
        engine::GameObject* struck = hit.collider->gameObject();
        // The layer decides before the tag: a hull on another layer stops the ray and becomes the
        // aim point, but gives neither a target nor a crit zone.
        if ((enemyLayerMask & (1 << struck->layer())) != 0) {
            critZoneAimed = struck->CompareTag(CRIT_ZONE_TAG);
            // The collider can sit on a child object, so the vehicle is looked for up the
            // hierarchy.
            found = struck->GetComponentInParent<VehicleController>();
        } else {
            critZoneAimed = false;
        }
        point = hit.point;
    } else {
        // Past every enemy the guns are laid on the sea at the longest aim distance.
        point = shot->position() + shot->forward() * maxDistance;
        point.y = 0;
    }
    targetPosition = point;
    if (owner.IsMain()) {
        AimingHooks& hooks = AimingHooks::Current();
        // A found vehicle implies that the ray hit, so the hit's point and distance are valid
        // here. The sight is also hidden when the ray ends on something that is not an enemy.
        if (found != nullptr && hooks.showGunSightForWorld)
            hooks.showGunSightForWorld(hit.point, hit.distance);
        else if (found == nullptr && hooks.hideGunSight)
            hooks.hideGunSight();
    }
    ChangeTarget(found, point, true);
}

void AimingControllerTB::AutoAiming() {
    // Both requests are cleared first, so a bot or a ship without a lock asks for no turn.
    turretRotationAutoaim = 0;
    turretRotationYAutoaim = 0;
    if (isBot)
        return;
    StepLock();
}

// The lock keeps the hit's height and depth on the target's centre line.
void AimingControllerTB::KeepLockedPoint(engine::Vector3& local) {
    // In the target's own space a hit at (3, 1.25, -10) becomes (0, 1.25, -10), so the point moves
    // and turns with the ship.
    local.x = 0;
}

void AimingControllerTB::TurnToLocked(engine::Vector3 locked) {
    const engine::Transform* turret = owner.turret.get();
    const engine::Transform* camera = forCam.get();
    const engine::Transform* lookPoint = look.get();
    // Checked before anything is written, so there is no horizontal request without its vertical
    // partner.
    if (turret == nullptr || camera == nullptr || lookPoint == nullptr)
        return;
    const float step = owner.TurretRotationSpeed() * engine::Time::deltaTime();
    const float angle = HelpTools::AngleSigned(turret->forward(), locked - turret->position(), turret->up());
    turretRotationAutoaim = engine::Mathf::Clamp(angle, -step, step);
    // Pitches are read in 0..360, so their difference is wrapped to the shorter way round.
    const float pitch = engine::Mathf::DeltaAngle(Pitch(camera->position(), locked),
                                                  Pitch(camera->position(), lookPoint->position()));
    // A difference of 4 degrees already gives the full request. With the locked point at pitch 5
    // and the view at 355 the difference is -10, which scales to -2.5 and is clamped to -1,
    // meaning down.
    turretRotationYAutoaim = engine::Mathf::Clamp(pitch * VERTICAL_REQUEST_PER_DEGREE, -1.0F, 1.0F);
}
