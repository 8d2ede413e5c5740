#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/AnalyticsEnums.h"
#include "game/data/BodykitData.h"
#include "game/data/ShopItemType.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/ActionBoxType.h"
#include "game/hangar/BodykitShopItemCell.h"
#include "game/hangar/ShopBase.h"

class PurchasedPattern;
namespace Http {
class Response;
}

namespace bodykit_detail {
using ButtonAction = ActionBoxModule::ButtonAction;
using Answer = std::function<void(Http::Response&)>;

// The listed kits of the catalogue in display order: hidden ones left out.
std::vector<EntityData*> ListedKits(ShopItemType type);
// First match of coming soon, locked by level, installed, rented, on sale, else for rent.
ActionBoxType ActionBoxTypeFor(const BodykitData& kit, int32_t installedId, bool owned);
void SetupActionBox(ActionBoxType type, BodykitData* kit);
// Null without an installed vehicle the player owns.
VehicleUpgrades* CurrentUpgrades();
// Sets the hangar's busy flag and posts the kit for the installed vehicle; the answer reaches exactly one of
// the callbacks, and none once the hangar is gone (the flag is cleared all the same).
void Post(const std::string& path, const std::string& field, int32_t kitId, Answer success, Answer failure);
// Whether an answer still has a hangar to land in.
bool HangarAlive();
bool IsWaitingForSaving();
void Run(const ButtonAction& action);
void ShowFailure(const Http::Response& response);
// The bank's tab of the price's currency, with history and voice.
void GoToBank(const ProfileInfo::Price& price);
void NavigateToVipShop();
void HideSaleSticker(BodykitShopItemCell* cell);
UIHangarSoundEnum SelectionSound(ShopItemType type);
// The rental's purchase record at the price charged for the installed vehicle.
void ReportRent(AnalyticsEnums::Category category, const BodykitData& kit);
// One record labelled first with `vehicleId`, then with the player's level.
void ReportRentNotEnoughMoney(AnalyticsEnums::Category category, AnalyticsEnums::Subject kitSubject,
                              int32_t kitId, int32_t vehicleId);
// A rented or installed kit: InstallPattern or InstallDecal, else the hangar's module-install clip.
void PlayInstallSound(ShopItemType type);
}  // namespace bodykit_detail

// The rental shop of one kind of kit for the installed vehicle: the strip lists the catalogue's kits, the
// action box offers the selected one for rent, shows its running rental or installs a rented one. Every
// change of a rental comes from the server's profile changes; the shop itself changes nothing it owns.
template <class TShop, class TCell>
class BodyKitShop : public ShopBase<TShop, TCell> {
public:
    using ButtonAction = ActionBoxModule::ButtonAction;
    using Base = ShopBase<TShop, TCell>;

    virtual int32_t InstalledBodykitId() const = 0;
    virtual std::string RentPath() const = 0;
    virtual std::string InstallPath() const = 0;
    virtual std::string BodykitFieldName() const = 0;
    virtual ShopItemType KitType() const = 0;
    virtual bool IsOwned(int32_t id) const = 0;
    // Null when the installed vehicle does not rent the kit.
    virtual PurchasedPattern* GetOwned(int32_t id) const = 0;
    virtual void SendSelectedEvent(int32_t id) = 0;
    virtual void SendBoughtEvent(int32_t id) = 0;

    BodykitData* SelectedKit() const { return dynamic_cast<BodykitData*>(this->SelectedItemData()); }
    // The box the shop offers for the kit.
    ActionBoxType ActionBoxTypeFor(const BodykitData& kit) const {
        return bodykit_detail::ActionBoxTypeFor(kit, InstalledBodykitId(), IsOwned(kit.Id()));
    }

    void FillPanel() override {
        const std::vector<EntityData*> kits = bodykit_detail::ListedKits(KitType());
        this->FillWith(kits, kits.empty() ? 0 : kits.front()->Id());
    }
    void SetupActionBox() override {
        if (BodykitData* kit = SelectedKit())
            bodykit_detail::SetupActionBox(ActionBoxTypeFor(*kit), kit);
    }
    void OnOpen() override {
        this->justOpened = true;
        const BodykitData* selected = SelectedKit();
        this->SelectItem(this->lastClickedItemIdBeforeHidingWindow >= 1
                             ? this->lastClickedItemIdBeforeHidingWindow
                         : selected ? selected->Id()
                                    : 0);
    }
    void OnItemSelected(engine::ui::ToggleButtonGroup* group) override {
        Base::OnItemSelected(group);
        if (this->IsInShop() && !this->justOpened)
            this->PlaySelectionSound(bodykit_detail::SelectionSound(KitType()));
        this->justOpened = false;
        if (const BodykitData* kit = SelectedKit())
            SendSelectedEvent(kit->Id());
    }

