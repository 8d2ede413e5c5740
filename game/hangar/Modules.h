#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/fwd.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/fwd.h"
#include "game/data/ModuleType.h"

// One visible part of a vehicle model's module: shown once the owned level of its type reaches the part's
// threshold, and outlined when its level has just arrived.
struct Module {
    static constexpr int32_t VISUAL_MODULES_AMOUNT = 5;
    static constexpr float OUTLINE_WIDTH = 0.025F;
    static constexpr char OUTLINE_SHADER[] = "Mobile/Diffuse - ColoredMask AlphaMaskNoAlpha Outline";
    static constexpr engine::Color OUTLINE_COLOR{0.92F, 0.54F, 0.16F, 1.0F};

    ModuleType type = ModuleType::None;
    // The part's step, 1 to VISUAL_MODULES_AMOUNT.
    int32_t id = 0;
    engine::Ref<engine::GameObject> partObject;
    engine::Ref<engine::Material> cachedDefaultMaterial;
    // Made once per part, on the first outline; it lives as long as the part's record.
    std::unique_ptr<engine::Material> cachedOutlineMaterial;

    // From the part's name, words split at '_': the second names the type, the first letter of the fourth
    // the step (A = 1). None, with a warning, for a name of fewer than four words.
    static std::optional<Module> Parse(engine::GameObject* part);
    // The level of its type from which the part shows on the installed vehicle's model.
    int32_t Level() const;
    // Whether the player owns the vehicle with this part's type at the part's level or above.
    bool CheckOwnship(int32_t vehicleId) const;
    void SetActive(bool shown);
    // Off puts back the part's own material.
    void SetOutline(bool enabled);
    engine::Material* GetOutlineMaterial(engine::MeshRenderer& renderer);
    void SetOutlineAlpha(float alpha);

    void Fields(engine::FieldVisitor& f) {
        f("type", type);
        f("id", id);
        f("partObject", partObject);
    }
};

// The module parts of a vehicle model: each shown by the owned level of its type; the part that a newly
// arrived level brings into view pulses while the module shop is open.
class Modules : public engine::Script {
public:
    static constexpr char ModuleShopPage[] = "Armory";

    engine::Ref<engine::Animation> animation;
    // Driven by the animation.
    float outlineAlpha = 0;
    std::vector<Module> modules;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Every part shown exactly when the player owns it on that vehicle; outlines stay as they are.
    void ShowModules(int32_t vehicleId);
    // The part outlined for the last arrived module; null when none.
    Module* ActiveModule();

private:
    void OnVehicleShown(EventInfo_I& info);
    void OnModuleReceived(EventInfo_U& info);
    void OnPageChange(std::string previous, std::string current);

    std::optional<std::size_t> activeModule;
};
