#pragma once

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "game/ui/HangarPage.h"

class MainMenuButtons;

// The main menu's way into the crew shop: while the page is enabled, the menu's crew button opens the shop.
class CrewPage : public HangarPage {
public:
    engine::Ref<MainMenuButtons> mainMenuButtons;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnCrewShopClicked(engine::GameObject*);
};
