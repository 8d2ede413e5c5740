#pragma once

#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "game/battle/effects/CrashableVehicleAnimated.h"

class SoundsCollectionData;

// An aircraft's wreck: at the kill it falls along its animation, carrying the vehicle's damage effect, and
// explodes near the end of the fall; the owner's aircraft follows it down so that the camera does.
class CrashableVehicleAircraft : public CrashableVehicleAnimated {
public:
    static constexpr float ANIMATION_SPEED = 1.0F;
    // Parts of the fall's duration.
    static constexpr float ANIMATION_LENGTH = 0.95F;
    static constexpr float EXPLOSION_DELAY = 0.7F;
    static constexpr float SOUND_END = 0.85F;

    // What the animation moves.
    engine::Ref<engine::Transform> animatedBody;
    engine::Ref<engine::Transform> damageEffect;
    engine::Ref<engine::Template> explosionPrefab;
    engine::Ref<SoundsCollectionData> crashSoundData;

    void Crash() override;
    void Restore() override;
    bool IsExploded() const { return isExploded; }
    // The clip's length at its playing speed.
    float ClipDuration() const;

    void Awake() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void PutDamageEffectOnBody();
    void PlayExplosionSound();

    bool isExploded = false;
    bool isAnimatedBodyStored = false;
    bool isCanPlayingSound = true;
    float lastVehicleSpeed = 0;
    float animationStartTime = 0;

    engine::Vector3 damageEffectLocalPosition;
    engine::Quaternion damageEffectLocalRotation;
    engine::Vector3 damageEffectLocalScale;
    engine::Ref<engine::Transform> damageEffectParent;
    engine::Vector3 animatedBodyLocalPosition;
    engine::Quaternion animatedBodyLocalRotation;
    engine::Vector3 animatedBodyLocalScale;
    std::vector<engine::Ref<engine::Renderer>> effectsRenderers;
};
