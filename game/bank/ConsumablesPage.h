#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/MapId.h"
#include "game/hangar/HangarController.h"
#include "game/ui/HangarPage.h"

class Factory;
class InventoryBase;
class MainMenuButtons;
class SaleSticker;

// The hangar page that sells consumables, super weapons and consumable kits on three tabs, and arranges the
// battle loadout in its two slot panels. Opened after a map card it is the last stop before the battle and
// shows To battle instead of OK. It owns the purchase of one consumable package ("/shop/buyConsumable";
// the server decides the price and the balance) and the save of the loadout to the profile and the battle.
class ConsumablesPage : public HangarPage {
public:
    enum class Tab : int32_t { Consumables = 0, Kits = 1, SuperWeapons = 2 };

    static constexpr char PAGE_NAME[] = "ConsumablesPage";
    static constexpr char PAGE_PARAM_MAPID[] = "mapId";
    static constexpr char PAGE_PARAM_EXTRABINDINGS[] = "extraBindings";
    static constexpr char PREV_PAGE_NAME[] = "MainMenu";

    engine::Ref<MainMenuButtons> mainMenuButtons;
    engine::Ref<engine::ui::ToggleButtonGroup> tabs;
    std::vector<engine::Ref<engine::GameObject>> pages;
    engine::Ref<Factory> consumablesFactory;
    engine::Ref<Factory> kitsFactory;
    engine::Ref<Factory> superWeaponsFactory;
    engine::Ref<SaleSticker> consumableKitsTabSaleSticker;
    engine::Ref<InventoryBase> inventoryPanel;
    engine::Ref<InventoryBase> superWeaponsInventoryPanel;
    engine::Ref<engine::GameObject> btnToBattle;
    engine::Ref<engine::GameObject> btnOk;
    MapId mapId = static_cast<MapId>(0);
    HangarController::ExtraBindings extraBindings;
    bool isWaitingServerAnswer = false;

    static ConsumablesPage* Instance() { return instance; }
    engine::ui::ToggleButtonGroup* Tabs() const;
    bool IsTabSelected(Tab tab) const;
    void SetTab(Tab tab);
    // Buys one package of the consumable or super weapon; ignored while a purchase waits for its answer,
    // and short of money the bank opens on the price's currency instead.
    void BuyConsumable(int32_t id, std::function<void()> beforeRequest, std::function<void()> afterResult);

    static std::vector<int32_t> GetConsumablesData();
    static std::vector<int32_t> GetSuperWeaponsData();
    static std::vector<int32_t> GetSuperWeaponsDataForTutor();
    static std::vector<int32_t> GetConsumableKitsData();

    void SaveInventoryPanelsContentToProfile();
    // By the button's name: "btnToBattle" or "btnOk".
    virtual void OnClick(engine::GameObject* button);
    void OnTabChanged(engine::ui::ToggleButtonGroup* group);
    virtual void OnConsumablesPageClick(engine::GameObject*);
    void SortInventoryList() {}
    void UpdateElements();

    void Create() override;
    void Destroy() override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The shop lists of the consumables and the super weapons, once the catalogue exists.
    virtual void BuildLists();
    // The buttons whose clicks reach OnClick while the page shows.
    virtual std::vector<engine::ui::Button*> ClickedButtons() const;

private:
    void OnDiscountStateChanged(EventInfo_U& info);
    void BindButtons(bool bind);
    void OnBuyAnswer(bool success, int32_t id, const std::function<void()>& afterResult);

    static constexpr core::InstanceSlot<ConsumablesPage> instance{};
};
