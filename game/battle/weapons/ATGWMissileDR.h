#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/physics/Physics.h"
#include "game/battle/weapons/BattleItem.h"
#include "game/battle/weapons/GunShellInfo.h"
#include "game/core/bus/fwd.h"
#include "game/core/time/Range.h"

class PrefabsCollectionData;
class ShipController;
class SoundsCollectionData;

// The ship's guided missile: launched from the ship's rocket launcher at the vehicle it aims at, flown by
// every client from the same spawn record, steered after its target, and struck against what the sphere
// ahead of its nose touches. Only the owner's client sends the damage and removes the missile from the
// room: at the victim's acknowledgement of the damage, or DESTROY_DURATION after the explosion.
class ATGWMissileDR : public SuperWeapon {
public:
    enum class HitObject : int32_t { None = 0, Target = 1, Ship = 2, Water = 3, Other = 4 };

    static constexpr float HITTING_DISTANCE = 0.5F;
    static constexpr float HIT_CHECK_RAY_LENGTH = 5;
    static constexpr float OUT_OF_MAP_DISTANCE = 6000;
    static constexpr float MIN_DISTANCE_TO_TARGET = 300;
    static constexpr float DESTROY_DURATION = 10;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_ATGW;
    // The range without the consumable's record.
    static constexpr float DEFAULT_RANGE = 1500;
    static constexpr int DAMAGE_APPLIED_PRIORITY = 3;

    // Template-set.
    engine::Ref<PrefabsCollectionData> prefabsCD;
    engine::Ref<SoundsCollectionData> soundsCD;
    float offsetSphereDetonation = 0;
    Halvo::Range::Range speedRange{0, 0};
    Halvo::Range::Range speedRotationRange{0, 0};
    float accelerationDistance = 2.5F;
    bool isUseServerData = true;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "ATGWMissileDR"; }

    // The aim point in the world, kept once the target is gone.
    engine::Vector3 TargetPosition();
    engine::Vector3 SphereDetonationPosition() const;
    // True without an owner; with `destroy` the item is then removed at once.
    bool IsInvalidOwner(bool destroy);
    void SetPosition();
    void SetTargetPosition();
    // One flight step.
    void Move();
    HitObject CheckHitting();
    void SendDamage(VehicleController& victim);
    // Once: hides the visuals, shows the blast and, on the owner's client, schedules the removal.
    void Explode();
    void PlayExplosionEffects();
    void PlayExplosionSound();
    void OnTankDamageApplied(EventInfo_U& info);
    void DelayedNetworkDestroying();

    bool IsExploded() const { return isExploded; }
    HitObject LastHitObject() const { return hitObject; }
    float FlightDistance() const { return flightDistance; }
    float FlightProgress() const { return flightProgress; }
    VehicleController* Victim() const { return victim.get(); }
    engine::Vector3 InitialPosition() const { return initialPosition; }

private:
    void PlayLaunchEffects();
    float FlightSpeed() const;
    float FlightRange() const;
    // On the owner's client: the line the run shows for what the missile did.
    void LogOutcome() const;

    bool launched = false;
    int ownerId = -1;
    engine::Ref<ShipController> ownerShip;
    engine::Transform* cachedTransform = nullptr;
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
    HitObject hitObject = HitObject::None;
    bool subscribed = false;
    // What the owner's client sent, for its log line.
    engine::Ref<VehicleController> damaged;
    std::int32_t damageSent = 0;
};

constexpr auto EnumNameTable(ATGWMissileDR::HitObject) {
    using enum ATGWMissileDR::HitObject;
    return std::to_array<engine::EnumEntry<ATGWMissileDR::HitObject>>(
        {{None, "None"}, {Target, "Target"}, {Ship, "Ship"}, {Water, "Water"}, {Other, "Other"}});
}
