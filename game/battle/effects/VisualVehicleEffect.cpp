/*
 * Makes, tracks and removes the particle visuals of a vehicle's active effects. AddEffect clears
 * out the visual of the same type, instantiates the template, initialises the copy and files it
 * under the effect's id. A visual that does not loop reports its end through its stopped event,
 * which leads back to RemoveEffect; a looping one stays until it is replaced, removed or cleared.
 */
#include "game/battle/effects/VisualVehicleEffect.h"

#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(VisualVehicleEffect, "VisualVehicleEffect");

// Meant to run once per visual: for a system that does not loop, each call adds another stopped
// handler, and the end would be reported more than once.
void VisualVehicleEffect::Init(const VehicleEffect& effect) {
    id = effect.Id();
    transform()->SetLocalPosition(engine::Vector3());
    transform()->SetLocalRotation(engine::Quaternion::identity());
    particleSystem = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* system = particleSystem.get()) {
        isLooping = system->loop();
        // The callback action is what makes the system raise stopped when it ends.
        system->SetStopAction(isLooping ? engine::ParticleSystemStopAction::None
                                        : engine::ParticleSystemStopAction::Callback);
        if (!isLooping)
            system->stopped() += [this] { particleSystemStopped.Invoke(id); };
        particleSystemRenderers.clear();
        for (engine::ParticleSystemRenderer* renderer :
             GetComponentsInChildren<engine::ParticleSystemRenderer>())
            if (renderer->enabled())
                particleSystemRenderers.emplace_back(renderer);
    }
    // Comes last, so the system begins with its stop action and handler already in place.
    gameObject()->SetActive(true);
}

void VisualVehicleEffect::SetVisible(bool visible) {
    for (const auto& renderer : particleSystemRenderers)
        if (renderer)
            renderer->SetEnabled(visible);
}

void VisualVehicleEffect::Destroy() {
    engine::Object::Destroy(gameObject());
}

void VisualVehicleEffect::Fields(engine::FieldVisitor& f) {
    f("innerTransformType", innerTransformType);
    f("parameterType", parameterType);
}

// Visuals can outlive the collection, so their events must not keep a delegate to it. The visuals
// themselves are not destroyed here.
VisualVehicleEffectCollection::~VisualVehicleEffectCollection() {
    for (const auto& [id, visual] : effects)
        if (visual)
            visual->ParticleSystemStopped() -=
                engine::MakeDelegate(this, &VisualVehicleEffectCollection::OnStopped);
}

VisualVehicleEffect* VisualVehicleEffectCollection::AddEffect(const VehicleEffect& effect,
                                                              const engine::Template* effectTemplate,
                                                              engine::Transform* parent) {
    for (const auto& [id, visual] : effects) {
        if (visual && visual->CompareType(effect)) {
            // Erases from the map being walked, so the loop must end at once. One removal is
            // enough, as there is at most one visual per type.
            RemoveEffect(id);
            break;
        }
    }
    engine::GameObject* copy = engine::Instantiate(effectTemplate, parent);
    VisualVehicleEffect* visual = copy ? copy->GetComponent<VisualVehicleEffect>() : nullptr;
    if (visual == nullptr) {
        // A template without the component would otherwise leave a stray copy under the parent.
        // The older visual of that type is already gone by then.
        if (copy != nullptr)
            engine::Object::Destroy(copy);
        return nullptr;
    }
    visual->Init(effect);
    // Valid only after Init: until then isLooping holds its default of true.
    if (!visual->IsLooping())
        visual->ParticleSystemStopped() +=
            engine::MakeDelegate(this, &VisualVehicleEffectCollection::OnStopped);
    // Catches the same id coming back with another type, which the loop above does not match.
    // Overwriting the entry alone would leave the old visual alive and untracked.
    if (auto replaced = effects.find(effect.Id()); replaced != effects.end() && replaced->second)
        RemoveEffect(effect.Id());
    effects[effect.Id()] = visual;
    return visual;
}

// An unknown id is ignored, and an entry whose visual is already destroyed is still erased.
void VisualVehicleEffectCollection::RemoveEffect(int id) {
    auto found = effects.find(id);
    if (found == effects.end())
        return;
    if (VisualVehicleEffect* visual = found->second.get()) {
        if (!visual->IsLooping())
            visual->ParticleSystemStopped() -=
                engine::MakeDelegate(this, &VisualVehicleEffectCollection::OnStopped);
        visual->Destroy();
    }
    effects.erase(found);
}

void VisualVehicleEffectCollection::ClearEffects() {
    // The ids are copied first because RemoveEffect erases entries, which would invalidate the
    // iterator of a loop over the map.
    std::vector<int> ids;
    for (const auto& [id, visual] : effects)
        ids.push_back(id);
    for (int id : ids)
        RemoveEffect(id);
}

void VisualVehicleEffectCollection::SetVisible(bool visible) {
    for (const auto& [id, visual] : effects)
        if (visual)
            visual->SetVisible(visible);
}