    // [ActionBoxType, lock, unlock]; acts only while the shop's page is open and no request is under way.
    virtual void OnActionBoxButtonClicked(EventInfo_U& info) {
        if (!this->IsInShop() || bodykit_detail::IsWaitingForSaving())
            return;
        const std::optional<ActionBoxModule::Click> click = ActionBoxModule::ReadClick(info);
        BodykitData* kit = SelectedKit();
        if (!click || !kit)
            return;
        switch (click->type) {
            case ActionBoxType::Rent:
            case ActionBoxType::RentSale: {
                if (!kit->VipCondition()) {
                    bodykit_detail::NavigateToVipShop();
                    return;
                }
                const std::optional<ProfileInfo::Price> price = kit->DiscountedPrice();
                // A kit without a price for the vehicle's group is not for rent on it.
                if (!price)
                    return;
                if (price->PlayerHasThisMoney()) {
                    RentBodykit(kit, click->lockAction, click->unlockAction);
                } else {
                    bodykit_detail::GoToBank(*price);
                    OnRentNotEnoughMoney(kit, *price);
                }
                break;
            }
            case ActionBoxType::Rented:
                if (kit->Id() != InstalledBodykitId() && IsOwned(kit->Id()))
                    InstallBodykit(kit, click->lockAction, click->unlockAction);
                break;
            default:
                break;
        }
    }
    virtual void OnRentNotEnoughMoney(BodykitData*, const ProfileInfo::Price&) {}
    virtual void OnRentSuccess(BodykitData* kit) {
        if (kit->HasActiveDiscount())
            bodykit_detail::HideSaleSticker(this->SelectedShopItemScript());
        bodykit_detail::PlayInstallSound(KitType());
        SendBoughtEvent(kit->Id());
    }
    virtual void OnRentFailed(Http::Response& response, BodykitData*) {
        bodykit_detail::ShowFailure(response);
    }
    virtual void OnInstallSuccess(BodykitData*) { bodykit_detail::PlayInstallSound(KitType()); }
    virtual void OnInstallFailed(Http::Response& response, BodykitData*) {
        bodykit_detail::ShowFailure(response);
    }

    void RentBodykit(BodykitData* kit, ButtonAction lock, ButtonAction unlock) {
        Request(RentPath(), kit, std::move(lock), std::move(unlock), &BodyKitShop::OnRentSuccess,
                &BodyKitShop::OnRentFailed);
    }
    void InstallBodykit(BodykitData* kit, ButtonAction lock, ButtonAction unlock) {
        Request(InstallPath(), kit, std::move(lock), std::move(unlock), &BodyKitShop::OnInstallSuccess,
                &BodyKitShop::OnInstallFailed);
    }

    void Awake() override {
        Base::Awake();
        Dispatcher::Subscribe<EventId::ActionBoxButtonClicked, &BodyKitShop::OnActionBoxButtonClicked>(
            this, ACTION_BOX_PRIORITY);
    }
    void OnDestroy() override {
        Dispatcher::Unsubscribe<EventId::ActionBoxButtonClicked, &BodyKitShop::OnActionBoxButtonClicked>(
            this);
        Base::OnDestroy();
    }

private:
    static constexpr int ACTION_BOX_PRIORITY = 3;

    // The catalogue outlives the hangar, so the kit is still there when the answer comes.
    void Request(const std::string& path, BodykitData* kit, ButtonAction lock, ButtonAction unlock,
                 void (BodyKitShop::*success)(BodykitData*),
                 void (BodyKitShop::*failure)(Http::Response&, BodykitData*)) {
        bodykit_detail::Run(lock);
        const engine::Ref<TShop> self(static_cast<TShop*>(this));
        bodykit_detail::Post(
            path, BodykitFieldName(), kit->Id(),
            [self, kit, unlock, success](Http::Response&) {
                bodykit_detail::Run(unlock);
                if (TShop* shop = self.get()) {
                    shop->SetupActionBox();
                    (shop->*success)(kit);
                }
            },
            [self, kit, unlock, failure](Http::Response& response) {
                bodykit_detail::Run(unlock);
                if (TShop* shop = self.get())
                    (shop->*failure)(response, kit);
            });
    }
};

// The camouflage shop, page "PatternShop".
class PatternShop : public BodyKitShop<PatternShop, PatternShopItemCell> {
public:
    static constexpr const char* PAGE_NAME = "PatternShop";

    std::string GuiPageName() const override { return PAGE_NAME; }
    ShopItemType KitType() const override { return ShopItemType::Pattern; }
    HangarClip SelectSound() const override;
    int32_t InstalledBodykitId() const override;
    bool IsOwned(int32_t id) const override;
    PurchasedPattern* GetOwned(int32_t id) const override;
    std::string RentPath() const override { return "/shop/buyCamouflage"; }
    std::string InstallPath() const override { return "/shop/installCamouflage"; }
    std::string BodykitFieldName() const override { return "camouflageId"; }
    void SendFilledEvent() override;
    void SendSelectedEvent(int32_t id) override;
    void SendBoughtEvent(int32_t id) override;
    void OnRentSuccess(BodykitData* kit) override;
    void OnRentNotEnoughMoney(BodykitData* kit, const ProfileInfo::Price& price) override;
};

// The decal shop, page "DecalShop".
class DecalShop : public BodyKitShop<DecalShop, DecalShopItemCell> {
public:
    static constexpr const char* PAGE_NAME = "DecalShop";

    std::string GuiPageName() const override { return PAGE_NAME; }
    ShopItemType KitType() const override { return ShopItemType::Decal; }
    HangarClip SelectSound() const override;
    int32_t InstalledBodykitId() const override;
    bool IsOwned(int32_t id) const override;
    PurchasedPattern* GetOwned(int32_t id) const override;
    std::string RentPath() const override { return "/shop/buyDecal"; }
    std::string InstallPath() const override { return "/shop/installDecal"; }
    std::string BodykitFieldName() const override { return "decalId"; }
    void SendFilledEvent() override;
    void SendSelectedEvent(int32_t id) override;
    void SendBoughtEvent(int32_t id) override;
    void OnRentSuccess(BodykitData* kit) override;
    void OnRentNotEnoughMoney(BodykitData* kit, const ProfileInfo::Price& price) override;
};
