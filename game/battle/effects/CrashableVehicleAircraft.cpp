/*
 * Runs an aircraft's wreck from the kill until it is hidden again. Crash resets the falling body,
 * hangs the damage effect on it, detaches the wreck and starts the animation; FixedUpdate then
 * compares the time since that start with the clip's duration to set off the explosion, its sound
 * and the end. Restore puts the wreck and the effect back, whether the fall ended, the player
 * respawned or the local player appeared.
 */
#include "game/battle/effects/CrashableVehicleAircraft.h"

#include "engine/anim/Animation.h"
#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Layer.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(CrashableVehicleAircraft, "CrashableVehicleAircraft");

void CrashableVehicleAircraft::Awake() {
    CrashableVehicleAnimated::Awake();
    // Taken before a kill moves the effect to the wreck; Restore puts it back from these values.
    if (const engine::Transform* effect = damageEffect.get()) {
        damageEffectLocalPosition = effect->localPosition();
        damageEffectLocalRotation = effect->localRotation();
        damageEffectLocalScale = effect->localScale();
        damageEffectParent = effect->parent();
    }
    if (crashObject)
        for (engine::Renderer* renderer : crashObject->GetComponentsInChildren<engine::Renderer>(true))
            effectsRenderers.emplace_back(renderer);
}

// Without an animation, or at speed 0, the duration is 0: each mark in FixedUpdate is then reached
// at once, so the fall explodes and ends in its first step, with no sound because t < 0 never
// holds.
float CrashableVehicleAircraft::ClipDuration() const {
    const engine::Animation* fall = animation.get();
    if (fall == nullptr || fall->speed() == 0)
        return 0;
    const engine::AnimationClip* clip = fall->current() != nullptr ? fall->current() : &fall->clip;
    return clip->length / fall->speed();
}

void CrashableVehicleAircraft::PutDamageEffectOnBody() {
    engine::Transform* body = animatedBody.get();
    if (body == nullptr)
        return;
    // Stored at the first crash only. A later crash finds the body where the last fall left it,
    // and storing that pose would start the next fall from the bottom.
    if (!isAnimatedBodyStored) {
        animatedBodyLocalPosition = body->localPosition();
        animatedBodyLocalRotation = body->localRotation();
        animatedBodyLocalScale = body->localScale();
        isAnimatedBodyStored = true;
    }
    body->SetLocalPosition(animatedBodyLocalPosition);
    body->SetLocalRotation(animatedBodyLocalRotation);
    body->SetLocalScale(animatedBodyLocalScale);
    // Keeps its world pose and comes after the body's reset, so the effect starts where it was on
    // the vehicle.
    if (engine::Transform* effect = damageEffect.get())
        effect->SetParent(body, true);
    // DetachCrashObject enables mesh renderers only; this also brings back the other kinds that
    // Restore switched off.
    for (const engine::Ref<engine::Renderer>& renderer : effectsRenderers)
        if (renderer)
            renderer->SetEnabled(true);
}

void CrashableVehicleAircraft::Crash() {
    CrashTransformVehicle* wreck = crashObject.get();
    if (wreck == nullptr)
        return;
    // Must come before the detach, so that the effect leaves with the body and takes the wreck's
    // layer with it.
    PutDamageEffectOnBody();
    DetachCrashObject(engine::LayerMask::NameToLayer(Halvo::Constants::Layer::DEFAULT));
    if (engine::Animation* fall = animation.get())
        fall->SetSpeed(ANIMATION_SPEED);
    PlayFall();
    animationStartTime = engine::Time::time();
    // Kept from the moment of the kill, because FixedUpdate uses this one speed for the whole
    // fall.
    lastVehicleSpeed = vehicleController ? vehicleController->CurrentSpeed() : 0;
    isCrashStarted = true;
    const engine::Vector3 at = wreck->transform()->position();
    engine::Debug::Log(
        core::Format("[Wreck] Vehicle_{0} falls at ({1:F1}, {2:F1})", VehiclePlayerId(), at.x, at.z));
}

void CrashableVehicleAircraft::PlayExplosionSound() {
    // Cleared before the checks, so a missing sound or body isn't tried again on each later step.
    isCanPlayingSound = false;
    const SoundsCollectionData* sounds = crashSoundData.get();
    engine::Transform* body = animatedBody.get();
    if (sounds == nullptr || body == nullptr)
        return;
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Explosion);
    kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, 0, body->position());
    if (kit.IsNotEmpty())
        AudioPlayer3d().SetParent(body).Play(kit, engine::Time::time());
}

void CrashableVehicleAircraft::FixedUpdate() {
    if (!isCrashStarted)
        return;
    const float t = engine::Time::time() - animationStartTime;
    const float d = ClipDuration();
    engine::Transform* body = animatedBody.get();
    // Only the owner's copy follows the body, by at most one step's travel: at 50 units a second
    // and a 0.02 s step, 1 unit. An aircraft killed at speed 0 stays where it is.
    if (body != nullptr && vehicleController && vehicleController->IsMine())
        transform()->SetPosition(engine::Vector3::MoveTowards(
            transform()->position(), body->position(), lastVehicleSpeed * engine::Time::fixedDeltaTime()));
    // With a 2 s clip this is reached at 1.4 s. The flag is set even without a prefab, since the
    // sound below waits for it.
    if (t >= EXPLOSION_DELAY * d && !isExploded) {
        if (explosionPrefab)
            EffectPoolDispatcher::GetFromPool(explosionPrefab.get(),
                                              body != nullptr ? body->position() : transform()->position(),
                                              engine::Quaternion::identity());
        isExploded = true;
    }
    // For a 2 s clip the window runs from 1.4 s to 1.7 s; if the first step past 1.4 s comes only
    // after 1.7 s, the explosion stays silent.
    if (isCanPlayingSound && t < SOUND_END * d && isExploded)
        PlayExplosionSound();
    // Last in the step, because EndCrash calls Restore, which clears the flags tested above.
    if (t >= ANIMATION_LENGTH * d)
        EndCrash();
}

void CrashableVehicleAircraft::Restore() {
    isCrashStarted = false;
    isExploded = false;
    isCanPlayingSound = true;
    StopFall();
    // Restore also runs when no fall is under way; the result keeps the log line to wrecks that
    // were really out.
    const bool shown = PutBackCrashObject();
    if (engine::Transform* effect = damageEffect.get()) {
        engine::Transform* parent = damageEffectParent.get();
        effect->SetParent(parent, false);
        effect->SetLocalPosition(damageEffectLocalPosition);
        effect->SetLocalRotation(damageEffectLocalRotation);
        effect->SetLocalScale(damageEffectLocalScale);
        // The detach gave the effect the wreck's layer, so it and its direct children take the
        // layer of the vehicle's root again.
        if (parent != nullptr) {
            const int layer = parent->root()->gameObject()->layer();
            effect->gameObject()->SetLayer(layer);
            for (int i = 0; i < effect->childCount(); ++i)
                effect->GetChild(i)->gameObject()->SetLayer(layer);
        }
    }
    for (const engine::Ref<engine::Renderer>& renderer : effectsRenderers)
        if (renderer)
            renderer->SetEnabled(false);
    if (shown)
        engine::Debug::Log(core::Format("[Wreck] Vehicle_{0} raised", VehiclePlayerId()));
}

void CrashableVehicleAircraft::Fields(engine::FieldVisitor& f) {
    CrashableVehicleAnimated::Fields(f);
    f("animatedBody", animatedBody);
    f("damageEffect", damageEffect);
    f("explosionPrefab", explosionPrefab);
    f("crashSoundData", crashSoundData);
}
