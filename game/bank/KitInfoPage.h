#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/BankKit.h"
#include "game/ui/HangarPage.h"
#include "game/ui/fwd.h"

class SpriteFromAssetBundle;
class WaitingIndicatorBase;
struct StorePurchaseResult;

// The base of every kit's details page: the kit comes as window data under "Kit"; the buy button buys the
// kit's product through the device's store, and the game server credits what the kit gives.
class KitInfoPage : public HangarPage {
public:
    static constexpr char PARAM_KIT[] = "Kit";

    engine::Ref<WaitingIndicatorBase> waitingIndicator;
    engine::Ref<engine::ui::Button> btnBuy;
    std::optional<BankKits::Kit> kit;

    WaitingIndicatorBase* WaitingIndicator() const;
    // The product of the kit's pack.
    std::string HalvoProductID() const { return kit ? kit->ID : std::string(); }
    bool IsBuying() const { return isBuying; }

    // Without "Kit" the page keeps its kit; a value that is no kit leaves it none.
    std::shared_ptr<engine::AsyncOperation> OnWindowDataChanged(const ParamDict& windowData) override;
    void Show() override;
    virtual void UpdateElements() {}
    void OnBuyClick(engine::GameObject*);

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnBought(const StorePurchaseResult& result);

    bool isBuying = false;
};

// The page of a vehicle kit: its price, the vehicle, and the pattern and decal rows with their gains and
// rental times.
class VehicleKitInfoPage : public KitInfoPage {
public:
    std::vector<engine::Ref<engine::ui::Label>> vehicleKitPriceLabels;
    engine::Ref<engine::ui::Label> lblVehicleKitHeader;
    engine::Ref<engine::ui::Label> vehicleKitDetails_Vehicle;
    engine::Ref<engine::ui::Sprite> vehicleKitDetails_PatternImage;
    engine::Ref<engine::ui::Label> vehicleKitDetails_PatternStats;
    engine::Ref<engine::ui::Label> vehicleKitDetails_PatternTime;
    engine::Ref<engine::ui::Sprite> vehicleKitDetails_DecalImage;
    engine::Ref<engine::ui::Label> vehicleKitDetails_DecalStats;
    engine::Ref<engine::ui::Label> vehicleKitDetails_DecalTime;
    engine::Ref<SpriteFromAssetBundle> spriteFromAssetBundle;

    // Null for a kit that is no vehicle kit.
    const BankKits::Kit* VehicleKit() const { return kit && kit->IsVehicleKit() ? &*kit : nullptr; }
    const std::string& CurrentTextureName() const { return currentTextureName; }

    std::shared_ptr<engine::AsyncOperation> OnWindowDataChanged(const ParamDict& windowData) override;
    void Create() override;
    void Destroy() override;
    void Show() override;
    void UpdateElements() override;

    void Fields(engine::FieldVisitor& f) override;

protected:
    // Requests the vehicle's picture unless it was the last one requested.
    void LoadVehicleTexture();

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnBankInitialized(EventInfo_SimpleEvent&);

    std::string currentTextureName;
};

// The page of the vehicles after the player's: titled by the kit's entity key.
class ProVehicleKitInfoPage : public VehicleKitInfoPage {
public:
    engine::Ref<LabelLocalizationAgent> lblVehicleKitTitle;

    std::shared_ptr<engine::AsyncOperation> OnWindowDataChanged(const ParamDict& windowData) override;

    void Fields(engine::FieldVisitor& f) override;
};

// The animal title's page of a vehicle kit: its price, the vehicle, the booster (that title's decal) and the
// decorations it brings.
class VehicleKitInfoPageBQ : public KitInfoPage {
public:
    engine::Ref<engine::ui::Label> lblTime;
    std::vector<engine::Ref<engine::ui::Label>> vehicleKitPriceLabels;
    engine::Ref<engine::ui::Sprite> sprVehicleKit;
    engine::Ref<engine::ui::Label> lblVehicleKitHeader;
    engine::Ref<engine::ui::Label> lblVehicleKitDetails;
    engine::Ref<engine::ui::Sprite> sprBooster;
    engine::Ref<engine::ui::Label> lblBoosterDetails;
    engine::Ref<engine::ui::Label> lblBoosterTime;
    std::vector<engine::Ref<engine::ui::Sprite>> decorationsImages;

    // Null for a kit that is no vehicle kit.
    const BankKits::Kit* VehicleKit() const { return kit && kit->IsVehicleKit() ? &*kit : nullptr; }

    void Create() override;
    void Destroy() override;
    void UpdateElements() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnBankInitialized(EventInfo_SimpleEvent&);
};

// The animal title's page of a crew kit: its price, the crew and the crew's decorations it brings.
class CrewKitInfoPageBQ : public KitInfoPage {
public:
    engine::Ref<engine::ui::Label> lblTime;
    std::vector<engine::Ref<engine::ui::Label>> priceLabels;
    engine::Ref<engine::ui::Sprite> sprCrewKit;
    engine::Ref<engine::ui::Label> lblCrewKitHeader;
    engine::Ref<engine::ui::Label> lblCrewKitDetails;
    std::vector<engine::Ref<engine::ui::Sprite>> decorationsImages;

    // Null for a kit that is no crew kit.
    const BankKits::Kit* CrewKit() const { return kit && kit->IsCrewKit() ? &*kit : nullptr; }

    void Create() override;
    void Destroy() override;
    void UpdateElements() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnBankInitialized(EventInfo_SimpleEvent&);
};

class PriceRenderer;
class VipDescriptions;

// The page of a gold or silver kit: what it pays at once, what it pays each day, and its price.
class CurrencyKitInfoPage : public KitInfoPage {
public:
    engine::Ref<engine::ui::Label> lblTime;
    std::vector<engine::Ref<engine::ui::Label>> priceLabels;
    engine::Ref<LabelLocalizationAgent> lblCurrencyKitHeader;
    engine::Ref<LabelLocalizationAgent> lblCurrencyKitDetails_1;
    engine::Ref<LabelLocalizationAgent> lblCurrencyKitDetails_2;
    engine::Ref<PriceRenderer> award;

    // Null until shown with a currency kit.
    const BankKits::Kit* CurrencyKit() const { return currencyKit ? &*currencyKit : nullptr; }

    void Create() override;
    void Destroy() override;
    void Show() override;
    void UpdateElements() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnBankInitialized(EventInfo_SimpleEvent&);

    std::optional<BankKits::Kit> currencyKit;
};

// The page of the newbie's VIP kit: its price and what VIP adds.
class NewbieVIPKitInfoPage : public KitInfoPage {
public:
    engine::Ref<engine::ui::Label> lblTime;
    engine::Ref<engine::ui::Label> lblOneTimeOfferVIP30DaysDetails;
    std::vector<engine::Ref<engine::ui::Label>> vipKitPriceLabels;
    engine::Ref<VipDescriptions> vipDescriptions;

    // Null until shown with a VIP kit.
    const BankKits::Kit* VIPKit() const { return vipKit ? &*vipKit : nullptr; }

    void Create() override;
    void Destroy() override;
    void Show() override;
    void UpdateElements() override;

    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);
    void OnBankInitialized(EventInfo_SimpleEvent&);

    std::optional<BankKits::Kit> vipKit;
};
