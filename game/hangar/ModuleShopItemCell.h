#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/ModuleType.h"
#include "game/data/fwd.h"
#include "game/hangar/ShopItemCell.h"

// One of the module shop's five fixed cells: the installed vehicle's level of its module and a marker
// for a module that can still be upgraded or is on its way.
class ModuleShopItemCell : public ShopItemCell {
public:
    static constexpr char ARROW_SPRITE[] = "strelka";
    static constexpr char AWAITED_ARROW_SPRITE[] = "strelka red";

    ModuleType moduleType = ModuleType::Cannon;
    engine::Ref<engine::ui::Sprite> sprUpgradeArrow;
    engine::Ref<engine::ui::Label> lblLevel;
    bool changeUpgradeSpriteColorInsteadOfChangingSprite = false;
    engine::Color moduleIndicatorColor = engine::Color::white();
    engine::Color awaitedModuleIndicatorColor = engine::Color::white();

    std::string ButtonNamePrefix() const override { return "btnModule"; }
    // The catalogue entry of the cell's module; null while the catalogue lacks it.
    EntityData* Data() const override;
    ModuleData* GetModuleData() const;
    // 0 when the installed vehicle has no owned state.
    int32_t Level() const;

    void UpdateElements() override;
    void UpdateArrowSprite();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnUpgradesReceived(EventInfo_SimpleEvent&) { UpdateElements(); }
    void OnVehicleInstalled(EventInfo_I&) { UpdateElements(); }
    void OnModuleReceived(EventInfo_U&) { UpdateElements(); }
};
