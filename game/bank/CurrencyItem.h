#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/BankOffer.h"
#include "game/data/HalvoProduct.h"
#include "game/ui/Factory.h"

class HorizontalLayout;
class OldPriceRenderer;
class PriceRenderer;
class SaleSticker;
struct StorePurchaseResult;

// A pack of gold or silver in a currency tab: its picture, the amount, the store's price and the free extra;
// while a bank offer for it runs, the offer's larger amount over the usual one crossed out. Its buy button
// buys the product through the store, and the server credits it.
class CurrencyItem : public FactoryClickableItem, public IItem {
public:
    static constexpr int32_t MAX_ORDER = 5;

    engine::Ref<engine::ui::Label> lblTitle;
    engine::Ref<PriceRenderer> priceRenderer;
    engine::Ref<OldPriceRenderer> oldPriceRenderer;
    engine::Ref<SaleSticker> saleSticker;
    engine::Ref<engine::ui::Label> localizedPrice;
    engine::Ref<engine::ui::Sprite> mainSprite;
    engine::Ref<engine::ui::Button> btnBuy;
    std::vector<engine::Ref<HorizontalLayout>> horizontalLayouts;
    bool useExtraFreeCustomColor = false;
    engine::Color extraFreeCustomColor = engine::Color::white();
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedForGold;
    std::vector<engine::Ref<engine::GameObject>> objectsActivatedForSilver;
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    engine::Ref<engine::GameObject> flashSaleSticker;
    engine::Ref<engine::ui::Label> lblFlashSaleTimer;

    const std::optional<HalvoProduct>& Product() const { return product; }
    const std::optional<BankOffer>& Offer() const { return offer; }
    int32_t Order() const { return order; }
    std::string HalvoProductID() const { return product ? product->ID : std::string(); }
    static bool SpecialOfferIsActive();
    // The offer's amount shows only while offers run and the player may still take one in its currency.
    bool OfferApplies() const;

    // [the product (const HalvoProduct*), its bank offer (const BankOffer*, null for none), the order].
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return HalvoProductID(); }
    engine::Transform* MainTransform() const override;
    engine::Vector2 GetSize() const override;
    void UpdateElements() override;
    virtual void OffersEndTimeHandler();
    virtual void OnClick();
    void SetSaleStickerText(int32_t val);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnBuyClick(engine::GameObject*) { OnClick(); }
    void OnTimerTick(EventInfo_SimpleEvent&);
    void UpdateFlashSale();
    void OnPurchased(const StorePurchaseResult& result);
    engine::Delegate<void()> OffersEnd() {
        return engine::MakeDelegate(this, &CurrencyItem::OffersEndTimeHandler);
    }

    std::optional<HalvoProduct> product;
    std::optional<BankOffer> offer;
    int32_t order = 0;
    bool tickSubscribed = false;
};

// A currency pack in the special offers' lists.
class CurrencyOfferItem : public CurrencyItem {};
