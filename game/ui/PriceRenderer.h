#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/data/ProfileInfo.h"

// A price on a label: its currency's coin sprite and the grouped amount in the currency's colour.
class PriceRenderer : public engine::Script {
public:
    engine::Ref<engine::ui::Sprite> sprCoins;
    engine::Ref<engine::ui::Label> amount;

    const std::optional<ProfileInfo::Price>& Price() const { return price; }
    void SetPrice(std::optional<ProfileInfo::Price> value);
    engine::ui::Label* Amount() const { return amount.get(); }

    virtual void UpdateElements();

    // The coin sprite of a currency, with the title's suffix where it has its own coins.
    static std::string CoinSpriteName(ProfileInfo::PriceCurrency currency);

    void Fields(engine::FieldVisitor& f) override;

protected:
    std::optional<ProfileInfo::Price> price;
};

// A price that also switches sprites kept per currency.
class PriceRendererEx : public PriceRenderer {
public:
    std::vector<engine::Ref<engine::ui::Sprite>> goldSprites;
    std::vector<engine::Ref<engine::ui::Sprite>> silverSprites;
    bool useGameSpecificAmountLabelColor = true;

    void UpdateElements() override;
    void Fields(engine::FieldVisitor& f) override;
};

// A crossed-out old price.
class OldPriceRenderer : public engine::Script {
public:
    engine::Ref<engine::GameObject> wrapper;
    engine::Ref<engine::ui::Label> oldPriceAmount;
    engine::Ref<engine::ui::SlicedSprite> sprRedLine;
    engine::Ref<engine::ui::Sprite> oldCurrencyCoins;
    bool colorizeCrossedLineAsMoneyLabel = false;

    const std::optional<ProfileInfo::Price>& OldPrice() const { return oldPrice; }
    void SetOldPrice(std::optional<ProfileInfo::Price> value);
    std::string OldPriceAmount() const;
    void SetOldPriceAmount(const std::string& text);
    void SetActive(bool on);
    void SetCurrencySprite();
    // The line as wide as the text in the price label's font, and 40 units more.
    void StretchCrossingLine(const std::string& text);

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnLanguageChange(EventInfo_SimpleEvent&);

    std::optional<ProfileInfo::Price> oldPrice;
};

// A current price with an old one crossed out beside it, for sales.
class DiscountRenderer : public engine::Script {
public:
    engine::Ref<engine::ui::Label> lblBuy;
    engine::Ref<PriceRenderer> curPrice;
    engine::Ref<PriceRenderer> oldPrice;
    engine::Ref<engine::ui::SlicedSprite> crossedLine;
    bool colorizeCrossedLineAsMoneyLabel = false;
    bool hideBuyLabelOnSale = false;

    void SetupPrices(const std::optional<ProfileInfo::Price>& current,
                     const std::optional<ProfileInfo::Price>& old, bool isOldPriceActive);
    // A missing or zero price leaves the shown one.
    void SetCurPrice(const std::optional<ProfileInfo::Price>& p);
    void SetOldPrice(const std::optional<ProfileInfo::Price>& p, bool isOldPriceActive);
    void StretchCrossingLine(const std::string& text);

    void Fields(engine::FieldVisitor& f) override;
};
