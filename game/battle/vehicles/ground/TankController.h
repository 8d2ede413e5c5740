#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/tasks/CachedValue.h"
#include "game/data/Titles.h"

namespace HV::DecalSystem {
class Decal;
}
class Wheel;

// The battle vehicle of the tank titles: a rigid body driven directly, standing on raycast wheels, with a
// turret and an instant-hit gun. The titles' tanks change parts of it.
class TankController : public VehicleController {
public:
    static constexpr float MOVEMENT_SPEED_THRESHOLD = 0.01F;
    static constexpr float SKIDMARK_SPEED_THRESHOLD = 0.5F;
    static constexpr float CORRECTION_TIME = 0.5F;
    static constexpr float ODOMETER_RATIO = 1.5F;
    static constexpr float MAX_SHOOT_ANGLE = 30;
    static constexpr float CV_SPEED_RATIO = 10;
    static constexpr float NR_SPEED_RATIO = 8;
    static constexpr float JG_SPEED_RATIO = 12;
    static constexpr float VM_SPEED_RATIO = 10;
    static constexpr float GH_SPEED_RATIO = 2;

    // Editor-set: the effects of a shot that hit a vehicle or anything else, the collision clips and the
    // burn-mark builder.
    engine::Ref<engine::GameObject> tankHitPrefab;
    engine::Ref<engine::GameObject> terrainHitPrefab;
    std::vector<engine::Ref<engine::AudioClip>> collisionSounds;
    engine::Ref<HV::DecalSystem::Decal> destroyDecal;

    // What the current physics step wants: forward speed and turn speed, and its scratch values in the
    // vehicle's local space.
    float curSpeed = 0;
    float curMaxRotationSpeed = 0;
    engine::Vector3 requiredLocalVelocity;
    engine::Vector3 requiredLocalAngularVelocity;
    CachedValueFrame<bool> cachedIsOnGround;
    // Found at spawn.
    std::vector<engine::Ref<Wheel>> wheels;
    // The body's box at its centre height, in the body's space (CollectBodyBoundPoints).
    std::vector<engine::Vector3> bodyBoundPoints;
    bool setDecalOnExplode = false;
    // Editor-set values of the vehicle the tanks read: the body's centre of mass, the turn speed factor, the
    // shot and blow clips and the muzzle effect; and the vehicle's own animation, which plays its shots.
    engine::Vector3 centerOfMass;
    float rotationSpeedQualifier = 1.2F;
    engine::Ref<engine::AudioClip> shotSound;
    engine::Ref<engine::AudioClip> blowSound;
    engine::Ref<engine::GameObject> shotPrefab;
    engine::Ref<engine::Animation> shootAnimation;

    // The template's named children, found on first use; none when the template lacks one. A turret or shot
    // point set on the vehicle comes first.
    engine::Transform* Turret() const override;
    engine::Transform* ShotPoint() const override;
    engine::Transform* CannonEnd() const override;
    virtual engine::Transform* IndicatorPoint() const;
    virtual engine::Transform* CritZones() const;
    engine::GameObject* Bumper() const override;
    virtual engine::GameObject* Shadow() const;
    // The bottom centre of the tank kinds that mark one (the cinder title's); none for the others.
    virtual engine::Transform* MiddleBottomPoint() const { return nullptr; }

    float OdometerRatioLegacy() const override { return ODOMETER_RATIO; }
    // The ratio of the process's title; an exception for a title without a tank.
    float SpeedRatioLegacy() const override;
    // The ratio of a title's tanks; an exception naming the title for one without.
    static float SpeedRatioLegacy(Interface title);
    float MaxShootAngle() const override { return MAX_SHOOT_ANGLE; }
    virtual float CorrectionTime() const { return CORRECTION_TIME; }
    virtual bool NeedCorrectAimY() const { return true; }

    // Asked at most once a frame: the owner's copy stands on its wheels (or on ground between them), any
    // other copy always counts as standing.
    virtual bool IsOnGround();
    virtual bool CheckIsOnGround();

    // Eight points round the body mesh's box at its centre height: the four corners, then the middles of the
    // left and right sides, then of the back and front.
    void CollectBodyBoundPoints();
    // The bound points in world space, in their order, in place of what the list held.
    virtual void BoundPointsToList(std::vector<engine::Vector3>& points);

    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Transform* Child(engine::Ref<engine::Transform>& cache, std::string_view path) const;

    mutable engine::Ref<engine::Transform> turretFound;
    mutable engine::Ref<engine::Transform> shotPointFound;
    mutable engine::Ref<engine::Transform> cannonEnd;
    mutable engine::Ref<engine::Transform> indicatorPoint;
    mutable engine::Ref<engine::Transform> critZones;
    mutable engine::Ref<engine::Transform> bumper;
    mutable engine::Ref<engine::Transform> shadow;
};
