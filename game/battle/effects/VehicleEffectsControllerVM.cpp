/*
 * Turns a tank's health, engine state, controls and surroundings into particle effects. Start
 * finds the vehicle, draws the damage once and then subscribes to two bus events: a health event
 * redraws fire and smoke, and an engine event drives the exhaust puff and the ground dust. The
 * wheeled variant runs the same Start first, stores its lamps' source colours, and then works each
 * frame, easing the tail lamps' alpha and fitting the headlamp cones to what stands ahead. Lamp
 * colours are scaled from the stored source on each write, so the multipliers do not compound.
 */
#include "game/battle/effects/VehicleEffectsControllerVM.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/battle/Map.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/VehicleStates.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/MapAmbience.h"
#include "game/effects/ParticleSystemComponents.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(VehicleEffectsControllerVM, "VehicleEffectsControllerVM");
ENGINE_REGISTER_COMPONENT(VehicleEffectsControllerGH, "VehicleEffectsControllerGH");

namespace {

constexpr int EVENT_PRIORITY = 3;
// Changes no larger than this are skipped, so a settled lamp is not rewritten each frame;
// UpdateHeadLamp also takes a key with such an alpha as fully transparent.
constexpr float EPSILON = 1e-6F;

bool Accelerating(int state) {
    return state == static_cast<int>(EngineState::ForwardAcceleration) ||
           state == static_cast<int>(EngineState::BackwardAcceleration);
}

// The colour is written even while the effect is hidden, so it is already right when the effect
// comes on.
void ShowEffect(ParticleSystemWrapper* effect, engine::Color color, bool shown) {
    if (!effect)
        return;
    effect->SetChildrenColor(color);
    if (effect->gameObject()->activeSelf() != shown)
        effect->gameObject()->SetActive(shown);
}

}  // namespace

void VehicleEffectsControllerVM::Start() {
    vehicleController = GetComponent<VehicleController>();
    // Needs vehicleController from the line above. Drawing once here shows a tank that is already
    // damaged without waiting for its next health event.
    SetDamageEffects();
    using Self = VehicleEffectsControllerVM;
    Dispatcher::Subscribe<EventId::TankHealthChanged, &Self::OnVehicleHealthChanged>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::EngineStateChanged, &Self::OnEngineStateChanged>(this, EVENT_PRIORITY);
    subscribed = true;
}

void VehicleEffectsControllerVM::OnDestroy() {
    // OnDestroy can come without Start having run; then there is nothing to unsubscribe.
    if (!subscribed)
        return;
    using Self = VehicleEffectsControllerVM;
    Dispatcher::Unsubscribe<EventId::TankHealthChanged, &Self::OnVehicleHealthChanged>(this);
    Dispatcher::Unsubscribe<EventId::EngineStateChanged, &Self::OnEngineStateChanged>(this);
}

// False while the vehicle or its data is absent, so events that arrive that early are ignored.
bool VehicleEffectsControllerVM::IsThisPlayer(int playerId) const {
    const VehicleController* vehicle = vehicleController.get();
    return vehicle && vehicle->data && vehicle->data->playerId == playerId;
}

void VehicleEffectsControllerVM::SetDamageEffects() {
    const VehicleController* vehicle = vehicleController.get();
    // With no vehicle, or a maximum of zero that would divide by zero, the tank counts as unhurt:
    // 1.0 is above both thresholds.
    const float ratio = vehicle && vehicle->MaxArmor() != 0
                            ? static_cast<float>(vehicle->Armor()) / static_cast<float>(vehicle->MaxArmor())
                            : 1.0F;
    // The graphics level is read on each call, so a changed setting reaches fire and smoke at the
    // next health event.
    const bool mayShow = !(vehicle && vehicle->IsExploded()) && Settings::GraphicsLevel() > 1;
    // The colours slide from the start at full health to the final one at none.
    ShowEffect(fireEffect.get(), engine::Color::Lerp(FIRE_FINAL_COLOR, FIRE_START_COLOR, ratio),
               mayShow && ratio <= FIRE_START_HEALTH_RATIO_THRESHOLD);
    // At 250 of 1000 the ratio is 0.25: the grey is 0.35 * 0.25 = 0.0875, and both effects show,
    // since the fire threshold of 0.25 is inclusive.
    ShowEffect(smokeEffect.get(), engine::Color::Lerp(SMOKE_FINAL_COLOR, SMOKE_START_COLOR, ratio),
               mayShow && ratio <= SMOKE_START_HEALTH_RATIO_THRESHOLD);
}

