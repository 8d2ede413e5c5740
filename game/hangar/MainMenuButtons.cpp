#include "game/hangar/MainMenuButtons.h"

#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"

ENGINE_REGISTER_COMPONENT(MainMenuButtons, "MainMenuButtons");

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
