/*
 * Sorts the offered consumables into the attacking, helping and defending shop lists and sends the
 * clicks of the page's buttons on to the battle, the menu, the settings or the bank. Init holds
 * everything back until the battle tutorial is done, then runs the base setup and refreshes the
 * tank and crew cells. ClickedButtons picks buttons by name and OnClick branches on names too, so
 * the two have to agree.
 */
#include "game/bank/ConsumablesPageBQ.h"

#include <algorithm>
#include <any>
#include <array>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/bank/Bank.h"
#include "game/bank/HangarInventoryItems.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/core/collections/ParamDict.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(ConsumablesPageBQ, "ConsumablesPageBQ");

namespace {

// A name added here needs its own branch in OnClick as well, or the click arrives and does
// nothing.
constexpr std::array<std::string_view, 4> OWN_BUTTONS = {"btnBack", "btnSettings", "btnGold", "btnSilver"};

}  // namespace

void ConsumablesPageBQ::BuildLists() {
    const std::vector<int32_t> offered = GetConsumablesData();
    // The kind comes in as a pointer to a ConsumableInfo predicate, so the same filter serves the
    // three lists. A list that is not set is skipped.
    const auto build = [&](Factory* factory, bool (ConsumableInfo::*kind)() const) {
        if (!factory)
            return;
        std::vector<std::any> ids;
        // Keeps the order of the offer, drops ids without catalogue info, and boxes each id as
        // int32_t, the exact type a reader has to any_cast to.
        for (int32_t id : offered)
            if (const ConsumableInfo* info = ConsumableInfo::GetInfo(id); info && (info->*kind)())
                ids.emplace_back(id);
        ParamDict common;
        common.Add("inventoryPanel", inventoryPanel.get());
        factory->CreateAll(ids, nullptr, true, common);
    };
    build(consumablesAttacking.get(), &ConsumableInfo::IsAttacking);
    build(consumablesHelping.get(), &ConsumableInfo::IsHelping);
    build(consumablesDefending.get(), &ConsumableInfo::IsDefending);
}

void ConsumablesPageBQ::Init() {
    // Returning before the base Init leaves the lists unbuilt, so Init has to run again once the
    // tutorial is done.
    if (!ProfileInfo::IsBattleTutorialCompleted())
        return;
    ConsumablesPage::Init();
    if (TankInventoryItem* tank = tankInventoryItem.get())
        tank->UpdateElements();
    if (CrewInventoryItem* crew = crewInventoryItem.get())
        crew->UpdateElements();
}

std::vector<engine::ui::Button*> ConsumablesPageBQ::ClickedButtons() const {
    std::vector<engine::ui::Button*> buttons = ConsumablesPage::ClickedButtons();
    for (engine::ui::Button* button : GetComponentsInChildren<engine::ui::Button>(true))
        if (std::find(OWN_BUTTONS.begin(), OWN_BUTTONS.end(), button->gameObject()->name()) !=
            OWN_BUTTONS.end())
            buttons.push_back(button);
    return buttons;
}

void ConsumablesPageBQ::OnClick(engine::GameObject* button) {
    if (!button)
        return;
    const std::string& name = button->name();
    if (name == "btnToBattle") {
        ConsumablesPage::OnClick(button);
    } else if (name == "btnBack" || name == "btnOk") {
        SaveInventoryPanelsContentToProfile();
        GUIPager::SetActivePage("MainMenu", false, -1);
    } else if (name == "btnSettings") {
        SaveInventoryPanelsContentToProfile();
        GUIPager::SetActivePage("Settings", false, -1);
    } else if (name == "btnGold" || name == "btnSilver") {
        Bank::GoToBank(
            name == "btnGold" ? ProfileInfo::PriceCurrency::Gold : ProfileInfo::PriceCurrency::Silver, true,
            false);
    }
}

void ConsumablesPageBQ::OnConsumablesPageClick(engine::GameObject*) {
    // PAGE_NAME is this class's "AmmunitionPage" here, because it hides the base's constant of the
    // same name.
    if (isActiveAndEnabled())
        GUIPager::SetActivePage(PAGE_NAME, true, -1);
}

void ConsumablesPageBQ::Fields(engine::FieldVisitor& f) {
    ConsumablesPage::Fields(f);
    f("consumablesAttacking", consumablesAttacking);
    f("consumablesHelping", consumablesHelping);
    f("consumablesDefending", consumablesDefending);
    f("tankInventoryItem", tankInventoryItem);
    f("crewInventoryItem", crewInventoryItem);
}
