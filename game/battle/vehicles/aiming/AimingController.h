#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "game/battle/vehicles/aiming/BoundsVertZone.h"

namespace engine {
class Transform;
}
class VehicleController;

// The search for the enemy a vehicle aims at, owned by that vehicle and replaced whenever its layer masks
// are recomputed. It keeps the target, the aim point and whether the aim ray met a crit zone, and
// announces every change of target with `TargetAimed`.
class AimingController {
public:
    // What the vehicle hands its controller when it computes its masks.
    struct Setup {
        engine::Ref<engine::Transform> shotPoint;
        // The camera holder and the point it looks through, for aiming along the camera line.
        engine::Ref<engine::Transform> forCam;
        engine::Ref<engine::Transform> lookPoint;
        int hitMask = 0;
        int enemyLayerMask = 0;
    };
    struct CheckedVehicle {
        engine::Ref<VehicleController> vehicle;
        engine::Bounds bounds;
        float sqrDistance = 0;
        engine::Vector3 centerWorldPos;
    };
    // Nearest first; candidates at the same distance come out in no fixed order.
    struct CheckedVehComparer {
        bool operator()(const CheckedVehicle& a, const CheckedVehicle& b) const {
            return a.sqrDistance < b.sqrDistance;
        }
    };
    static constexpr int CHECKED_VEHICLES_CAPACITY = 10;

    AimingController(VehicleController& owner, Setup setup);
    virtual ~AimingController() = default;
    AimingController(const AimingController&) = delete;
    AimingController& operator=(const AimingController&) = delete;

    virtual void Aiming();
    virtual void CollectAimedVehicles();
    virtual void ResetAutoaim() {}

    const std::vector<CheckedVehicle>& CheckedVehicles() const { return checkedVehicles; }
    VehicleController* Target() const { return target.get(); }
    // Written from outside (a bot's answer to its attacker) until the next aim finds otherwise.
    void SetTarget(VehicleController* value) { ChangeTarget(value, targetPosition, false); }
    engine::Vector3 TargetPosition() const { return targetPosition; }
    bool CritZoneAimed() const { return critZoneAimed; }
    void SetCritZoneAimed(bool value) { critZoneAimed = value; }
    // This frame's turn requests for the turret: degrees about its up axis, and a vertical request in -1..1.
    float TurretRotationAutoaim() const { return turretRotationAutoaim; }
    float TurretRotationYAutoaim() const { return turretRotationYAutoaim; }

    // Casts the aim ray at one zone of the candidate's bounds (its crit zone when weCheckCrit) and tells
    // whether it meets the candidate's own body first.
    bool CheckVehZoneHit(const VehicleController& vehicle, const engine::Bounds& bounds,
                         engine::Vector3 centerPos, engine::RaycastHit& hit, bool weCheckCrit,
                         BoundsVertZone zone) const;
    // Whether the bounds lie on the gun's line once their centre is projected onto the vertical plane through
    // the gun's forward axis; that projection is written to centerWorldPos.
    bool BoundsInSightYZ(const engine::Bounds& bounds, engine::Vector3& centerWorldPos) const;

protected:
    // Takes the found vehicle (or none) as the target, announcing the change; `marks` puts the aim mark on
    // the local player's target.
    void ChangeTarget(VehicleController* found, engine::Vector3 hitPoint, bool marks);

    VehicleController& owner;
    engine::Ref<engine::Transform> shotPoint;
    float maxShootAngleCos = 0;
    int hitMask = 0;
    int enemyLayerMask = 0;
    std::vector<CheckedVehicle> checkedVehicles;
    CheckedVehComparer checkedVehsComparer;
    engine::Ref<VehicleController> target;
    // The target's player id, kept for the announcement of its drop.
    int targetPlayerId = -1;
    engine::Vector3 targetPosition;
    bool critZoneAimed = false;
    float turretRotationAutoaim = 0;
    float turretRotationYAutoaim = 0;
};
