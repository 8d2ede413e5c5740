#pragma once

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"

// The main menu's buttons, set in the scene, for the tutorials, the crew shop and the consumables page to
// find and point at.
class MainMenuButtons : public engine::Script {
public:
    engine::Ref<engine::Transform> vehicleShopBtn;
    engine::Ref<engine::Transform> moduleShopBtn;
    engine::Ref<engine::Transform> patternShopBtn;
    engine::Ref<engine::Transform> decalShopBtn;
    engine::Ref<engine::Transform> goToBattleBtn;
    engine::Ref<engine::Transform> backBtn;
    engine::Ref<engine::ui::Button> crewShopBtn;
    engine::Ref<engine::ui::Button> vehShopBtn;
    engine::Ref<engine::ui::Button> consumablePageBtn;

    engine::Transform* VehicleShopBtn() const { return vehicleShopBtn.get(); }
    engine::Transform* ModuleShopBtn() const { return moduleShopBtn.get(); }
    engine::Transform* PatternShopBtn() const { return patternShopBtn.get(); }
    engine::Transform* DecalShopBtn() const { return decalShopBtn.get(); }
    engine::Transform* GoToBattleBtn() const { return goToBattleBtn.get(); }
    engine::Transform* BackBtn() const { return backBtn.get(); }
    engine::ui::Button* CrewShopBtn() const { return crewShopBtn.get(); }
    engine::ui::Button* VehShopBtn() const { return vehShopBtn.get(); }
    engine::ui::Button* ConsumablePageBtn() const { return consumablePageBtn.get(); }

    void Fields(engine::FieldVisitor& f) override;
};
