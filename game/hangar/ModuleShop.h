#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "game/core/bus/fwd.h"
#include "game/data/ModuleType.h"
#include "game/data/ProfileInfo.h"
#include "game/data/fwd.h"
#include "game/hangar/ModuleShopItemCell.h"
#include "game/hangar/ShopBase.h"
#include "game/net/fwd.h"

// The Armory page: the installed vehicle's five modules as fixed cells, the purchase of the next level of
// the selected one and the deliveries that follow. A delivery ends on the server's clock through an alarm
// of the one-second timer, or at once when the player hastens it for gold.
class ModuleShop : public ShopBase<ModuleShop, ModuleShopItemCell> {
public:
    static constexpr char PAGE_NAME[] = "Armory";

    // Placed in the scene in display order; the shop's item ids are their module types.
    std::vector<engine::Ref<ModuleShopItemCell>> moduleButtons;

    std::string GuiPageName() const override { return PAGE_NAME; }
    // None without a selection.
    ModuleType ModuleInViewType() const;
    ModuleData* ModuleInViewData() const;
    ModuleType AwaitedModule() const;

    void FillPanel() override;
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override;
    virtual void BuySelectedModule();
    void DeliverModule();
    void OnModuleReceived(int32_t vehicleId, ModuleType type);
    // Completes the installed vehicle's delivery on the client; nothing when none is awaited.
    void ChangeModuleManually();
    void SelectModule(ModuleType type) { SelectItem(static_cast<int32_t>(type)); }
    // Selects the awaited module while a delivery for the installed vehicle runs.
    void FocusOnAwaitedModule();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The text that stops a purchase while a delivery runs.
    virtual const char* WaitMessageKey() const { return "WaitForModule"; }

private:
    void OnVehicleInstalled(EventInfo_I&) { FillPanel(); }
    void SetDeliveryAlarm();
    void RemoveDeliveryAlarm();
    void OnModuleBought(Http::Response& response);
    void OnBuyingFailed(Http::Response& response);
    void OnModuleDelivered(Http::Response& response);
    void OnDeliveryFailed(Http::Response& response);
    // The failure of a shop request as the player reads it, with the server's error code.
    void ShowRequestError(const Http::Response& response);

    // What a hastened delivery completes once the server agrees.
    int32_t deliveredVehicleId = 0;
    ModuleType deliveredModule = ModuleType::None;
    ProfileInfo::Price deliveryPrice = ProfileInfo::Price::Gold(0);
    // What a purchase under way buys and pays.
    ModuleType boughtModule = ModuleType::None;
    ProfileInfo::Price boughtPrice = ProfileInfo::Price::Silver(0);
};

// The animal title's armory: it fills itself as it starts, and a level still on its way is what holds a
// purchase back.
class ModuleShopBQ : public ModuleShop {
public:
    void Start() override { FillPanel(); }

protected:
    const char* WaitMessageKey() const override { return "WaitForLevel"; }
};
