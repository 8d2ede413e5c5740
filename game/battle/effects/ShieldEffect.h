#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

namespace engine {
class MeshFilter;
class ParticleSystem;
}  // namespace engine

// A shield's shimmer: a particle copy over every visible mesh of the vehicle, the start copies while the
// shield is up and the end copies for its last moments. The two kinds differ in the parts they leave out
// and in the copies' scale.
class ShieldEffect : public engine::Script {
public:
    engine::Ref<engine::Template> startEffectPrefab;
    engine::Ref<engine::Template> endEffectPrefab;

    // Start copies on or off, end copies off.
    void SetActive(bool active);
    bool IsActive() const { return isActive; }
    // Copies the template over the meshes once; the copies start off.
    void SetEffects(std::vector<engine::Ref<engine::ParticleSystem>>& list, const engine::Template* effect);
    // A first level of detail, or a mesh without levels.
    static bool CheckLODLevel(const engine::MeshFilter& meshFilter);
    bool CheckParts(const engine::MeshFilter& meshFilter) const;
    // Schedules the end copies so that they have played out when the shield ends.
    void SetEndEffectDelay(float duration);
    // Only while the shield is up.
    void PlayEndEffect();
    virtual void Play() = 0;

    const std::vector<engine::Ref<engine::ParticleSystem>>& StartEffects() const { return startEffects; }
    const std::vector<engine::Ref<engine::ParticleSystem>>& EndEffects() const { return endEffects; }

    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Lower-case words of the object names that get no copy.
    virtual std::span<const std::string_view> ExcludedParts() const = 0;
    virtual bool ScaledLikeRoot() const = 0;

    std::vector<engine::Ref<engine::ParticleSystem>> startEffects;
    std::vector<engine::Ref<engine::ParticleSystem>> endEffects;
    bool isActive = false;
};

// The local player's shield; its copies are made when it plays.
class ShieldEffectCDL final : public ShieldEffect {
public:
    void Play() override;

protected:
    std::span<const std::string_view> ExcludedParts() const override;
    bool ScaledLikeRoot() const override { return false; }
};

// The shield of every player's vehicle; its copies are made ahead with InitEffects.
class ShieldEffectSL final : public ShieldEffect {
public:
    void InitEffects();
    void Play() override;

protected:
    std::span<const std::string_view> ExcludedParts() const override;
    bool ScaledLikeRoot() const override { return true; }
};
