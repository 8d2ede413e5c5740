/*
 * Small scripts that drive an object's particle systems: recolouring, announcing a start, pausing
 * by turns, cutting emission by distance, setting lifetime from speed and playing on a trigger.
 * Each finds its systems when it wakes or starts and keeps references to them, which are tested
 * before use because a system can be destroyed first. Random spreads go through one helper, so
 * they draw from the presentation generator and leave the battle's sequence unchanged.
 */
#include "game/effects/ParticleSystemComponents.h"

#include <algorithm>

#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/debug/DT.h"
#include "game/core/tools/MiscTools.h"

ENGINE_REGISTER_COMPONENT(ParticleSystemWrapper, "ParticleSystemWrapper");
ENGINE_REGISTER_COMPONENT(ParticleSystemEvents, "ParticleSystemEvents");
ENGINE_REGISTER_COMPONENT(ParticleBreaker, "ParticleBreaker");
ENGINE_REGISTER_COMPONENT(Particles_LOD, "Particles_LOD");
ENGINE_REGISTER_COMPONENT(ParticleLifeTmeFromSpeed, "ParticleLifeTmeFromSpeed");
ENGINE_REGISTER_COMPONENT(PlayFxByTrigger, "PlayFxByTrigger");

namespace {

// What only shows draws from the presentation generator, never the battle's. An empty range draws nothing.
float RandomBetween(float low, float high) {
    if (low == high)
        return low;
    return low + static_cast<float>(MiscTools::presentationRandom->NextDouble()) * (high - low);
}

// Reached through the engine's live state and not a plain static, so the listeners belong to the
// running client.
struct ParticleSystemEventsState {
    engine::Event<engine::ParticleSystem*> started;
};

}  // namespace

engine::Event<engine::ParticleSystem*>& ParticleSystemEvents::Started() {
    return engine::Live<ParticleSystemEventsState>().started;
}

void ParticleSystemEvents::Awake() {
    particleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
}

void ParticleSystemEvents::Start() {
    Started().Invoke(particleSystem.get());
}

void ParticleSystemWrapper::Awake() {
    // Cleared first so that another waking does not list the systems twice.
    children.clear();
    for (engine::ParticleSystem* system :
         gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false))
        children.push_back({engine::Ref<engine::ParticleSystem>(system), system->startColor()});
}

void ParticleSystemWrapper::SetChildrenAlpha(float factor) {
    for (const ParticleSystemChild& child : children) {
        if (engine::ParticleSystem* system = child.ParticleSystem.get()) {
            engine::Color color = system->startColor();
            color.a = child.InitialColor.a * factor;
            system->SetStartColor(color);
        }
    }
}

// Replaces alpha too, but the recorded colours stay, so a later fade still starts from the waking
// alpha.
void ParticleSystemWrapper::SetChildrenColor(engine::Color color) {
    for (const ParticleSystemChild& child : children)
        if (engine::ParticleSystem* system = child.ParticleSystem.get())
            system->SetStartColor(color);
}

void ParticleBreaker::Awake() {
    particleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
    if (!particleSystem) {
        DT::Log(gameObject(), "No 'ParticleSystem' component for ParticleBreaker");
        return;
    }
    StartCoroutine(Breaking());
}

// With a ratio of 0.5, 4 seconds become anything from 2 to 4; with a ratio of 1 the time is exact.
float ParticleBreaker::Scaled(float seconds) const {
    return seconds * RandomBetween(randomizeRatio, 1);
}

engine::Routine ParticleBreaker::Breaking() {
    // The system is not started here: the first work time simply passes before the first stop.
    co_yield engine::WaitForSeconds(Scaled(workTime));
    while (particleSystem) {
        particleSystem->Stop();
        co_yield engine::WaitForSeconds(Scaled(silenceTime));
        // The system may have been destroyed during the wait, so it is tested again before use.
        if (!particleSystem)
            co_return;
        particleSystem->Play();
        co_yield engine::WaitForSeconds(Scaled(workTime));
    }
}

void ParticleBreaker::Fields(engine::FieldVisitor& f) {
    f("workTime", workTime);
    f("silenceTime", silenceTime);
    f("randomizeRatio", randomizeRatio);
}

void Particles_LOD::Start() {
    psys = gameObject()->GetComponent<engine::ParticleSystem>();
    if (psys)
        psys->SetEmissionEnabled(true);
}

void Particles_LOD::Update() {
    if (!psys)
        return;
    // The battle camera may appear later, so the lookup repeats each frame until it yields one;
    // until then emission stays on as Start left it.
    if (!cameraTransform && EffectsLinks::battleCamera)
        cameraTransform = EffectsLinks::battleCamera();
    const engine::Transform* camera = cameraTransform.get();
    if (camera == nullptr)
        return;
    distance = engine::Vector3::Distance(camera->position(), transform()->position());
    psys->SetEmissionEnabled(distance <= maxDistance);
}

void Particles_LOD::Fields(engine::FieldVisitor& f) {
    f("maxDistance", maxDistance);
}

void ParticleLifeTmeFromSpeed::Start() {
    _ps = gameObject()->GetComponent<engine::ParticleSystem>();
    // Measured from where the object is, not from the origin: its first frame is no leap.
    _pos = transform()->position();
}

void ParticleLifeTmeFromSpeed::Update() {
    const float step = engine::Time::deltaTime();
    // A paused frame moves nothing and tells no speed.
    if (step <= 0 || !_ps)
        return;
    const engine::Vector3 position = transform()->position();
    // Uses the previous position, so it must come before that position is overwritten.
    _velocity = (position - _pos) / step;
    _pos = position;
    _objVelocity = _velocity.magnitude();
    // At speed 50 with the default fields, t is 0.5 and the lifetime base is 3 - 2.2 × 0.5 = 1.9,
    // drawn below as 1.9 to 2.4. Speeds above the divisor count as 1, and a divisor of zero or
    // less gives 1 without dividing.
    const float t = divideVelocity > 0 ? std::clamp(_objVelocity / divideVelocity, 0.0F, 1.0F) : 1.0F;
    _normalizeVelocity =
        defaultLifeTimeParticles + (accelerationLifeTimeParticles - defaultLifeTimeParticles) * t;
    _ps->SetStartLifetime(RandomBetween(_normalizeVelocity, _normalizeVelocity + 0.5F));
    currentVelocity = _objVelocity;
}

void ParticleLifeTmeFromSpeed::Fields(engine::FieldVisitor& f) {
    f("divideVelocity", divideVelocity);
    f("defaultLifeTimeParticles", defaultLifeTimeParticles);
    f("accelerationLifeTimeParticles", accelerationLifeTimeParticles);
}

void PlayFxByTrigger::Start() {
    particleObject = gameObject()->GetComponent<engine::ParticleSystem>();
    if (particleObject)
        particleObject->Stop();
}

void PlayFxByTrigger::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || other->gameObject()->layer() != TRIGGER_LAYER || !particleObject)
        return;
    const float now = engine::Time::time();
    if (now < nextPlayTime)
        return;
    particleObject->Play();
    // With a duration of 5, a play at second 0 refuses an entry at 3 and accepts one from 5 on.
    nextPlayTime = now + duration;
}

void PlayFxByTrigger::Fields(engine::FieldVisitor& f) {
    f("obj", obj);
    f("duration", duration);
}
