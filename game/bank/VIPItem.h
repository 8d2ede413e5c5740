#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/data/HalvoProduct.h"
#include "game/data/VIPOffer.h"
#include "game/data/VIPRenewal.h"
#include "game/ui/Factory.h"

class HorizontalLayout;
class OldPriceRenderer;
struct StorePurchaseResult;

// A VIP period on sale in the Vip tab: its days and its store price; while a VIP offer runs, or for a VIP
// player whose renewal gives another length, the days the pack gives over the usual ones crossed out. Its
// buy button buys the product through the store, and the server credits the time.
class VIPItem : public FactoryClickableItem, public IItem {
public:
    static constexpr int32_t SECONDS_PER_DAY = 86400;
    static constexpr char DAYS_KEY[] = "lblVipOfferTime";

    engine::Ref<engine::ui::Label> expirationLabel;
    engine::Ref<engine::ui::Label> localizedPrice;
    engine::Ref<OldPriceRenderer> oldPriceRenderer;
    engine::Ref<HorizontalLayout> durationAligner;
    engine::Ref<engine::ui::Sprite> customDaySprite;
    engine::Ref<engine::ui::Button> btnBuy;
    engine::Ref<engine::ui::SlicedSprite> sizeBg;

    const std::optional<::HalvoProduct>& HalvoProduct() const { return product; }
    const std::optional<::VIPOffer>& VIPOffer() const { return offer; }
    const std::optional<::VIPRenewal>& VipRenewal() const { return renewal; }
    std::string HalvoProductID() const { return product ? product->ID : std::string(); }
    static bool SpecialOfferIsActive();
    bool IsDestroyed() const;

    // [the product (const HalvoProduct*)].
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return HalvoProductID(); }
    engine::Transform* MainTransform() const override;
    engine::Vector2 GetSize() const override;
    virtual void OffersEndTimeHandler();
    void UpdateElements() override;
    virtual void OnClick();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // The pack bought through the store; the server's answer credits the time.
    void Buy();

private:
    void OnBuyClick(engine::GameObject*) { OnClick(); }
    void OnPurchased(const StorePurchaseResult& result);
    engine::Delegate<void()> OffersEnd() { return engine::MakeDelegate(this, &VIPItem::OffersEndTimeHandler); }

    std::optional<::HalvoProduct> product;
    std::optional<::VIPOffer> offer;
    std::optional<::VIPRenewal> renewal;
};

// The VIP pack in the special offers' lists: it leads to its pack in the bank's Vip tab.
class VIPOfferItem : public VIPItem {
public:
    void OnClick() override;
};
