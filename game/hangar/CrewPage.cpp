/*
 * Subscribes a click handler to the main menu's crew button on enable and removes the same
 * delegate on disable, so that enabling the page again does not stack handlers.
 */
#include "game/hangar/CrewPage.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/hangar/CrewShop.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(CrewPage, "CrewPage");

void CrewPage::OnEnable() {
    if (engine::ui::Button* button = mainMenuButtons ? mainMenuButtons->CrewShopBtn() : nullptr)
        button->clicked() += engine::MakeDelegate(this, &CrewPage::OnCrewShopClicked);
}

void CrewPage::OnDisable() {
    if (engine::ui::Button* button = mainMenuButtons ? mainMenuButtons->CrewShopBtn() : nullptr)
        button->clicked() -= engine::MakeDelegate(this, &CrewPage::OnCrewShopClicked);
}

void CrewPage::OnCrewShopClicked(engine::GameObject*) {
    // A click while the shop is already the active page does nothing, so it is not activated a
    // second time.
    if (GUIPager::ActivePageName() != CrewShop::PAGE_NAME)
        GUIPager::SetActivePage(CrewShop::PAGE_NAME, true, -1);
}

void CrewPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("mainMenuButtons", mainMenuButtons);
}
