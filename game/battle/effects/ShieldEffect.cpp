/*
 * Lays particle copies over a vehicle's meshes and switches between a start set and an end set.
 * SetEffects fills a list once from a template, and from then on the copies are only turned on and
 * off. SetActive shows the start set, and SetEndEffectDelay schedules PlayEndEffect, which swaps
 * the sets if the shield is still up. The copies must exist before either call, as both work on
 * whatever the lists hold.
 */
#include "game/battle/effects/ShieldEffect.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(ShieldEffectCDL, "ShieldEffectCDL");
ENGINE_REGISTER_COMPONENT(ShieldEffectSL, "ShieldEffectSL");

namespace {

constexpr const char* END_EFFECT_CALL = "PlayEndEffect";
// Only the object name is folded to lower case before the search, so these words have to be lower
// case already.
constexpr std::array<std::string_view, 3> CDL_EXCLUDED_PARTS{"rotor", "propeller", "sticker"};
constexpr std::array<std::string_view, 2> SL_EXCLUDED_PARTS{"sticker", "flare"};

void SwitchAll(const std::vector<engine::Ref<engine::ParticleSystem>>& effects, bool on) {
    for (const auto& effect : effects)
        if (effect)
            effect->gameObject()->SetActive(on);
}

}  // namespace

void ShieldEffect::SetActive(bool active) {
    // Cleared on the way down, so that a scheduled PlayEndEffect finds the shield inactive and
    // does nothing.
    isActive = active;
    SwitchAll(startEffects, active);
    SwitchAll(endEffects, false);
}

void ShieldEffect::OnDisable() {
    SetActive(false);
}

void ShieldEffect::SetEffects(std::vector<engine::Ref<engine::ParticleSystem>>& list,
                              const engine::Template* effect) {
    // A filled list is kept, which makes repeated calls harmless. If no mesh qualified, the list
    // is still empty and the next call searches again.
    if (!list.empty() || effect == nullptr)
        return;
    // The search starts at the top of the hierarchy, because the meshes may lie beside the shield
    // object and not below it.
    engine::Transform* root = transform()->root();
    for (engine::MeshFilter* meshFilter : root->gameObject()->GetComponentsInChildren<engine::MeshFilter>()) {
        if (!CheckLODLevel(*meshFilter) || !CheckParts(*meshFilter))
            continue;
        engine::GameObject* copy = engine::Instantiate(effect);
        if (copy == nullptr)
            continue;
        list.emplace_back(copy->GetComponent<engine::ParticleSystem>());
        engine::Transform* placed = copy->transform();
        placed->SetParent(meshFilter->transform());
        placed->SetLocalPosition(engine::Vector3());
        placed->SetLocalRotation(engine::Quaternion::identity());
        // A vehicle scaled by 2 gives copies with a local scale of 2 or of 1, depending on the
        // kind of shield.
        placed->SetLocalScale(ScaledLikeRoot() ? root->localScale() : engine::Vector3(1, 1, 1));
        if (auto* renderer = copy->GetComponent<engine::ParticleSystemRenderer>())
            renderer->SetMesh(meshFilter->mesh());
        copy->SetActive(false);
    }
}

bool ShieldEffect::CheckLODLevel(const engine::MeshFilter& meshFilter) {
    const std::string& name = meshFilter.gameObject()->name();
    // Walks back from the end of the name to the first character that is not a digit. "Hull_LOD0"
    // leaves "0" and passes, "Tower12" leaves "12" and fails, and "Hull" leaves an empty range,
    // which passes. The digits are never turned into a number, so a long run cannot overflow.
    const auto digits = std::find_if(name.rbegin(), name.rend(),
                                     [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    // Trailing digits are below 1 only when all of them are zeros.
    return std::all_of(name.rbegin(), digits, [](char c) { return c == '0'; });
}

bool ShieldEffect::CheckParts(const engine::MeshFilter& meshFilter) const {
    std::string lower = meshFilter.gameObject()->name();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::span<const std::string_view> excluded = ExcludedParts();
    // A word matches anywhere in the name, so "main_PROPELLER" is caught by "propeller".
    return std::none_of(excluded.begin(), excluded.end(),
                        [&lower](std::string_view word) { return lower.find(word) != std::string::npos; });
}

void ShieldEffect::SetEndEffectDelay(float duration) {
    if (endEffects.empty() || !endEffects.front())
        return;
    // The first copy's duration stands for all, since they come from one template. A 5 s shield
    // with a 2 s end effect waits 3 s; a 1 s shield would give -1 and is raised to 0.
    const float delay = std::max(0.0F, duration - endEffects.front()->duration());
    Invoke(
        END_EFFECT_CALL, [this] { PlayEndEffect(); }, delay);
}

void ShieldEffect::PlayEndEffect() {
    if (!isActive)
        return;
    SwitchAll(startEffects, false);
    SwitchAll(endEffects, true);
}

void ShieldEffect::Fields(engine::FieldVisitor& f) {
    f("startEffectPrefab", startEffectPrefab);
    f("endEffectPrefab", endEffectPrefab);
}

void ShieldEffectCDL::Play() {
    // The lists must be filled before SetActive, which switches only the copies already in them.
    // Later plays reuse the same copies.
    SetEffects(startEffects, startEffectPrefab.get());
    SetEffects(endEffects, endEffectPrefab.get());
    SetActive(true);
}

std::span<const std::string_view> ShieldEffectCDL::ExcludedParts() const {
    return CDL_EXCLUDED_PARTS;
}

void ShieldEffectSL::InitEffects() {
    SetEffects(startEffects, startEffectPrefab.get());
    SetEffects(endEffects, endEffectPrefab.get());
}

void ShieldEffectSL::Play() {
    // Without an earlier InitEffects the lists are empty, and only the active flag changes.
    SetActive(true);
}

std::span<const std::string_view> ShieldEffectSL::ExcludedParts() const {
    return SL_EXCLUDED_PARTS;
}
