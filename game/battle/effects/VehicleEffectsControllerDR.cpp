/*
 * Maps one ship's health, availability and speed to its smoke kit, hull materials and water
 * particles. Awake stops every effect and subscribes to the bus, and Start prepares the hull
 * materials, before which ShowDamage does nothing. The two event handlers start and stop the smoke
 * and set the hull damage or the water effects. Update then works only on an available ship,
 * adjusting the smoke's lifetime and switching the splash by the direction of travel.
 */
#include "game/battle/effects/VehicleEffectsControllerDR.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/effects/EffectsKitT.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(VehicleEffectsControllerDR, "VehicleEffectsControllerDR");

namespace {

constexpr int EVENT_PRIORITY = 3;
// Each smoke particle's lifetime is drawn from this many seconds above the range's value.
constexpr float LIFETIME_SPREAD = 0.5F;

// Empty references in the list are skipped, so a slot left unset does not stop the others.
void PlayAll(const std::vector<engine::Ref<engine::ParticleSystem>>& systems, bool play) {
    for (const auto& system : systems) {
        if (!system)
            continue;
        if (play)
            system->Play();
        else
            system->Stop();
    }
}

}  // namespace

float VehicleEffectsControllerDR::ArmorRatio() const {
    const VehicleController* vehicle = vehicleController.get();
    if (vehicle == nullptr || vehicle->MaxArmor() == 0)
        return 1.0F;
    return static_cast<float>(vehicle->Armor()) / static_cast<float>(vehicle->MaxArmor());
}

bool VehicleEffectsControllerDR::IsThisPlayer(int playerId) const {
    const VehicleController* vehicle = vehicleController.get();
    return vehicle != nullptr && vehicle->data && vehicle->data->playerId == playerId;
}

void VehicleEffectsControllerDR::Awake() {
    vehicleController = GetComponent<VehicleController>();
    if (EffectsKitT* kit = DamageKit.get())
        kit->Stop();
    PlayAll(waterSplash, false);
    PlayAll(waterTrail, false);
    Dispatcher::Subscribe<EventId::TankHealthChanged, &VehicleEffectsControllerDR::OnVehicleHealthChanged>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::TankAvailabilityChanged,
                          &VehicleEffectsControllerDR::OnVehicleAvailabilityChanged>(this, EVENT_PRIORITY);
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // The wake is off only when the active scene's name is in the exclusion list; without an
    // active scene it stays on.
    isWaterTrailOn = scene == nullptr ||
                     std::find(excludeSceneWaterTrail.begin(), excludeSceneWaterTrail.end(), scene->name()) ==
                         excludeSceneWaterTrail.end();
}

void VehicleEffectsControllerDR::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankHealthChanged, &VehicleEffectsControllerDR::OnVehicleHealthChanged>(
        this);
    Dispatcher::Unsubscribe<EventId::TankAvailabilityChanged,
                            &VehicleEffectsControllerDR::OnVehicleAvailabilityChanged>(this);
}

void VehicleEffectsControllerDR::Start() {
    InitMaterial();
}

// With no renderers the list stays unset and ShowDamage is off for good. With renderers but no
// matching shader the list is set but empty, so ShowDamage runs and changes nothing.
void VehicleEffectsControllerDR::InitMaterial() {
    if (!defaultRenders.empty()) {
        defaultMaterials.emplace();
        for (const auto& renderer : defaultRenders) {
            // Works on the renderer's own material, so the damage of one ship does not show on
            // others that share the source material.
            engine::Material* material = renderer ? renderer->OwnMaterial() : nullptr;
            if (material == nullptr)
                continue;
            // Every hull's copy gets a name of its own.
            material->SetName(material->name() + std::to_string(material->GetInstanceID()));
            if (material->shaderName() == DAMAGE_SHADER)
                defaultMaterials->emplace_back(material);
        }
    }
    isInitDM = defaultMaterials.has_value();
}

void VehicleEffectsControllerDR::OnVehicleHealthChanged(EventInfo_II& info) {
    if (!IsThisPlayer(info.int1))
        return;
    const float ratio = ArmorRatio();
    EffectsKitT* kit = DamageKit.get();
    // An unavailable ship gets through only at exactly full health, where the smoke can only be
    // stopped, never started.
    if (kit != nullptr && (ratio == 1.0F || vehicleController->IsAvailable())) {
        // The threshold itself does not smoke: 500 of 1000 stays clear and 499 starts it. The
        // isPlaying test keeps further hits from restarting the kit and logging again.
        if (ratio < START_HEALTH_RATIO_THRESHOLD && !kit->isPlaying())
            PlaySmoke(*kit);
        else if (ratio >= START_HEALTH_RATIO_THRESHOLD && kit->isPlaying())
            kit->Stop();
    }
    // Outside the availability test, so the hull also follows the health of an unavailable ship.
    ShowDamage();
}

