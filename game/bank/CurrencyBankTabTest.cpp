/*
 * Checks the currency tab and its packs together, from catalogue records to the sprites, labels
 * and stickers on the built items. The fixture resets the shared game data and fills the
 * catalogue, MakeTab wires a tab to a real Factory, and Packs and Sticker read the result back.
 * Offers, limits and flash sales live in static GameData and ProfileInfo state, so a test sets
 * them first and then calls CreateOrUpdateItems. A change made after that shows only once the list
 * is rebuilt or an item is told to refresh.
 */
#include "game/bank/CurrencyBankTab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "game/bank/CurrencyItem.h"
#include "game/bank/PriceLocalizationAgent.h"
#include "game/core/json/Json.h"
#include "game/data/BankOffer.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/FlashSale.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/HalvoProduct.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Factory.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/SaleSticker.h"

namespace {

using engine::GameObject;

// The purchase-bonus entry as the tab sees it: a list item named after its object.
class BonusEntry : public FactoryClickableItem, public IItem {
public:
    // A fixed size is enough, since no test checks the layout of this entry.
    engine::Vector2 GetSize() const override { return {250, 330}; }
    void Initialize(const std::vector<std::any>&) override {}
    std::string GetUniqId() const override { return gameObject()->name(); }
    engine::Transform* MainTransform() const override { return transform(); }
    void UpdateElements() override {}
};
// The registered name is what the "type" in the fixture's Bonus template refers to.
ENGINE_REGISTER_COMPONENT(BonusEntry, "BonusEntry");

// A parse failure marks the test as failed but doesn't stop it, so later failures may merely
// follow from bad JSON; look at the parser's error first.
core::JsonNode Json(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// The Gold and Silver tabs over the content's pack template; the catalogue holds gold packs of 100, 500 and
// 1200 gold (500 with a 50-gold bonus), a silver pack with a bonus, and an inactive gold pack.
class CurrencyBankTabTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the log capture and the template, and outlives
    // both when the fixture is destroyed.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The fixture owns this template and the tabs only refer to it, so it has to live as long as
    // they may build lists.
    std::unique_ptr<engine::Template> bonusEntry = engine::Template::Parse(
        "Bonus", R"({"name": "FreeVehicle", "components": [{"type": "BonusEntry"}]})");

    CurrencyBankTabTest() {
        // Both classes keep static data, which would otherwise carry offers, limits or a flash
        // sale from one test into the next.
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        // The products are deliberately not in order of size, so the sorting has work to do. One
        // type is written "gold" in lower case and must still land in the Gold tab, while the
        // inactive pack of 9 must not appear at all.
        for (
            const char* product : {
                R"({"id": "gold.small", "type": "Gold", "isActive": true, "costForPlayer": 0.99,
                     "currency": "USD", "price": {"currency": "Gold", "value": 100}})",
                R"({"id": "gold.medium", "type": "gold", "isActive": true, "costForPlayer": 4.99,
                     "currency": "USD", "price": {"currency": "Gold", "value": 500},
                     "bonusPrice": {"currency": "Gold", "value": 50}})",
                R"({"id": "gold.old", "type": "Gold", "isActive": false, "price": {"currency": "Gold", "value": 9}})",
                R"({"id": "gold.large", "type": "Gold", "isActive": true, "costForPlayer": 9.99,
                     "currency": "XYZ", "price": {"currency": "Gold", "value": 1200}})",
                R"({"id": "silver.large", "type": "Silver", "isActive": true, "costForPlayer": 1,
                     "currency": "USD", "price": {"currency": "Silver", "value": 90000},
                     "bonusPrice": {"currency": "Silver", "value": 10000}})"}) {
            const core::JsonNode node = Json(product);
            HalvoProduct record(JsonView(node));
            GameData::productCatalog->try_emplace(record.ID, record);
        }
    }

    // The page stays inactive while the tab, its list and their references are put together, and
    // is switched on last. The list is still empty on return unless something has triggered a
    // rebuild, so tests call CreateOrUpdateItems themselves.
    CurrencyBankTab* MakeTab(HalvoProduct::ProductType type) {
        GameObject* page = GameObject::Create("page");
        page->SetActive(false);
        auto* tab = page->AddComponent<CurrencyBankTab>();
        tab->productType = type;
        tab->freeVehicleItem = bonusEntry.get();
        GameObject* listObject = GameObject::Create("List", page->transform());
        auto* area = listObject->AddComponent<engine::ui::ScrollArea>();
        area->SetVisibleAreaLength(820);
        auto* list = listObject->AddComponent<Factory>();
        // This is the game's own pack template, so the tests also depend on its contents: its
        // sprites, stickers, labels and gold and silver objects.
        list->prefab = engine::Resources::Load<engine::Template>("DeepReign/GUIPrefabs/Bank/CurrencyItem");
        EXPECT_NE(list->prefab.get(), nullptr);
        list->itemsParent = listObject->transform();
        list->rows = 1;
        list->scrollableArea = area;
        tab->factory = list;
        tab->wrapper = listObject;
        page->SetActive(true);
        return tab;
    }
    // Entries of other kinds are left out and the factory's order is kept, so index 0 is the
    // largest pack even when a bonus entry stands before it.
    static std::vector<CurrencyItem*> Packs(const CurrencyBankTab& tab) {
        std::vector<CurrencyItem*> packs;
        for (IItem* item : tab.factory->Items())
            if (auto* pack = dynamic_cast<CurrencyItem*>(item))
                packs.push_back(pack);
        return packs;
    }
    // A missing sticker and a hidden one both read as "none"; the text is returned only while the
    // sticker's object is active.
    static std::string Sticker(const CurrencyItem& pack) {
        const SaleSticker* sticker = pack.saleSticker.get();
        if (!sticker || !sticker->sprSaleSticker->activeSelf())
            return "none";
        return sticker->lblSaleText->text();
    }
    // Replaces the running offers and lets them end in an hour. Call it before the list is built,
    // because a pack takes its offer and subscribes to the end time while it is being initialized.
    static void RunOffers(const std::string& offers) {
        GameData::bankOffers->clear();
        for (const core::JsonNode& element : Json(offers))
            GameData::bankOffers->emplace_back(JsonView(element));
        GameData::offersEndTime = static_cast<int64_t>(GameData::CorrectedCurrentTimeStamp()) + 3600;
    }
};

