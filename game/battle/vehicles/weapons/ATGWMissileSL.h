#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/GuidedItem.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"

// The WWII aircraft title's super-weapon missile: launched from its owner's shot point at the aircraft the
// owner locked, it flies at the catalogue's speed plus its owner's, steers onto the target's shot point and
// is drawn off by the warplanes' flares in its contact sphere. Only a contact with its target deals damage.
class ATGWMissileSL : public GuidedItem<SuperWeapon> {
public:
    enum class HitObject : int32_t { None = 0, Target = 1, Flight = 2, Flare = 3, Other = 4 };

    static constexpr float HITTING_DISTANCE = 0.75F;
    static constexpr float OUT_OF_MAP_DISTANCE = 1500;
    static constexpr float MIN_DISTANCE_TO_TARGET = 30;
    static constexpr GunShellInfo::ShellType SHELL_TYPE = GunShellInfo::ShellType::Missile_ATGW;
    // A flight this many times the catalogue's range ends in an explosion.
    static constexpr float RANGE_FACTOR = 3;

    // Template-set.
    engine::Ref<engine::Template> defaultExplosionEffect;
    engine::Ref<engine::Template> shotEffect;
    std::vector<engine::Ref<engine::AudioClip>> shotSounds;
    std::vector<engine::Ref<engine::AudioClip>> explosionSounds;
    float offsetSphereDetonation = 0;
    float rotationMinSpeed = 0;
    float rotationMaxSpeed = 200;

    void OnInstantiate(double timestamp) override;
    const char* ClassName() const override { return "ATGWMissileSL"; }

    engine::Vector3 TargetPosition() override;
    engine::Vector3 SphereDetonationPosition() const;
    void Move() override;
    // What the contact sphere touches now; fills the victim.
    HitObject CheckHitting();
    void PlayExplosionEffects();

    HitObject LastHitObject() const { return hitObject; }
    bool IsSendEventSaclosLaunched() const { return isSendEventSaclosLaunched; }

    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    GunShellInfo::ShellType ShellType() const override { return SHELL_TYPE; }
    void SetPosition() override;
    void PlayExplosion() override { PlayExplosionEffects(); }
    float TurnRate() const override;
    // The catalogue's flight speed and the owner's speed now.
    float Speed() const override;

private:
    void EndLaunchedNotice();

    HitObject hitObject = HitObject::None;
    bool isSendEventSaclosLaunched = false;
    // The player id the notices name: the target's at launch.
    std::int32_t targetPlayerId = -1;
};
