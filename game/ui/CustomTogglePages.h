#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"

namespace HV::BeastQuarrels {

// Shop toggles that follow the active hangar page while enabled.
class CustomTogglePages : public engine::Script {
public:
    static constexpr const char* CrewShopPage = "CrewShopPage";
    static constexpr const char* VehicleShopWindow = "VehicleShopWindow";
    static constexpr const char* ConsumablesPage = "AmmunitionPage";

    engine::Ref<engine::ui::ToggleButton> toggleCrewShopBtn;
    engine::Ref<engine::ui::ToggleButton> toggleVehShopBtn;
    engine::Ref<engine::ui::ToggleButton> toggleAmmoShopBtn;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnPageChanged(EventInfo_U&);
};

}  // namespace HV::BeastQuarrels
