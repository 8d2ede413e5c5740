#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "game/bank/ConsumablesPage.h"

class CrewInventoryItem;
class TankInventoryItem;

// The animal title's consumables page, "AmmunitionPage": its consumables stand in three lists (attacking,
// helping, defending) beside the installed vehicle's and crew's cells, and its own buttons lead back, to the
// settings and to the bank.
class ConsumablesPageBQ : public ConsumablesPage {
public:
    static constexpr char PAGE_NAME[] = "AmmunitionPage";

    engine::Ref<Factory> consumablesAttacking;
    engine::Ref<Factory> consumablesHelping;
    engine::Ref<Factory> consumablesDefending;
    engine::Ref<TankInventoryItem> tankInventoryItem;
    engine::Ref<CrewInventoryItem> crewInventoryItem;

    // "btnToBattle" as every page; "btnBack" and "btnOk" save and go to the main menu, "btnSettings" saves
    // and opens the settings, "btnGold" and "btnSilver" open the bank on that currency.
    void OnClick(engine::GameObject* button) override;
    // Opens this page while it is enabled.
    void OnConsumablesPageClick(engine::GameObject*) override;

    void Init() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    void BuildLists() override;
    // The page's own buttons among its children, by name, besides the base's.
    std::vector<engine::ui::Button*> ClickedButtons() const override;
};
