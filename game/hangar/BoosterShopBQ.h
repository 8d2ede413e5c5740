#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/BodykitData.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/BodykitShopItemCell.h"

class SaleSticker;
class StateActiveChangeNotifier;
class VehicleUpgrades;

// A decal seen as a booster of the vehicle the booster shop works on: priced for that vehicle's group and
// timed by that vehicle's rental.
class DecalDataBQ : public DecalData {
public:
    explicit DecalDataBQ(const JsonPrefs& prefs) : DecalData(prefs) {}

    // The source's current price, lifetime, gains, prices and discount.
    void EnhanceData(const DecalData& source);
    void SetSelectedVehID(int32_t id) { selectedVehID = id; }
    int32_t SelectedVehID() const { return selectedVehID; }
    bool IsOwnedByCurrentTargetId(int32_t vehicleId) const;

    std::optional<ProfileInfo::Price> Price() const override { return PriceWithCurrentVehicle(); }
    // The selected vehicle's group's price; 0 gold for a vehicle the catalogue lacks.
    std::optional<ProfileInfo::Price> PriceWithCurrentVehicle() const override;
    float Progress() const override;
    std::string RemainingLifetimeString() const override;
    // 0 without a rental on the selected vehicle.
    virtual float RemainingLifetimeFloat() const;

private:
    const PurchasedPattern* Rental() const;

    int32_t selectedVehID = -1;
};

// One booster of the strip, drawn for the vehicle the shop works on.
class BoosterShopItemCellBQ : public BodykitShopItemCell {
public:
    engine::Ref<StateActiveChangeNotifier> wrapper;
    int32_t selectedVehID = -1;
    std::string lblBoosterKey = "lblBooster";

    bool IsOwnedByCurrentTargetId(int32_t vehicleId, int32_t itemId) const;
    void Init(const std::vector<std::any>& parameters) override;
    void UpdateElements() override;
    virtual void OnVehicleSelected(EventInfo_I& info);

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;
};

class HangarCameraManagerBQ;

// The animal title's booster shop: the decals rented as boosters for the vehicle selected in that title's
// vehicle shop, one at a time behind previous and next buttons, on a panel of its own rather than a page.
class BoosterShopBQ : public BodyKitShop<BoosterShopBQ, BoosterShopItemCellBQ> {
public:
    static constexpr const char* PAGE_NAME = "BoosterShop";

    engine::Ref<ActionBoxModuleBQ> actionBoxModuleBQ;
    engine::Ref<HangarCameraManagerBQ> hangarCameraManagerBQ;
    engine::Ref<SaleSticker> saleSticker;
    engine::Ref<engine::ui::Button> btnPrev;
    engine::Ref<engine::ui::Button> btnNext;
    engine::Ref<StateActiveChangeNotifier> wrapper;

    // Whether the live booster shop's panel shows.
    static bool IsShown();
    // The live shop's boosters in strip order; none without a shop.
    static std::vector<const BodykitData*> ListedBoosters();
    static std::optional<int32_t> SelectedBoosterId();

    int32_t SelectedIndex() const { return selectedIndex; }
    int32_t SelectedVehID() const { return selectedVehID; }
    bool IsNeedOnTimerTick() const { return isNeedOnTimerTick; }
    // The booster the action box was last set up with; null before that.
    const DecalDataBQ* ShownBooster() const { return shown.get(); }

    bool IsInShop() const override;
    std::string GuiPageName() const override { return PAGE_NAME; }
    ShopItemType KitType() const override { return ShopItemType::Decal; }
    // -1 when the player does not own the selected vehicle.
    int32_t InstalledBodykitId() const override;
    bool IsOwned(int32_t id) const override;
    PurchasedPattern* GetOwned(int32_t id) const override;
    std::string RentPath() const override { return "/shop/buyDecal"; }
    std::string InstallPath() const override { return "/shop/installDecal"; }
    std::string BodykitFieldName() const override { return "decalId"; }
    void SendFilledEvent() override;
    void SendSelectedEvent(int32_t id) override;
    void SendBoughtEvent(int32_t id) override;

    void FillPanel() override;
    void SetupActionBox() override;
    void OnPageChanged(EventInfo_U&) override {}
    void OnOpen() override;
    void OnClose() override;
    void OnActionBoxButtonClicked(EventInfo_U& info) override;
    void OnRentSuccess(BodykitData* kit) override;
    // Clamped to the strip.
    void SetupCurrentItem();
    void Next();
    void Previous();
    // A booster on sale that the selected vehicle does not rent.
    bool FindActiveDiscount() const;

    virtual void OnVehicleSelected(EventInfo_I& info);
    virtual void OnTimerTick(EventInfo_SimpleEvent&);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    VehicleUpgrades* SelectedUpgrades() const;
    std::unique_ptr<DecalDataBQ> ConvertSelection() const;
    void UpdateSaleSticker();
    void OnGeometryLoaded(EventInfo_I&);
    void OnShownChanged(bool shown);
    void OnNextClicked(engine::GameObject*) { Next(); }
    void OnPrevClicked(engine::GameObject*) { Previous(); }
    void Request(const std::string& path, int32_t boosterId, ButtonAction lock, ButtonAction unlock,
                 bool rent);

    int32_t selectedIndex = -1;
    int32_t selectedVehID = -1;
    bool isNeedOnTimerTick = false;
    // Kept while the action box may still point at it.
    std::unique_ptr<DecalDataBQ> shown;
};
