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

    engine::Transform* VehicleShopBtn() const;
    engine::Transform* ModuleShopBtn() const;
    engine::Transform* PatternShopBtn() const;
    engine::Transform* DecalShopBtn() const;
    engine::Transform* GoToBattleBtn() const;
    engine::Transform* BackBtn() const;
    engine::ui::Button* CrewShopBtn() const;
    engine::ui::Button* VehShopBtn() const;
    engine::ui::Button* ConsumablePageBtn() const;

    void Fields(engine::FieldVisitor& f) override;
};