// Only the player id is taken from the event. The health is read from the vehicle, so the sender
// must update the vehicle before sending.
void VehicleEffectsControllerVM::OnVehicleHealthChanged(EventInfo_II& info) {
    if (IsThisPlayer(info.int1))
        SetDamageEffects();
}

void VehicleEffectsControllerVM::OnEngineStateChanged(EventInfo_II& info) {
    const VehicleController* vehicle = vehicleController.get();
    if (!IsThisPlayer(info.int1) || !vehicle || !vehicle->IsMain())
        return;
    SetStartEffect(info.int2);
    SetDustEffect(info.int2);
}

// A puff that is still playing is left to finish, so repeated acceleration events do not restart
// it.
void VehicleEffectsControllerVM::SetStartEffect(int state) {
    engine::ParticleSystem* puff = startEffect.get();
    if (puff && Accelerating(state) && Settings::GraphicsLevel() > 1 && !puff->isPlaying())
        puff->Play();
}

// Copies are made by the first call that finds the map's dust and are then kept. After a failure
// the list stays empty, so the next engine event tries again.
bool VehicleEffectsControllerVM::CreateDustEffects() {
    if (!dustEffects.empty())
        return true;
    engine::ParticleSystem* dust = MapParticles::GroundDustVM();
    if (!dust) {
        engine::Debug::LogWarning("Не навешен эффект MapParticles.groundDustVM!");
        return false;
    }
    for (const engine::Ref<engine::Transform>& point : dustEffectPoints) {
        if (!point)
            continue;
        engine::GameObject* copy = engine::Instantiate(dust->gameObject(), point.get());
        // Clears the offset and rotation the copy brings from the map's original, so that it sits
        // exactly on its point.
        copy->transform()->SetLocalPosition({});
        copy->transform()->SetLocalRotation(engine::Quaternion::identity());
        if (engine::ParticleSystem* system = copy->GetComponent<engine::ParticleSystem>())
            dustEffects.emplace_back(system);
    }
    return !dustEffects.empty();
}

// The copies start and stop together, so the first one's playing state stands for them all. A
// state that is neither accelerating nor idle changes nothing: dust raised while accelerating goes
// on until the engine idles.
void VehicleEffectsControllerVM::SetDustEffect(int state) {
    // The level is tested first, so coarse graphics never make the copies.
    if (Settings::GraphicsLevel() < 2 || !CreateDustEffects())
        return;
    engine::ParticleSystem* first = dustEffects.front().get();
    if (!first)
        return;
    if (Accelerating(state) && !first->isPlaying())
        for (const engine::Ref<engine::ParticleSystem>& dust : dustEffects)
            if (dust)
                dust->Play();
    if (state == static_cast<int>(EngineState::Idle) && first->isPlaying())
        for (const engine::Ref<engine::ParticleSystem>& dust : dustEffects)
            if (dust)
                dust->Stop();
}

void VehicleEffectsControllerVM::Fields(engine::FieldVisitor& f) {
    f("fireEffect", fireEffect);
    f("smokeEffect", smokeEffect);
    f("startEffect", startEffect);
    f("dustEffectPoints", dustEffectPoints);
}

// --- the wheeled title's lamps

void VehicleEffectsControllerGH::Start() {
    VehicleEffectsControllerVM::Start();
    // Decided once: Update relies on this flag, and a later change of the graphics level does not
    // alter it.
    headLampEnabled = Map::IsDark() && Settings::GraphicsLevel() > 1;
    if (engine::ParticleSystem* left = tailLampsLeft.get())
        tailLampsRendererLeft = left->GetComponent<engine::ParticleSystemRenderer>();
    if (engine::ParticleSystem* right = tailLampsRight.get())
        tailLampsRendererRight = right->GetComponent<engine::ParticleSystemRenderer>();
    // The left cone's colour serves all three cones. It must be read before UpdateHeadLamp first
    // overwrites it.
    if (const engine::ParticleSystem* cone = headlampVolumeLeft.get())
        headLampStartSourceColor = cone->startColor();
    if (engine::ParticleSystemRenderer* renderer = tailLampsRendererLeft.get())
        if (const engine::Material* material = renderer->material())
            tailLampSourceColor = material->GetColor(COLOR_PROPERTY_KEY);
    for (engine::ParticleSystem* cone :
         {headlampVolumeLeft.get(), headlampVolumeRight.get(), headlampVolumeTurret.get()})
        if (cone && cone->gameObject()->activeSelf() != headLampEnabled)
            cone->gameObject()->SetActive(headLampEnabled);
}

