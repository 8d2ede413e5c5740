#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/Shell.h"

namespace engine {
class Collider;
}
class EventInfo_BIIII;
class EventInfo_II;

// A pooled missile steered after the vehicle its shooter chose at launch, which a flare in its contact
// sphere may draw off. Every client flies its own copy, tests its own contacts and rolls its own flare
// draws; only the shooter's copy sends damage.
class SACLOSMissile : public Shell {
public:
    enum class HitObject : int32_t { None = 0, Target = 1, Flight = 2, Flare = 3, Other = 4 };

    // Radius of the contact sphere, metres.
    static constexpr float HITTING_DISTANCE = 0.6F;

    // Template-set.
    float offsetSphereDetonation = 0;
    float minSpeed = 20;
    float maxSpeed = 50;
    float rotationMinSpeed = 0;
    float rotationMaxSpeed = 200;
    float accelerationDistance = 2.5F;
    // The non-consumable record of the helicopter title's missile.
    std::string shellNonConsumableName = "rocket_regular";

    // The hit mask given is not this missile's: it strikes what its owner's shots strike.
    void Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                  GunShellInfo::ShellType shellType) override;
    void Disactivate() override;

    // Metres: a launch closer than this has no launch run, and half of it is a hit without contact.
    virtual float MinDistanceToTarget() const { return 30; }
    virtual bool IsMisguided() const { return isMisguided; }
    virtual void SetIsMisguided(bool value) { isMisguided = value; }
    // The aim point in the world, kept once the target is gone.
    virtual engine::Vector3 TargetPosition();
    virtual engine::Vector3 TargetDirection();
    virtual bool IsExplodableHitObject() const { return hitObject != HitObject::None; }
    // Without a target the missile explodes where it is.
    virtual void SetTargetPosition();
    // One flight step; true when it ended within a hit's distance of the aim point.
    virtual bool Move();
    // Whether a step that would carry the missile from `distance` to `distanceAfter` of the aim point lands
    // on it instead.
    virtual bool CheckIfCanSlipThrough(float distance, float distanceAfter);
    virtual engine::Quaternion GetResultRotation(engine::Vector3 direction);
    // What the contact sphere touches now; a flare's draw may set the missile misguided.
    virtual HitObject CheckHitting();

    engine::Vector3 SphereDetonationPosition() const;
    bool TargetIsFarEnough() const;
    // On the shooter's client, to the target's owner.
    void SendDamage();

    // 0..1, the missile's own factor in a flare's draw.
    float InterceptionProbability() const { return interceptionProbability; }
    void SetInterceptionProbability(float value) { interceptionProbability = value; }
    VehicleController* Owner() const { return owner.get(); }
    HitObject LastHitObject() const { return hitObject; }
    float FlightProgress() const { return flightProgress; }
    bool TargetIsAvailable() const { return targetIsAvailable; }

    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Metres a second of this frame's step.
    virtual float StepSpeed();
    virtual bool IsTooClose(float distance) const { return distance < MinDistanceToTarget() * 0.5F; }
    // The flare draws' lines in the log.
    virtual bool LogsFlareDraws() const { return true; }
    // What a contact with a vehicle is, once flares have not drawn the missile off.
    virtual HitObject VehicleContact(const std::vector<engine::Collider*>& touched);
    // A contact with the target, before its damage is sent.
    virtual void OnTargetStruck() {}
    // The turn of the base rule towards `direction`.
    engine::Quaternion TurnTowards(engine::Vector3 direction) const;

    engine::Ref<VehicleController> owner;
    bool targetIsAvailable = false;
    bool isLockedTargetAvailability = false;
    float flightProgress = 0;
    engine::Vector3 initialPosition;
    engine::Vector3 initialTargetPosition;
    engine::Vector3 lastTargetPosition;
    bool isSendEventSaclosLaunched = false;
    HitObject hitObject = HitObject::None;
    bool isMisguided = false;
    float interceptionProbability = 0;

private:
    // True from activation to the first step.
    bool beforeFirstStep = false;
};

