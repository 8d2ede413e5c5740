#pragma once

#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"
#include "game/core/bus/EventInfo.h"
#include "game/effects/QualityManager.h"

// Chooses its renderer's material by graphics level, when the quality manager asks it to.
class MaterialSwitcher : public engine::Script {
public:
    // A material and the lowest graphics level at which it applies.
    struct Setting {
        GraphicsLevel minGraphicsLevel = GraphicsLevel::lowQuality;
        engine::Ref<engine::Material> material;
        void Fields(engine::FieldVisitor& f);
    };

    // The settings by descending minimum, ties in their given order.
    static std::vector<Setting> Sorted(std::vector<Setting> settings);
    // The first sorted setting whose minimum is at most `level` becomes the renderer's material; without
    // one the renderer keeps what it has.
    static void Apply(const std::vector<Setting>& sorted, engine::MeshRenderer* renderer,
                      GraphicsLevel level);

    void Switch(GraphicsLevel level);

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<Setting> settings;
    engine::Ref<engine::Material> windowsPhoneMaterialMin;
    engine::Ref<engine::Material> windowsPhoneMaterialMax;
    engine::Ref<engine::MeshRenderer> meshRenderer;
};

// Follows the stored graphics setting by itself: on enabling and on every change of the quality level.
class MaterialSwitcherAuto : public engine::Script {
public:
    static constexpr int EVENT_PRIORITY = 3;

    void Switch();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<MaterialSwitcher::Setting> settings;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::optional<GraphicsLevel> currentGraphicsLevel;

private:
    void OnQualityLevelChanged(EventInfo_I&) { Switch(); }
};

// As the auto kind, with a list per platform; it changes before the other listeners of a level change.
class MaterialSwitcherPlatform : public engine::Script {
public:
    enum class Platform : int32_t { Default = 0, Android = 1, IOS = 2, WebGL = 3, UWP = 4 };
    static constexpr int EVENT_PRIORITY = 1;

    void Switch();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    std::vector<MaterialSwitcher::Setting> defaultSettings;
    std::vector<MaterialSwitcher::Setting> androidSettings;
    std::vector<MaterialSwitcher::Setting> iosSettings;
    std::vector<MaterialSwitcher::Setting> webglSettings;
    std::vector<MaterialSwitcher::Setting> uwpSettings;
    std::vector<MaterialSwitcher::Setting> currentSettings;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::optional<GraphicsLevel> currentGraphicsLevel;

private:
    const std::vector<MaterialSwitcher::Setting>& PlatformSettings() const;
    void OnQualityLevelChanged(EventInfo_I&) { Switch(); }
};
