/*
 * Turns bus events and per-frame calls into particle state for one aircraft. Awake finds the
 * AircraftController on the same object and subscribes; the joined-battle event then gathers the
 * streak systems, without which UpdateSpeedEffect does nothing. Health and death events recolour
 * and switch fire and smoke, while UpdateEffects drives the streaks and the burst from the
 * acceleration progress. Armour, progress and quality are read from the aircraft at each call;
 * what is kept between calls is the streak list, the last progress and the time of the last burst.
 */
#include "game/battle/effects/VehicleEffectsControllerCDL.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(VehicleEffectsControllerCDL, "VehicleEffectsControllerCDL");

namespace {

constexpr float EPSILON = 1e-6F;

// Skips an object that already has the wanted state, so callers can repeat a request on every
// health event.
void SetActive(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

// Looks on the object itself, not on its children. An unassigned effect gives null, which
// SetStartColor ignores.
engine::ParticleSystem* SystemOf(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* found = object.get();
    return found ? found->GetComponent<engine::ParticleSystem>() : nullptr;
}

void SetStartColor(engine::ParticleSystem* system, engine::Color color) {
    if (system)
        system->SetStartColor(color);
}

}  // namespace

void VehicleEffectsControllerCDL::Awake() {
    aircraftController = GetComponent<AircraftController>();
    using Self = VehicleEffectsControllerCDL;
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &Self::OnAircraftJoinedBattle>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankHealthChanged, &Self::OnAircraftHealthChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankKilled, &Self::OnAircraftKilled>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankRespawned, &Self::OnAircraftRespawned>(this, EVENT_PRIORITY);
}

// Each event and handler pair here must match one in Awake, so a pair added there needs its
// counterpart here.
void VehicleEffectsControllerCDL::OnDestroy() {
    using Self = VehicleEffectsControllerCDL;
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &Self::OnAircraftJoinedBattle>(this);
    Dispatcher::Unsubscribe<EventId::TankHealthChanged, &Self::OnAircraftHealthChanged>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &Self::OnAircraftKilled>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &Self::OnAircraftRespawned>(this);
}

bool VehicleEffectsControllerCDL::IsThisAircraft(int playerId) const {
    const AircraftController* aircraft = aircraftController.get();
    return aircraft && aircraft->data && aircraft->data->playerId == playerId;
}

// True implies that the aircraft exists, so callers may use the pointer after this test without a
// null check of their own.
bool VehicleEffectsControllerCDL::IsMainAircraft() const {
    const AircraftController* aircraft = aircraftController.get();
    return aircraft && aircraft->IsMain();
}

void VehicleEffectsControllerCDL::OnAircraftJoinedBattle(EventInfo_I& info) {
    if (!IsThisAircraft(info.int1))
        return;
    // Has to come before UpdateSpeedEffect, which returns at once while the streak list is empty.
    CollectEffects();
    SetDamageEffects();
    // The 1 only gets past the near-zero test; its size has no effect on the alpha.
    UpdateSpeedEffect(1);
    UpdateSoundBarrierEffect();
}

void VehicleEffectsControllerCDL::OnAircraftHealthChanged(EventInfo_II& info) {
    if (IsThisAircraft(info.int1))
        SetDamageEffects();
}

void VehicleEffectsControllerCDL::OnAircraftKilled(EventInfo_III& info) {
    if (IsThisAircraft(info.int1))
        SetDeathEffects();
}

void VehicleEffectsControllerCDL::OnAircraftRespawned(EventInfo_I& info) {
    if (!IsThisAircraft(info.int1))
        return;
    UpdateSpeedEffect(1);
    UpdateSoundBarrierEffect();
}

void VehicleEffectsControllerCDL::UpdateEffects(float accelerationValue) {
    UpdateSpeedEffect(accelerationValue);
    UpdateSoundBarrierEffect();
}

void VehicleEffectsControllerCDL::CollectEffects() {
    const AircraftController* aircraft = aircraftController.get();
    if (engine::GameObject* streaks = speedEffect.get()) {
        // Emptied first so that a second join event does not list the same systems twice.
        speedEffects.clear();
        for (engine::ParticleSystem* system : streaks->GetComponentsInChildren<engine::ParticleSystem>(true))
            speedEffects.emplace_back(system);
        SetActive(streaks, IsMainAircraft());
    }
    // Trails depend on the detail alone, so other players' aircraft show them too, unlike the
    // streaks above.
    const bool detailed = aircraft && aircraft->QualityLevel() > 1;
    for (const engine::Ref<engine::ParticleSystem>& trail : trailEffects)
        if (engine::ParticleSystem* system = trail.get())
            SetActive(system->gameObject(), detailed);
}

void VehicleEffectsControllerCDL::SetDamageEffects() {
    const AircraftController* aircraft = aircraftController.get();
    // A missing aircraft or a maximum of zero counts as full health, which also keeps the division
    // away from zero.
    const float ratio = aircraft && aircraft->MaxArmor() != 0
                            ? static_cast<float>(aircraft->Armor()) / static_cast<float>(aircraft->MaxArmor())
                            : 1.0F;
    // Only the player sees its own aircraft burn, and only at a detail that draws it.
    const bool mayShow = IsMainAircraft() && !aircraft->IsExploded() && aircraft->QualityLevel() >= 2;
    // Ratio 1 gives the start colour and 0 the final one; at half health the fire is (0.5, 0.235,
    // 0, 1). The colour is set even while the effect is hidden, so it is already right when it
    // appears.
    SetStartColor(SystemOf(fireEffect), engine::Color::Lerp(FIRE_FINAL_COLOR, FIRE_START_COLOR, ratio));
    SetActive(fireEffect.get(), mayShow && ratio <= FIRE_START_HEALTH_RATIO_THRESHOLD);
    SetStartColor(SystemOf(smokeEffect), engine::Color::Lerp(SMOKE_FINAL_COLOR, SMOKE_START_COLOR, ratio));
    SetActive(smokeEffect.get(), mayShow && ratio <= SMOKE_START_HEALTH_RATIO_THRESHOLD);
}

void VehicleEffectsControllerCDL::SetDeathEffects() {
    const AircraftController* aircraft = aircraftController.get();
    SetStartColor(SystemOf(fireEffect), FIRE_FINAL_COLOR);
    // Fire on death has no detail test, while the smoke below needs a quality above 1. Armour is
    // not consulted here.
    SetActive(fireEffect.get(), IsMainAircraft());
    SetStartColor(SystemOf(smokeEffect), SMOKE_FINAL_COLOR);
    SetActive(smokeEffect.get(), IsMainAircraft() && aircraft->QualityLevel() > 1);
}

void VehicleEffectsControllerCDL::UpdateSpeedEffect(float accelerationValue) {
    const AircraftController* aircraft = aircraftController.get();
    // With no acceleration the streaks keep their last alpha rather than fading.
    if (std::fabs(accelerationValue) < EPSILON || speedEffects.empty() || aircraft == nullptr)
        return;
    // Progress outside 0 to 1 is clamped, so the alpha stays between 0 and 27/255; a progress of
    // 0.5 gives about 0.053.
    const float alpha = SPEED_EFFECT_ALPHA * std::clamp(aircraft->PureAccelerationProgress(), 0.0F, 1.0F);
    for (const engine::Ref<engine::ParticleSystem>& streak : speedEffects)
        if (engine::ParticleSystem* system = streak.get()) {
            engine::Color color = system->startColor();
            color.a = alpha;
            system->SetStartColor(color);
        }
}

void VehicleEffectsControllerCDL::UpdateSoundBarrierEffect() {
    AircraftController* aircraft = aircraftController.get();
    const engine::Transform* point = soundBarrierEffectPoint.get();
    if (!IsMainAircraft() || point == nullptr)
        return;
    const float progress = aircraft->PureAccelerationProgress();
    const float now = engine::Time::time();
    // All three must hold: above the threshold, rising since the last stored value, and more than
    // ten seconds since the last burst. The stored time starts at 0, so no burst comes in the
    // first ten seconds of engine time.
    if (progress > SOUND_BARRIER_ACCELERATION_PROGRESS_THRESHOLD && progress > previousAccelerationProgress &&
        now - lastSoundBarrierTime > SOUND_BARRIER_INTERVAL) {
        EffectPoolDispatcher::GetFromPool(soundBarrierEffectPrefab.get(), point->position(),
                                          point->rotation(), true, aircraft->transform(), false);
        lastSoundBarrierTime = now;
    }
    // Stored after the comparison above, and also when the interval blocked a burst, so merely
    // holding a speed never fires one later. A negative progress leaves the old value.
    if (progress >= 0)
        previousAccelerationProgress = progress;
}

void VehicleEffectsControllerCDL::Fields(engine::FieldVisitor& f) {
    f("speedEffect", speedEffect);
    f("trailEffects", trailEffects);
    f("fireEffect", fireEffect);
    f("smokeEffect", smokeEffect);
    f("soundBarrierEffectPrefab", soundBarrierEffectPrefab);
    f("soundBarrierEffectPoint", soundBarrierEffectPoint);
}