void VehicleEffectsControllerGH::Update() {
    UpdateTailLamps();
    if (!headLampEnabled)
        return;
    if (engine::ParticleSystem* cone = headlampVolumeLeft.get())
        UpdateHeadLamp(*cone, lastAlphaKeyTimeLeft);
    if (engine::ParticleSystem* cone = headlampVolumeRight.get())
        UpdateHeadLamp(*cone, lastAlphaKeyTimeRight);
    if (engine::ParticleSystem* cone = headlampVolumeTurret.get())
        UpdateHeadLamp(*cone, lastAlphaKeyTimeTurret);
}

void VehicleEffectsControllerGH::UpdateTailLamps() {
    VehicleController* vehicle = Vehicle();
    // Other clients do not know the driver's pedal, so they see the lamps dim.
    const float forward = vehicle && vehicle->IsMine() ? vehicle->YAxisControl() : 1.0F;
    // Full reverse (-1) gives 0.2 + 0.8 * 1 = 1.0, half reverse 0.6, and standing still or driving
    // forward 0.2.
    const float target = MIN_TAIL_ALPHA_MILTIPLIER + (MAX_TAIL_ALPHA_MILTIPLIER - MIN_TAIL_ALPHA_MILTIPLIER) *
                                                         std::clamp(-forward, 0.0F, 1.0F);
    // The multiplier starts at 0 and the target is at least 0.2, so the tint is written at least
    // once even if the driver never brakes.
    if (std::abs(currentAlphaMultiplier - target) <= EPSILON)
        return;
    const float step = TAIL_ALPHA_SMOOTHING * engine::Time::deltaTime();
    // Moves by at most the step and lands exactly on the target when less remains. With frames of
    // 0.1 s the step is 0.2, so going from 0.2 to 1.0 takes four frames.
    currentAlphaMultiplier += std::clamp(target - currentAlphaMultiplier, -step, step);
    engine::Color tint = tailLampSourceColor;
    tint.a *= currentAlphaMultiplier;
    for (engine::ParticleSystemRenderer* renderer :
         {tailLampsRendererLeft.get(), tailLampsRendererRight.get()})
        if (renderer)
            if (engine::Material* material = renderer->material())
                material->SetColor(COLOR_PROPERTY_KEY, tint);
}

// Casts a ray forward from the cone and turns the hit distance into a share of the full reach; no
// hit counts as 1. The reference is the calling lamp's own last share, which lets an unchanged
// distance skip the rewrite.
void VehicleEffectsControllerGH::UpdateHeadLamp(engine::ParticleSystem& cone, float& lastAlphaKeyTime) {
    const engine::Transform* place = cone.transform();
    engine::RaycastHit hit;
    const float reach = engine::Physics::Raycast(place->position(), place->forward(), hit, HEADLAMP_REACH)
                            ? std::clamp(hit.distance / HEADLAMP_REACH, 0.0F, 1.0F)
                            : 1.0F;
    if (std::abs(reach - lastAlphaKeyTime) <= EPSILON)
        return;
    // The keys are changed in a local gradient, so they take effect only when it is set back on
    // the cone.
    engine::Gradient gradient = cone.colorOverLifetime();
    for (engine::GradientAlphaKey& key : gradient.alphaKeys)
        if (std::abs(key.alpha) <= EPSILON) {
            // The transparent keys mark where the light has faded out, so they move to the hit: a
            // wall at 0.9 of 4.5 puts them at 0.2.
            key.time = reach;
            lastAlphaKeyTime = reach;
        }
    cone.SetColorOverLifetime(std::move(gradient));
    engine::Color start = headLampStartSourceColor;
    // The nearer the wall, the brighter the cone: a share of 0.2 gives 2.5 - 1.5 * 0.2 = 2.2 times
    // the source alpha, and a free path gives 1.0.
    start.a *= MAX_HEAD_ALPHA_MILTIPLIER + (MIN_HEAD_ALPHA_MILTIPLIER - MAX_HEAD_ALPHA_MILTIPLIER) * reach;
    cone.SetStartColor(start);
}

void VehicleEffectsControllerGH::Fields(engine::FieldVisitor& f) {
    VehicleEffectsControllerVM::Fields(f);
    f("headlampVolumeLeft", headlampVolumeLeft);
    f("headlampVolumeRight", headlampVolumeRight);
    f("headlampVolumeTurret", headlampVolumeTurret);
    f("tailLampsLeft", tailLampsLeft);
    f("tailLampsRight", tailLampsRight);
}