// The inactive pack of 9 gold and the silver pack must both be missing, which leaves three.
TEST_F(CurrencyBankTabTest, ActivePacksOfTheTabsCurrencyStandLargestFirstWithPicturesByRank) {
    CurrencyBankTab* tab = MakeTab(HalvoProduct::ProductType::Gold);
    tab->CreateOrUpdateItems();
    const std::vector<CurrencyItem*> packs = Packs(*tab);
    ASSERT_EQ(packs.size(), 3u);
    const char* ids[] = {"gold.large", "gold.medium", "gold.small"};
    // The ranks start at FIRST_ORDER, which is 5, and these products name no sprite of their own,
    // so the picture names come from currency and rank.
    const char* pictures[] = {"gold_5", "gold_4", "gold_3"};
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(packs[i]->GetUniqId(), ids[i]);
        EXPECT_EQ(packs[i]->gameObject()->name(), ids[i]);
        EXPECT_EQ(packs[i]->mainSprite->spriteName(), pictures[i]);
        EXPECT_TRUE(packs[i]->objectsActivatedForGold[0]->activeSelf());
        EXPECT_FALSE(packs[i]->objectsActivatedForSilver[0]->activeSelf());
    }
    EXPECT_EQ(packs[0]->priceRenderer->Price(), ProfileInfo::Price::Gold(1200));
    EXPECT_EQ(packs[1]->localizedPrice->text(), "$4.99");
    EXPECT_EQ(packs[0]->localizedPrice->text(), "9.99 XYZ") << "a currency no culture pays in";
    EXPECT_EQ(tab->factory->Items().size(), 3u)
        << "no purchase bonus is configured: no entry before the packs";
}

TEST_F(CurrencyBankTabTest, AConfiguredPurchaseBonusPutsItsEntryFirstAndTheOfferWallNeverShows) {
    // The tab checks only that the list of items to purchase isn't empty; one product ID is enough
    // for that.
    GameData::bonusForPurchaseOptions.live().ParseOptions(
        Json(R"({"BonusItems": {"fuel": 1, "items": ["gold.medium"], "tank": {"tankId": 1, "camouflageId": 0,
                 "decalId": 0, "decorations": []}, "crew": {"crewId": 0, "decorations": []}}})"));
    CurrencyBankTab* tab = MakeTab(HalvoProduct::ProductType::Gold);
    tab->CreateOrUpdateItems();
    EXPECT_EQ(tab->factory->Items().size(), 3u) << "a tab given no purchase bonus lists the packs alone";
    // Set by hand, as no container injects it in this test.
    tab->brOptions = &GameData::bonusForPurchaseOptions.live();
    // With a template in place, a missing template can't be the reason why the offer wall stays
    // away. The expected four items are one bonus entry and three packs.
    tab->tapjoyItem = bonusEntry.get();
    tab->CreateOrUpdateItems();
    const std::vector<IItem*> items = tab->factory->Items();
    ASSERT_EQ(items.size(), 4u) << log.Text();
    // Calling rfind with position 0 tests for a prefix, so a suffix after the template's name is
    // accepted.
    EXPECT_EQ(items[0]->MainTransform()->gameObject()->name().rfind("FreeVehicle", 0), 0u);
    EXPECT_EQ(items[1]->GetUniqId(), "gold.large");
}

