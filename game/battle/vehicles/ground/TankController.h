#pragma once

#include <cmath>

#include <string_view>
#include <vector>

#include "engine/anim/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/fwd.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/tasks/CachedValue.h"
#include "game/data/Titles.h"

namespace engine {
class Animation;
}
namespace HV::DecalSystem {
class Decal;
}
class Wheel;

// The battle vehicle of the tank titles: a rigid body driven directly, standing on raycast wheels, with a
// turret and an instant-hit gun. The titles' tanks change parts of it.
class TankController : public VehicleController {
public:
    // Its spawn is the tank's (TankSpawn).
    TankController();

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
    // A collision sounds only when its bodies meet faster than this.
    static constexpr float COLLISION_SOUND_SPEED = 6;

    // The layer of the battle's ground, shared by every tank; the first spawn names it when it is unset.
    static inline int terrainLayer = 0;

    // Editor-set: the effects of a shot that hit a vehicle or anything else, the collision clips and the
    // burn-mark builder.
    engine::Ref<engine::GameObject> tankHitPrefab;
    engine::Ref<engine::GameObject> terrainHitPrefab;
    std::vector<engine::Ref<engine::AudioClip>> collisionSounds;
    engine::Ref<HV::DecalSystem::Decal> destroyDecal;
    // Editor-set: where the body's mass sits, and the turn speed per unit of top speed at full steering.
    engine::Vector3 centerOfMass;
    float rotationSpeedQualifier = 1.2F;
    // The shot animation of the vehicle's own object; none in the cinder title and before the spawn.
    engine::Ref<engine::Animation> shootAnimation;
    // Editor-set gun: the muzzle flash (at each shoot effect point, else at the cannon's end), the impact
    // effect and the shot and hit clips; the owner's impact is drawn this far nearer the cannon.
    engine::Ref<engine::GameObject> shotPrefab;
    engine::Ref<engine::GameObject> hitPrefab;
    std::vector<engine::Ref<engine::Transform>> shootEffectPoints;
    engine::Ref<engine::AudioClip> shotSound;
    engine::Ref<engine::AudioClip> blowSound;
    float shotCorrection = 0;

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
    // The physics steps left during which the nose or the tail counts as pressed into scenery (a tank held
    // at a wall touches it only at every other step or so).
    int pressedAhead = 0;
    int pressedBehind = 0;

    // The template's named children, found on first use; none when the template lacks one. A turret or shot
    // point set on the vehicle comes first.
    engine::Transform* Turret() const override;
    engine::Transform* ShotPoint() const override;
    engine::Transform* CannonEnd() const override;
    engine::Transform* IndicatorPoint() const override;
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
    float CorrectionTime() const override { return CORRECTION_TIME; }
    bool NeedCorrectAimY() const override { return true; }

    // Eight points round the body mesh's box at its centre height: the four corners, then the middles of the
    // left and right sides, then of the back and front.
    void CollectBodyBoundPoints();
    // The bound points in world space, in their order, in place of what the list held.
    virtual void BoundPointsToList(std::vector<engine::Vector3>& points);

    // One physics step: the owner's copy of an available tank drives its body by the controls.
    void FixedUpdate() override { MovePlayer(); }
    virtual void MovePlayer();
    // Whether a tank heading along forward is pitched, nose up or down, steeper than any slope it can climb:
    // against a wall, not on a hill. Such a tank is given no drive, lest it be pushed on up the wall.
    static bool TooSteepToDrive(engine::Vector3 forward);
    // The forward speed to drive at: the controls' wanted, or, while a step of late pressed the tank's nose
    // (or, backing, its tail) into scenery, no more than the now it goes along its nose, so that the scenery's
    // push back at every step does not lift it up there.
    float DriveSpeed(float wanted, float now) const;
    // The ground check, made at most once a frame however often it is read.
    virtual bool IsOnGround();
    // The owner's copy stands when a wheel (or the ground between two) touches terrain; every other copy
    // always stands.
    virtual bool CheckIsOnGround();
    // A random clip of collisionSounds; none without clips.
    virtual engine::AudioClip* CollisionSound();
    virtual float RotationSpeed();
    virtual float ZoomRotationSpeed();
    void OnCollisionEnter(const engine::Collision& collision) override {
        PlayCollisionSound(collision);
        NotePress(collision);
    }
    void OnCollisionStay(const engine::Collision& collision) override { NotePress(collision); }
    // Notes scenery (no body, not terrain) met square on at the nose or the tail.
    void NotePress(const engine::Collision& collision);
    // Counts a physics step off the presses.
    void EndPressStep();
    // A clip at the tank for a hard knock against another vehicle's layer; ground and scenery stay silent.
    void PlayCollisionSound(const engine::Collision& collision);
    // The burn mark, when the spawn allowed one, fades after the options' time; then the base explosion.
    void Explode() override;

    // The instant-hit gun. The shooter's client decides the hit and tells every copy of the tank with
    // "Shoot"(victim id, point, damage): the point in the victim's space for a hit, else in the world.
    static constexpr const char* SHOOT_METHOD = "Shoot";
    // True when a shot was fired.
    bool PrimaryFire() override;
    // What every copy shows of a shot, and the local damage event it raises for the victim's owner.
    virtual void Shoot(int victimId, engine::Vector3 position, int damage);
    // The sound of a shot that hit no vehicle; none here.
    virtual void MissedShootSoundPlay(engine::Vector3 /*position*/) {}
    virtual void DrawShoot();
    // The damage a pooled shell carries: the vehicle's with its effects, or its record's own.
    enum class ShellDamage { WithEffects, Recorded };
    // Takes a shell of the pool at the point and, once it is ready, plays the shot (animation, effect at the
    // cannon's end, clip) and sends it off with the tank's speed and the damage; nothing once the tank is
    // gone.
    void LaunchPooledShell(const std::string& prefab, engine::Vector3 position, engine::Quaternion rotation,
                           ShellDamage damage);
    // The forward speed a fired shell adds to its own.
    virtual float ShellOwnerSpeed() const { return std::fabs(curSpeed); }
    void Awake() override;

    void Fields(engine::FieldVisitor& f) override;

protected:
    // What the tanks that fire pooled shells share: the burst told to every copy; whether a copy replays an
    // announced one (only its owner's, and not at the lowest graphics but on the player's own tank); the hit
    // clip where a shell struck this tank; the explosion heard at the camera for the own tank.
    void AnnounceBurstToAll();
    bool ReplaysBurst(const EventInfo_II& info);
    void PlayBlowSound(EventInfo_U& info);
    void PlayExplosionSoundHere();

private:
    // What a shot of the gun hit: the victim (0 for none), the point and the damage.
    struct ShotHit {
        int victimId = 0;
        engine::Vector3 position;
        int damage = 0;
    };
    ShotHit ChooseShotHit();
    void RegisterShootCall();

    // The body the physics steps drive: the spawn's, else the object's own, looked up while there is none.
    engine::Rigidbody* Hull();
    engine::Transform* Child(engine::Ref<engine::Transform>& cache, std::string_view path) const;

    mutable engine::Ref<engine::Transform> turretFound;
    mutable engine::Ref<engine::Transform> shotPointFound;
    mutable engine::Ref<engine::Transform> cannonEnd;
    mutable engine::Ref<engine::Transform> indicatorPoint;
    mutable engine::Ref<engine::Transform> critZones;
    mutable engine::Ref<engine::Transform> bumper;
    mutable engine::Ref<engine::Transform> shadow;
    engine::Ref<engine::Rigidbody> hull;
};
