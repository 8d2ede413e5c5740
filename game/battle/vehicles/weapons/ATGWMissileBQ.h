#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/battle/vehicles/weapons/GuidedItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

class PrefabsCollectionData;
class SoundsCollectionData;

// The animal title's consumable rocket: it flies a fixed arc from the vehicle's rocket cannon to the point
// aimed with the arc (or to the aimed enemy, followed while it lives), rising to a quarter of the vehicle's
// arc height half way, and strikes what the small sphere ahead of its nose touches. Every client flies its
// own copy; the owner's client alone sends the damage and removes the rocket from the room.
class ATGWMissileBQ : public GuidedItem<ConsumableWeapon> {
public:
    enum class HitObject : int32_t { None = 0, Target = 1, Tank = 2, Water = 3, Other = 4 };

    static constexpr float HITTING_DISTANCE = 0.5F;
    static constexpr float OUT_OF_MAP_DISTANCE = 100;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_ATGW;
    // Past this value of the arc's parameter the rocket has missed everything and is removed unexploded.
    static constexpr float MAX_OFFSET = 5;
    // How far behind the nose a vehicle hit shows.
    static constexpr float HIT_EFFECT_BACK_OFFSET = 0.5F;

    // Template-set.
    engine::Ref<PrefabsCollectionData> prefabsCD;
    engine::Ref<SoundsCollectionData> soundsCD;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "ATGWMissileBQ"; }

    engine::Vector3 SphereDetonationPosition() const;
    void SetTargetPosition() override;
    void Move() override;
    HitObject CheckHitting();
    void PlayExplosionEffects();
    void PlayExplosionSound();

    HitObject LastHitObject() const { return hitObject; }
    float Offset() const { return offset; }
    engine::Vector3 AimedPosition() const { return targetPosition; }

protected:
    GunShellInfo::ShellType ShellType() const override { return SHELL_TYPE; }
    void SetPosition() override;
    void PlayExplosion() override;
    bool TakesDamageAcknowledgement() const override;
    // The arc has no turn rate, and its pace is the consumable's flight speed in arc lengths a second.
    float TurnRate() const override { return 0; }
    float Speed() const override;

private:
    bool Aimed() const;
    // The base's reading of a record without a target.
    bool BeginUnaimedLaunch(double timestamp);
    void PlayLaunchEffects();
    void SendDamageUnlessImmortal(VehicleController& struck);

    float offset = 0;
    engine::Vector3 supportingPosition;
    engine::Vector3 targetPosition;
    engine::Vector3 deltaPosition;
    engine::Vector3 offsetPosition;
    engine::Vector3 movePosition;
    HitObject hitObject = HitObject::None;
    bool removed = false;
};

constexpr auto EnumNameTable(ATGWMissileBQ::HitObject) {
    using enum ATGWMissileBQ::HitObject;
    return std::to_array<engine::EnumEntry<ATGWMissileBQ::HitObject>>(
        {{None, "None"}, {Target, "Target"}, {Tank, "Tank"}, {Water, "Water"}, {Other, "Other"}});
}