void VehicleEffectsControllerDR::PlaySmoke(EffectsKitT& kit) {
    kit.Play();
    engine::Debug::Log(core::Format("Vehicle_{0} smokes.", vehicleController->data->playerId));
}

void VehicleEffectsControllerDR::ShowDamage() {
    if (!isInitDM)
        return;
    // Runs from 0 at full health to 0.9 at none; a ratio of 0.5 gives 0.45.
    const float damage = MAX_PERCENT_DAMAGE - ArmorRatio() * MAX_PERCENT_DAMAGE;
    for (const auto& material : *defaultMaterials)
        if (material)
            material->SetFloat(DAMAGE_PROPERTY, damage);
}

void VehicleEffectsControllerDR::OnVehicleAvailabilityChanged(EventInfo_II& info) {
    if (!IsThisPlayer(info.int1))
        return;
    // The second number of the event carries the new state, and 1 alone means available.
    const bool available = info.int2 == 1;
    if (EffectsKitT* kit = DamageKit.get()) {
        // A ship can return already damaged, with no health event to follow, so the smoke is also
        // started here.
        if (available && ArmorRatio() < START_HEALTH_RATIO_THRESHOLD && !kit->isPlaying())
            PlaySmoke(*kit);
        else if (!available && kit->isPlaying())
            kit->Stop();
    }
    PlayAll(waterSplash, available);
    // In an excluded scene the wake is left as Awake stopped it.
    if (isWaterTrailOn)
        PlayAll(waterTrail, available);
}

void VehicleEffectsControllerDR::Update() {
    const VehicleController* vehicle = vehicleController.get();
    // Without this exit a ship that has become unavailable and lies at rest would have its splash
    // started again below.
    if (vehicle == nullptr || !vehicle->IsAvailable())
        return;
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    // The dot product keeps the sign and drops sideways motion: 2 units astern gives -2. A ship
    // without a body counts as at rest.
    const float forwardSpeed =
        body ? engine::Vector3::Dot(body->velocity(), vehicle->transform()->forward()) : 0.0F;
    if (EffectsKitT* kit = DamageKit.get(); kit != nullptr && kit->isPlaying())
        UpdateSmokeLifetime(forwardSpeed);
    if (waterSplash.empty())
        return;
    // Only the sign of the share of the top speed matters: ahead or at rest shows the splash.
    const engine::ParticleSystem* first = waterSplash.front().get();
    // The first system stands for the whole list, so the list is switched only on a change and not
    // every frame.
    const bool firstPlaying = first != nullptr && first->isPlaying();
    if (forwardSpeed >= 0 && !firstPlaying)
        PlayAll(waterSplash, true);
    else if (forwardSpeed < 0 && firstPlaying)
        PlayAll(waterSplash, false);
}

// Called only while the kit is playing, so the kit is known to exist.
void VehicleEffectsControllerDR::UpdateSmokeLifetime(float forwardSpeed) {
    EffectsKitT* kit = DamageKit.get();
    // A zero divisor reads as standing still.
    const float share = kit->divideVelocity != 0 ? forwardSpeed / kit->divideVelocity : 0.0F;
    for (const EffectsKitTItem& item : kit->EffectsKitTItems()) {
        engine::ParticleSystem* system = item.ParticleSystem();
        if (system == nullptr)
            continue;
        // The inverse mapping gives faster ships shorter smoke: with a range of 2 to 6, a share of
        // 0 gives 6, 0.5 gives 4 and 2 gives 2.
        const float lifetime = item.StartLifeTimeRange().InversLerp(share);
        system->SetStartLifetime(Halvo::Range::Range(lifetime, lifetime + LIFETIME_SPREAD).Random(MiscTools::presentationRandom.live()));
    }
}

void VehicleEffectsControllerDR::Fields(engine::FieldVisitor& f) {
    f("DamageKit", DamageKit);
    f("defaultRenders", defaultRenders);
    f("waterSplash", waterSplash);
    f("waterTrail", waterTrail);
    f("excludeSceneWaterTrail", excludeSceneWaterTrail);
}