// The helicopter title's missile: it hunts a helicopter while it stays in the attack cone, hits any vehicle
// but its owner that it touches, and falls away, bending down ever faster, once a flare drew it off. The
// shooter's client keeps the other copies' cone and moment of the hit with ShellStateChanged and
// ShellExploded, which they take only from the client that runs the shooter.
class SACLOSMissileRQ : public SACLOSMissile {
public:
    static constexpr float FALLING_MISSILE_DIRECTION_DISTORTION_VALUE = 30;
    static constexpr float TIME_TO_EXPLODE = 0.4F;
    static constexpr int EVENT_PRIORITY = 3;

    // Degrees: half the cone round the launch line in which it keeps hunting.
    float attackAngle = 10;
    // Room-service seconds of the launch, set by the launcher.
    double CreationTimestamp = 0;

    int ID() const { return id; }
    void SetID(int value) { id = value; }
    bool IsExploding() const { return isExploding; }

    void Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                  GunShellInfo::ShellType shellType) override;
    void Disactivate() override;
    // A known consumable's flight and damage, else the record named shellNonConsumableName's flight.
    void InitByConsumableID(int consId) override;

    float MinDistanceToTarget() const override { return 15; }
    void SetIsMisguided(bool value) override;
    engine::Vector3 TargetPosition() override;
    engine::Vector3 TargetDirection() override;
    bool IsExplodableHitObject() const override;
    bool CheckIfCanSlipThrough(float distance, float distanceAfter) override;
    engine::Quaternion GetResultRotation(engine::Vector3 direction) override;
    // On the shooter's client the cone is measured, and leaving it is told to every client.
    bool TargetInAttackRange();

    void OnShellStateChanged(EventInfo_BIIII& info);
    void OnShellExploded(EventInfo_II& info);

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    float StepSpeed() override;
    bool IsTooClose(float distance) const override;
    bool LogsFlareDraws() const override { return false; }
    HitObject VehicleContact(const std::vector<engine::Collider*>& touched) override;
    void OnTargetStruck() override;

private:
    // Whether the event being delivered comes from this client or the one that runs the shooter.
    bool FromShooter() const;
    void Unsubscribe();

    float missileDistortion = 0;
    engine::Vector3 fallingDirection;
    engine::Vector3 forwardInitialPosition;
    engine::Ref<VehicleController> helicopterTarget;
    bool targetInAttackRange = false;
    bool isExploding = false;
    float timeToExplode = TIME_TO_EXPLODE;
    bool subscribed = false;
};

// The WWII aircraft title's missile: the family's guidance with the flight of the catalogue's guided-missile
// record, aimed through its target's shot point and drawn off by the warplanes' flares, whoever released
// them.
class SACLOSMissileSL : public Shell {
public:
    static constexpr float HITTING_DISTANCE = 0.75F;
    static constexpr float MIN_DISTANCE_TO_TARGET = 30;
    // The catalogue's non-consumable record of the guided missile.
    static constexpr int MISSILE_RECORD_ID = 2;

    // Template-set.
    float offsetSphereDetonation = 0;
    float minSpeed = 20;
    float maxSpeed = 50;
    float rotationMinSpeed = 0;
    float rotationMaxSpeed = 200;
    float accelerationDistance = 2.5F;

    void Activate(VehicleController& owner, int damage, int hitMask, int victimId,
                  GunShellInfo::ShellType shellType) override;

    engine::Vector3 TargetPosition();
    engine::Vector3 SphereDetonationPosition() const;
    void SetTargetPosition();
    void Move();
    SACLOSMissile::HitObject CheckHitting();
    void SendDamage();

    SACLOSMissile::HitObject LastHitObject() const { return hitObject; }

    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool targetIsAvailable = false;
    bool isLockedTargetAvailability = false;
    float flightProgress = 0;
    engine::Vector3 initialPosition;
    engine::Vector3 initialTargetPosition;
    engine::Vector3 lastTargetPosition;
    bool isSendEventSaclosLaunched = false;
    bool beforeFirstStep = false;
    SACLOSMissile::HitObject hitObject = SACLOSMissile::HitObject::None;
};
