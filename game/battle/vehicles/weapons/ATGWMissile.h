#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/physics/Physics.h"
#include "game/battle/vehicles/weapons/GuidedItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

// The guided anti-tank missile: launched from its owner's shot point at the vehicle the owner aimed at,
// flown by every client from the same spawn record, steered after its target and exploded at the first
// contact of its small sphere. Only the owner's client sends the damage and removes the missile from the
// room: at the victim's acknowledgement of the damage, or DESTROY_DURATION after the explosion.
class ATGWMissile : public GuidedItem<SuperWeapon> {
public:
    static constexpr float HITTING_DISTANCE = 0.25F;
    static constexpr float HIT_CHECK_RAY_LENGTH = 5;
    static constexpr float OUT_OF_MAP_DISTANCE = 1500;
    static constexpr float MIN_DISTANCE_TO_TARGET = 30;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_ATGW;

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

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "ATGWMissile"; }

    void Move() override;
    // Whether the sphere touched anything; fills the victim and the confirming ray.
    bool CheckHitting();
    bool CheckOutOfMap();
    void PlayExplosionEffects();

    const engine::RaycastHit& Hit() const { return hit; }

protected:
    GunShellInfo::ShellType ShellType() const override { return SHELL_TYPE; }
    void SetPosition() override;
    void PlayExplosion() override { PlayExplosionEffects(); }
    float TurnRate() const override;
    float Speed() const override;

private:
    engine::RaycastHit hit;
};
