#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/physics/Physics.h"
#include "game/battle/weapons/BattleItem.h"
#include "game/battle/weapons/GunShellInfo.h"
#include "game/core/bus/fwd.h"

// The guided anti-tank missile: launched from its owner's shot point at the vehicle the owner aimed at,
// flown by every client from the same spawn record, steered after its target and exploded at the first
// contact of its small sphere. Only the owner's client sends the damage and removes the missile from the
// room: at the victim's acknowledgement of the damage, or DESTROY_DURATION after the explosion.
class ATGWMissile : public SuperWeapon {
public:
    static constexpr float HITTING_DISTANCE = 0.25F;
    static constexpr float HIT_CHECK_RAY_LENGTH = 5;
    static constexpr float OUT_OF_MAP_DISTANCE = 1500;
    static constexpr float MIN_DISTANCE_TO_TARGET = 30;
    static constexpr float DESTROY_DURATION = 10;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_ATGW;
    static constexpr int DAMAGE_APPLIED_PRIORITY = 3;

    // Template-set.
    engine::Ref<engine::Template> defaultExplosionEffect;
    engine::Ref<engine::Template> targetExplosionEffect;
    engine::Ref<engine::Template> shotEffect;
    std::vector<engine::Ref<engine::AudioClip>> shotSounds;
    std::vector<engine::Ref<engine::AudioClip>> explosionSounds;
    float minSpeed = 20;
    float maxSpeed = 50;
    float rotationMinSpeed = 0;
    float rotationMaxSpeed = 200;
    float accelerationDistance = 2.5F;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "ATGWMissile"; }

    // The aim point in the world, kept once the target is gone.
    virtual engine::Vector3 TargetPosition();
    virtual void SetTargetPosition();
    // One flight step.
    virtual void Move();
    void SetPosition();
    // Whether the sphere touched anything; fills the victim and the confirming ray.
    bool CheckHitting();
    void SendDamage(VehicleController& victim);
    bool CheckOutOfMap();
    // Once: hides the visuals, shows the blast and, on the owner's client, schedules the removal.
    void Explode();
    void PlayExplosionEffects();
    void OnTankDamageApplied(EventInfo_U& info);
    void DelayedNetworkDestroying();

    bool IsExploded() const { return isExploded; }
    float FlightDistance() const { return flightDistance; }
    float FlightProgress() const { return flightProgress; }
    VehicleController* Victim() const { return victim.get(); }
    const engine::RaycastHit& Hit() const { return hit; }

protected:
    bool launched = false;
    bool isExploded = false;
    int hitMask = 0;
    float flightDistance = 0;
    float flightProgress = 0;
    engine::Vector3 lastTargetPosition;
    engine::Vector3 initialPosition;
    engine::Vector3 initialTargetPosition;
    engine::Ref<engine::Transform> shotPoint;
    engine::RaycastHit hit;
    engine::Ref<VehicleController> victim;

private:
    bool subscribed = false;
};
