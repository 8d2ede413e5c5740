/*
 * Holds references to the main menu's buttons and hands them out through read-only getters, with
 * no behaviour of its own.
 */
#include "game/hangar/MainMenuButtons.h"

#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(MainMenuButtons, "MainMenuButtons");

// The names are the fields' keys for the visitor; a button missing here would not be visited and
// its getter would have nothing to return unless code set the member.
void MainMenuButtons::Fields(engine::FieldVisitor& f) {
    f("vehicleShopBtn", vehicleShopBtn);
    f("moduleShopBtn", moduleShopBtn);
    f("patternShopBtn", patternShopBtn);
    f("decalShopBtn", decalShopBtn);
    f("goToBattleBtn", goToBattleBtn);
    f("backBtn", backBtn);
    f("crewShopBtn", crewShopBtn);
    f("vehShopBtn", vehShopBtn);
    f("consumablePageBtn", consumablePageBtn);
}

// Like the other getters, it returns the reference's plain pointer, which is null while no button
// is assigned, so callers have to test it.
engine::Transform* MainMenuButtons::VehicleShopBtn() const {
    return vehicleShopBtn.get();
}

engine::Transform* MainMenuButtons::ModuleShopBtn() const {
    return moduleShopBtn.get();
}

engine::Transform* MainMenuButtons::PatternShopBtn() const {
    return patternShopBtn.get();
}

engine::Transform* MainMenuButtons::DecalShopBtn() const {
    return decalShopBtn.get();
}

engine::Transform* MainMenuButtons::GoToBattleBtn() const {
    return goToBattleBtn.get();
}

engine::Transform* MainMenuButtons::BackBtn() const {
    return backBtn.get();
}

engine::ui::Button* MainMenuButtons::CrewShopBtn() const {
    return crewShopBtn.get();
}

engine::ui::Button* MainMenuButtons::VehShopBtn() const {
    return vehShopBtn.get();
}

engine::ui::Button* MainMenuButtons::ConsumablePageBtn() const {
    return consumablePageBtn.get();
}
