#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/physics/Physics.h"
#include "game/battle/vehicles/weapons/GuidedItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

// The ship's guided missile: launched from the ship's rocket launcher at the vehicle it aims at, flown by
// every client from the same spawn record, steered after its target, and struck against what the sphere
// ahead of its nose touches. Only the owner's client sends the damage and removes the missile from the
// room: at the victim's acknowledgement of the damage, or DESTROY_DURATION after the explosion.
class ATGWMissileDR : public ShipGuidedItem<SuperWeapon> {
public:
    enum class HitObject : int32_t { None = 0, Target = 1, Ship = 2, Water = 3, Other = 4 };

    static constexpr float HITTING_DISTANCE = 0.5F;
    static constexpr float HIT_CHECK_RAY_LENGTH = 5;
    static constexpr float OUT_OF_MAP_DISTANCE = 6000;
    static constexpr float MIN_DISTANCE_TO_TARGET = 300;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_ATGW;

    // Template-set.
    float offsetSphereDetonation = 0;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "ATGWMissileDR"; }

    engine::Vector3 SphereDetonationPosition() const;
    void Move() override;
    HitObject CheckHitting();
    void PlayExplosionEffects();
    void PlayExplosionSound();

    HitObject LastHitObject() const { return hitObject; }

protected:
    GunShellInfo::ShellType ShellType() const override { return SHELL_TYPE; }
    void SetPosition() override;
    void PlayExplosion() override;

private:
    void PlayLaunchEffects();

    engine::RaycastHit hit;
    HitObject hitObject = HitObject::None;
};

constexpr auto EnumNameTable(ATGWMissileDR::HitObject) {
    using enum ATGWMissileDR::HitObject;
    return std::to_array<engine::EnumEntry<ATGWMissileDR::HitObject>>(
        {{None, "None"}, {Target, "Target"}, {Ship, "Ship"}, {Water, "Water"}, {Other, "Other"}});
}