TEST_F(CurrencyBankTabTest, ARunningOfferShowsItsAmountOverTheCrossedOutOneAndSilencesTheOtherBonuses) {
    // The offer raises the pack from 500 to 650 gold, so the sticker must show the difference of
    // 150 and not the regular bonus of 50.
    RunOffers(R"([{"id": "gold.medium", "price": {"currency": "Gold", "value": 650}}])");
    CurrencyBankTab* gold = MakeTab(HalvoProduct::ProductType::Gold);
    CurrencyBankTab* silver = MakeTab(HalvoProduct::ProductType::Silver);
    gold->CreateOrUpdateItems();
    silver->CreateOrUpdateItems();
    const std::vector<CurrencyItem*> packs = Packs(*gold);
    ASSERT_EQ(packs.size(), 3u);
    CurrencyItem& medium = *packs[1];
    EXPECT_EQ(medium.priceRenderer->Price(), ProfileInfo::Price::Gold(650));
    EXPECT_TRUE(medium.oldPriceRenderer->wrapper->activeSelf());
    EXPECT_EQ(medium.oldPriceRenderer->OldPriceAmount(), ProfileInfo::Price::Gold(500).LocalizedValue());
    EXPECT_NE(Sticker(medium).find("150"), std::string::npos) << Sticker(medium);
    EXPECT_EQ(Sticker(*packs[0]), "none") << "a gold offer runs: the other gold packs show no bonus";
    // The sale check goes by currency: with no silver offer listed, the silver pack still shows
    // its bonus of 10000.
    EXPECT_NE(Sticker(*Packs(*silver)[0]).find("10000"), std::string::npos)
        << "silver packs are not affected";

    // Moves the end one second into the past and calls the handler directly, so the test needn't
    // wait for a timer. The offer itself stays in bankOffers, which is why the bonus of 50 doesn't
    // come back yet.
    GameData::offersEndTime = static_cast<int64_t>(GameData::CorrectedCurrentTimeStamp()) - 1;
    medium.OffersEndTimeHandler();
    EXPECT_EQ(medium.priceRenderer->Price(), ProfileInfo::Price::Gold(500));
    EXPECT_FALSE(medium.oldPriceRenderer->wrapper->activeSelf());
    EXPECT_EQ(Sticker(medium), "none") << "the gold offer is still listed until the next options load";
}

TEST_F(CurrencyBankTabTest, AtTheDiscountLimitThePlayerSeesNoOfferAndWithoutOffersEveryBonusShows) {
    RunOffers(R"([{"id": "gold.medium", "price": {"currency": "Gold", "value": 650}}])");
    // The offer is still listed and its time still runs; the limit alone makes OfferApplies false,
    // so the pack goes back to 500. The listed offer goes on suppressing the bonus.
    ProfileInfo::SetIsGoldDiscountLimitReached(true);
    CurrencyBankTab* gold = MakeTab(HalvoProduct::ProductType::Gold);
    gold->CreateOrUpdateItems();
    EXPECT_EQ(Packs(*gold)[1]->priceRenderer->Price(), ProfileInfo::Price::Gold(500));
    EXPECT_EQ(Sticker(*Packs(*gold)[1]), "none");

    // With no gold offer listed the bonus of 50 may show again. The rebuild is needed because
    // nothing else makes the existing packs look at the list again.
    GameData::bankOffers->clear();
    gold->CreateOrUpdateItems();
    EXPECT_NE(Sticker(*Packs(*gold)[1]).find("50"), std::string::npos);
    EXPECT_EQ(Sticker(*Packs(*gold)[0]), "none") << "a pack without a bonus has nothing to show";
}

TEST_F(CurrencyBankTabTest, ThePlayersFlashSaleMarksItsPackWithTheTimeLeft) {
    // The sale has 90 seconds left, ample for the test to see it running. Its ID matches the
    // smallest pack, which stands last at index 2.
    ProfileInfo::SetCurrentFlashSale(
        FlashSale("gold.small", static_cast<int32_t>(GameData::CorrectedCurrentTimeStamp()) + 90));
    CurrencyBankTab* gold = MakeTab(HalvoProduct::ProductType::Gold);
    gold->CreateOrUpdateItems();
    const std::vector<CurrencyItem*> packs = Packs(*gold);
    EXPECT_TRUE(packs[2]->flashSaleSticker->activeSelf());
    EXPECT_FALSE(packs[2]->lblFlashSaleTimer->text().empty());
    EXPECT_FALSE(packs[0]->flashSaleSticker->activeSelf());
}

// Runs without the fixture, so it starts its own engine and resets the data itself; the catalogue
// isn't filled here. An unknown ID must give an empty text, not a failure.
TEST(PriceLocalizationAgent, AProductTheCatalogueDoesNotHaveHasNoPriceText) {
    engine::testing::TestEngine t;
    GameData::ResetForTests();
    EXPECT_EQ(PriceLocalizationAgent::GetLocalizedString("nothing.like.it"), "");
}

}  // namespace
