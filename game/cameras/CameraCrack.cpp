/*
 * Shows and removes a particle effect according to the own vehicle's armour ratio. Damage can
 * start it, a health change can fade it or cut it off, and the own respawn clears it; isPlaying
 * tells the handlers whether there is an effect to end. The fade is a routine that darkens the
 * renderers' tint frame by frame, starting from the colour that Awake records.
 */
#include "game/cameras/CameraCrack.h"

#include <string>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

ENGINE_REGISTER_COMPONENT(CameraCrack, "CameraCrack");

namespace {

bool IsTinted(const engine::MeshRenderer* renderer) {
    const engine::Material* material = renderer != nullptr ? renderer->material() : nullptr;
    return material != nullptr &&
           material->shaderName().find(CameraCrack::DISTORTION_SHADER_NAME) != std::string::npos;
}

}  // namespace

void CameraCrack::Awake() {
    particleSystem = GetComponent<engine::ParticleSystem>();
    bool found = false;
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        particleRenderers.emplace_back(renderer);
        if (!found && IsTinted(renderer)) {
            // The first tinted renderer supplies the colour for them all: SetOpacity later writes
            // shades of this one value to each tinted renderer.
            initialColor = renderer->material()->GetColor(COLOR_PROPERTY_KEY);
            found = true;
        }
    }
    if (!found)
        engine::Debug::LogError("Initial values not found!");
    Dispatcher::Subscribe<EventId::TankDamageApplied, &CameraCrack::OnTankDamageApplied>(this,
                                                                                         EVENTS_PRIORITY);
    Dispatcher::Subscribe<EventId::TankRespawned, &CameraCrack::OnTankRespawned>(this, EVENTS_PRIORITY);
    Dispatcher::Subscribe<EventId::TankHealthChanged, &CameraCrack::OnTankHealthChanged>(this,
                                                                                         EVENTS_PRIORITY);
}

void CameraCrack::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::TankDamageApplied, &CameraCrack::OnTankDamageApplied>(this);
    Dispatcher::Unsubscribe<EventId::TankRespawned, &CameraCrack::OnTankRespawned>(this);
    Dispatcher::Unsubscribe<EventId::TankHealthChanged, &CameraCrack::OnTankHealthChanged>(this);
}

// Without an own vehicle, or one whose maximum is 0, there is no ratio to read and nothing changes.
std::optional<float> CameraCrack::ArmorRatio() {
    const VehicleController* mine = BattleController::MyVehicle();
    if (mine == nullptr || mine->MaxArmor() <= 0)
        return std::nullopt;
    // The casts keep the fraction even for whole numbers: 30 of 100 gives 0.3, where integer
    // division would give 0.
    return static_cast<float>(mine->Armor()) / static_cast<float>(mine->MaxArmor());
}

void CameraCrack::OnTankDamageApplied(EventInfo_U& info) {
    if (info.objects.empty() || !info[0].IsInt() || info[0].AsInt() != BattleController::MyPlayerId())
        return;
    const std::optional<float> ratio = ArmorRatio();
    if (ratio && *ratio < HEALTH_RATIO_THRESHOLD && !isPlaying)
        Play();
}

void CameraCrack::OnTankHealthChanged(EventInfo_II& info) {
    if (info.int1 != BattleController::MyPlayerId())
        return;
    const std::optional<float> ratio = ArmorRatio();
    if (!ratio)
        return;
    // With a maximum of 100, armour 50 gives 0.5 and starts the fade, and 0 removes the crack at
    // once. Values above 0 up to the threshold, such as 20, change nothing here.
    if (*ratio > HEALTH_RATIO_THRESHOLD && isPlaying)
        DisappearSmoothly();
    else if (engine::Mathf::Approximately(*ratio, 0) && isPlaying)
        StopDisappearing();
}

void CameraCrack::OnTankRespawned(EventInfo_I& info) {
    if (info.int1 == BattleController::MyPlayerId())
        Disappear();
}

void CameraCrack::Play() {
    // Comes before isPlaying is set, because it clears that flag. It also restores the full tint,
    // which a finished fade leaves almost black.
    StopDisappearing();
    isPlaying = true;
    if (engine::ParticleSystem* particles = particleSystem.get())
        particles->Play(true);
    // A fade cut off by StopCoroutine never reaches the line that clears this flag. Left set, it
    // would make DisappearSmoothly return at once, and the new crack would not fade.
    isDisappearingSmoothly = false;
}

// A crack shown without a fade is gone after a respawn as well, so that the next low-health hit shows it.
void CameraCrack::Disappear() {
    if (disappearingRoutine)
        StopDisappearing();
    StopParticles();
    isPlaying = false;
}

void CameraCrack::DisappearSmoothly() {
    if (isDisappearingSmoothly)
        return;
    if (disappearingRoutine) {
        StopCoroutine(disappearingRoutine);
        SetOpacity(1);
        isDisappearingSmoothly = false;
    }
    disappearingRoutine = StartCoroutine(Disappearing());
}

engine::Routine CameraCrack::Disappearing() {
    isDisappearingSmoothly = true;
    float opacity = 1;
    // With frames of 0.25 s the opacities shown are 1, 0.75, 0.5 and 0.25, and the loop ends at 0
    // without drawing it. Stopping the particles afterwards removes the faint rest.
    while (opacity > 0) {
        SetOpacity(opacity);
        opacity -= DISAPPEAING_SPEED * engine::Time::deltaTime();
        co_yield engine::WaitForNextFrame{};
    }
    StopParticles();
    isPlaying = false;
    isDisappearingSmoothly = false;
}

void CameraCrack::StopDisappearing() {
    if (disappearingRoutine)
        StopCoroutine(disappearingRoutine);
    StopParticles();
    SetOpacity(1);
    isPlaying = false;
}

void CameraCrack::StopParticles() {
    if (engine::ParticleSystem* particles = particleSystem.get()) {
        particles->Stop(true);
        particles->Clear(true);
    }
}

void CameraCrack::SetOpacity(float opacity) {
    // Opacity is a blend from black, which adds no light under additive blending: at 0.5, a red of
    // 0.8 becomes 0.4.
    const engine::Color tint = engine::Color::Lerp(engine::Color::black(), initialColor, opacity);
    for (const engine::Ref<engine::MeshRenderer>& ref : particleRenderers) {
        engine::MeshRenderer* renderer = ref.get();
        if (IsTinted(renderer))
            renderer->OwnMaterial()->SetColor(COLOR_PROPERTY_KEY, tint);
    }
}
