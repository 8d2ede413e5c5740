/*
 * Tests the plain sales button over a sale's life and the best offer badge over currencies and
 * limits. SaleFixture loads packs and offers with a known end and builds a button by hand;
 * BadgeFixture adds a badge with its label. Time moves only through the client's ticks, so the end
 * of the sale is reached by ticking the seconds between T0 and SaleEnd.
 */
#include "game/bank/SalesButton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Label.h"
#include "game/bank/OffersForTests.h"
#include "game/bank/SalesStickerBestOffer.h"
#include "game/data/BankOffer.h"
#include "game/data/HalvoProduct.h"

namespace {

using engine::GameObject;
using offers_testing::OffersClient;
using offers_testing::SaleEnd;
using offers_testing::T0;

// Packs of 100 gold and 100 silver with offers of 126 gold and 150 silver, and a cheaper 120 gold one.
const char* Options = R"({"DonateCatalog": [
    {"id": "gold.a", "type": "Gold", "price": {"currency": "Gold", "value": 100}, "isActive": true},
    {"id": "gold.b", "type": "Gold", "price": {"currency": "Gold", "value": 100}, "isActive": true},
    {"id": "silver.a", "type": "Silver", "price": {"currency": "Silver", "value": 100}, "isActive": true}],
  "DiscountOfferItems": {"endTime": 1700003600,
    "BankOffers": [{"id": "gold.a", "price": {"currency": "Gold", "value": 120}},
                   {"id": "gold.b", "price": {"currency": "Gold", "value": 126}},
                   {"id": "silver.a", "price": {"currency": "Silver", "value": 150}}]}})";

struct SaleFixture : OffersClient {
    SaleFixture() { LoadCatalogues(R"({"tanks": []})", Options); }

    // A button with its black-friday sprite and its countdown, started.
    SalesButton* MakeButton() {
        // The object stays inactive while its fields are filled, because Start reads them.
        // Activating it and running one tick then lets Start see the complete button.
        GameObject* object = GameObject::Create("btnSales");
        object->SetActive(false);
        auto* button = object->AddComponent<SalesButton>();
        blackFriday = Child(object, "sprBlackFriday");
        layout = Child(object, "remains");
        button->sprBlackFriday = blackFriday;
        button->remainsLayout = layout;
        button->lblRemains = Child(layout, "lblRemains")->AddComponent<engine::ui::Label>();
        object->SetActive(true);
        t.Tick();
        return button;
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* child = GameObject::Create(name);
        child->transform()->SetParent(parent->transform());
        return child;
    }
    GameObject* blackFriday = nullptr;
    GameObject* layout = nullptr;
};

TEST(SalesButton, ACountedDownSaleRemovesTheButtonAtItsEnd) {
    SaleFixture f;
    // The Ref turns false once the button is destroyed, where a raw pointer would dangle.
    engine::Ref<SalesButton> button = f.MakeButton();
    ASSERT_TRUE(button);
    EXPECT_FALSE(f.blackFriday->activeSelf());
    EXPECT_TRUE(f.layout->activeSelf());
    // Two seconds beyond the end leave room for the timer to fire and the destruction to take
    // effect.
    f.t.TickSeconds(static_cast<double>(SaleEnd - T0) + 2);
    EXPECT_FALSE(button) << "gone with the sale";
}

TEST(SalesButton, AButtonStartedAfterTheSaleRemovesItselfAtOnce) {
    SaleFixture f;
    // Set after the fixture has loaded its catalogue, whose own end time would otherwise replace
    // it.
    GameData::offersEndTime = T0 - 1;
    engine::Ref<SalesButton> button = f.MakeButton();
    f.t.Tick();
    EXPECT_FALSE(button);
}

// Black friday has no end the player is told of: the button shows its sprite and stays.
TEST(SalesButton, OnBlackFridayItShowsItsSpriteAndNoCountdown) {
    SaleFixture f;
    // Has to be set before the button is made, since Start reads it once.
    GameData::isBlackFriday = true;
    engine::Ref<SalesButton> button = f.MakeButton();
    EXPECT_TRUE(f.blackFriday->activeSelf());
    EXPECT_FALSE(f.layout->activeSelf());
    // The same stretch of time that removes a counted down button.
    f.t.TickSeconds(static_cast<double>(SaleEnd - T0) + 2);
    EXPECT_TRUE(button);
}

struct BadgeFixture : SaleFixture {
    SalesStickerBestOffer* badge = GameObject::Create("badge")->AddComponent<SalesStickerBestOffer>();
    engine::ui::Label* label = GameObject::Create("label")->AddComponent<engine::ui::Label>();

    // The badge's tabWrapper stays unset, so the state of a tab plays no part in these tests.
    BadgeFixture() { badge->labelMaxBankDiscount = label; }
    std::string Shown(SalesStickerBestOffer::Type type) {
        // Starting from an active badge makes sure that a hidden result comes from this update and
        // not from the one before.
        badge->gameObject()->SetActive(true);
        badge->page = type;
        badge->UpdateElements();
        return badge->gameObject()->activeSelf() ? label->text() : "hidden";
    }
};

// The best ratio of an offer to its pack, rounded to a tenth with ties to the even one: 1.26 shows 130 %.
TEST(SalesStickerBestOffer, ShowsTheBestOfferOfItsCurrencyAndTheOtherOnceALimitIsReached) {
    BadgeFixture f;
    // Gold has the ratios 1.2 and 1.26; the larger rounds to 1.3. Silver has only 1.5, which also
    // wins for both currencies together.
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Gold), "130%");
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Silver), "150%");
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Both), "150%");
    ProfileInfo::SetIsSilverDiscountLimitReached(true);
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Both), "130%") << "silver is spent: the best gold offer";
    // With its own limit reached the silver badge hides, while the one for both currencies falls
    // back to gold.
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Silver), "hidden");
    ProfileInfo::SetIsGoldDiscountLimitReached(true);
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Both), "hidden");
}

TEST(SalesStickerBestOffer, AnOfferWithoutAnActivePackCountsForNothing) {
    BadgeFixture f;
    // Without the silver pack its offer gives no ratio: the silver badge has nothing to show, and
    // the combined one is left with gold's 1.26.
    GameData::productCatalog->at("silver.a").IsActive = false;
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Silver), "hidden");
    EXPECT_EQ(f.Shown(SalesStickerBestOffer::Type::Both), "130%");
}

}  // namespace
