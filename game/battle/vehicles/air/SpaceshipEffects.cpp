/*
 * Shows the ship's speed and its respawns through particle alpha, lens brightness and switching
 * objects on and off. CollectEffects fills the particle lists at spawn; while a list is empty,
 * drawing it does nothing. After that DrawEngineJets and SpeedEffect turn the present speed into a
 * look whenever they are called. A respawn of this ship's player refreshes both and restarts the
 * flash coroutine, which holds, fades and hides itself.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/loop/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/DT.h"
#include "game/core/tools/MiscTools.h"

namespace {

using Systems = std::vector<engine::Ref<engine::ParticleSystem>>;

Systems Gather(const engine::GameObject* holder, bool includeInactive) {
    Systems systems;
    if (holder == nullptr)
        return systems;
    for (engine::ParticleSystem* system :
         holder->GetComponentsInChildren<engine::ParticleSystem>(includeInactive))
        systems.emplace_back(system);
    return systems;
}

void SetBrightness(engine::LensFlare* lens, float brightness) {
    if (lens != nullptr)
        lens->SetBrightness(brightness);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

}  // namespace

void SpaceshipController::SetEffectsAlpha(const Systems& systems, float alpha) {
    for (engine::ParticleSystem* system : systems) {
        if (system == nullptr)
            continue;
        engine::Color color = system->startColor();
        color.a = alpha;
        system->SetStartColor(color);
    }
}

// In alpha mode with a = 0, b = 100, p = 0 and q = 0.3, a speed of 50 gives 0 + 0.3 x 0.5 = 0.15.
// In the other mode b, p and q are unused.
void SpaceshipController::FollowSpeed(const Systems& group, float a, float b, float p, float q,
                                      bool byAlpha) const {
    if (group.empty())
        return;
    if (byAlpha) {
        SetEffectsAlpha(group, p + (q - p) * engine::Mathf::InverseLerp(a, b, currentSpeed));
        return;
    }
    const bool shown = currentSpeed >= a;
    for (engine::ParticleSystem* system : group) {
        engine::GameObject* object = system != nullptr ? system->gameObject() : nullptr;
        if (object != nullptr && object->activeSelf() != shown)
            object->SetActive(shown);
    }
}

void SpaceshipController::DrawEngineJets() {
    // The glows and the "Trails" group need no handling here, as CollectEffects has already hidden
    // them at this level.
    if (qualityLevel == 0) {
        SetEffectsAlpha(engines, FIXED_ENGINE_ALPHA);
        return;
    }
    const float maxSpeed = MaxSpeed();
    FollowSpeed(engines, 0, maxSpeed, 0, ENGINE_MAX_ALPHA, true);
    if (qualityLevel >= GLOWS_QUALITY)
        FollowSpeed(glows, 0, maxSpeed, 0, ENGINE_MAX_ALPHA, true);
    // This switches the editor-set trailEffects, not the hull's "Trails" group, which depends on
    // quality alone. At a maximum speed of 100 they appear from 30 on.
    if (qualityLevel >= TRAILS_QUALITY)
        FollowSpeed(trailEffects, TRAILS_SPEED_SHARE * maxSpeed, maxSpeed, 0, 0, false);
}

void SpaceshipController::SpeedEffect(float value) {
    // Update passes the acceleration direction, so the streaks are left as they are while the
    // speed is steady.
    if (std::fabs(value) < NEGLIGIBLE)
        return;
    SetEffectsAlpha(speedEffects, SPEED_EFFECT_ALPHA * engine::Mathf::Clamp01(PureAccelerationProgress()));
}

Systems SpaceshipController::CollectGroup(engine::Transform* effects, const std::string& name) const {
    engine::Transform* group = effects != nullptr ? effects->Find(name) : nullptr;
    // Without "Effects" each of the three groups logs this error, naming "Effects" as what is
    // absent, and stays empty.
    if (group == nullptr) {
        DT::LogError("Cannot collect '{0}' objects in {1}",
                     effects == nullptr ? std::string("Effects") : name, gameObject()->name());
        return {};
    }
    return Gather(group->gameObject(), false);
}

void SpaceshipController::CollectEffects() {
    if (spawnEffect) {
        speedEffects = Gather(speedEffect.get(), true);
        spawnEffects = Gather(spawnEffect.get(), true);
        spawnEffect->SetActive(false);
        SetShown(speedEffect.get(), IsMain());
        if (engine::LensFlare* lens = spawnLens.get())
            lens->gameObject()->SetActive(false);
    }
    engine::Transform* hull = shipTransform.get();
    engine::Transform* effects = hull != nullptr ? hull->Find("Effects") : nullptr;
    engines = CollectGroup(effects, "Engines");
    glows = CollectGroup(effects, "Glows");
    trails = CollectGroup(effects, "Trails");
    // Hiding has to follow the gathering: CollectGroup skips inactive objects, so a group hidden
    // first would give an empty list.
    MiscTools::SetObjectsActivityByComponents(engines, true);
    MiscTools::SetObjectsActivityByComponents(glows, qualityLevel >= GLOWS_QUALITY);
    MiscTools::SetObjectsActivityByComponents(trails, qualityLevel >= TRAILS_QUALITY);
}

engine::Routine SpaceshipController::SpawnEffect() {
    engine::LensFlare* lens = spawnLens.get();
    if (lens != nullptr)
        lens->gameObject()->SetActive(true);
    // The lens flares on any client's ship, but the flash particles are shown only to the ship's
    // owner.
    if (IsMine())
        SetShown(spawnEffect.get(), true);
    SetEffectsAlpha(spawnEffects, SPAWN_EFFECT_ALPHA);
    SetBrightness(lens, SPAWN_LENS_BRIGHTNESS);
    co_yield engine::WaitForSeconds(SPAWN_EFFECT_TIME);
    float faded = 0;
    while (faded < 1) {
        // At 0.02 s a frame this adds 0.1, so the fade takes about ten frames. The last step may
        // pass 1, hence the floor of 0 below.
        faded += engine::Time::deltaTime() / SPAWN_EFFECT_FADE_OUT_TIME;
        const float left = std::max(0.0F, 1 - faded);
        SetEffectsAlpha(spawnEffects, SPAWN_EFFECT_ALPHA * left);
        // The lens is fetched anew each frame, because the routine has been suspended since the
        // last use.
        SetBrightness(spawnLens.get(), SPAWN_LENS_BRIGHTNESS * left);
        co_yield nullptr;
    }
    SetShown(spawnEffect.get(), false);
    if (engine::LensFlare* shown = spawnLens.get())
        shown->gameObject()->SetActive(false);
}

void SpaceshipController::OnTankRespawned(EventInfo_I& info) {
    FlightController::OnTankRespawned(info);
    // The event names a player in int1; respawns of other players, or one arriving before this
    // ship has data, are ignored here.
    if (!data || info.int1 != data->playerId)
        return;
    SpeedEffect(1);
    DrawEngineJets();
    // A flash still running would go on dimming the same particles and then hide the new one, so
    // it is stopped first.
    if (spawnEffectRoutine)
        StopCoroutine(spawnEffectRoutine);
    spawnEffectRoutine = StartCoroutine(SpawnEffect());
}
