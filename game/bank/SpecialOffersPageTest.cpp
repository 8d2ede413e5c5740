/*
 * Checks which offers a page lists and in what order, what makes an offer drop out, and how a
 * card's countdown forwards to the card and disappears with the sale. Most tests load the same two
 * JSON catalogues through PageFixture, change one condition, rebuild and compare the result as
 * short "kind id" strings. The expected lists therefore depend on the prices and discounts in
 * those catalogues, and a changed number there can shift several tests. Most of the builds have no
 * factory and so exercise the gathering and sorting without creating cards.
 */
#include "game/bank/SpecialOffersPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "game/bank/OfferItems.h"
#include "game/bank/OffersForTests.h"
#include "game/bank/SpecialOffer.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/BankOffer.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/DecorationsData.h"
#include "game/data/DiscountInfo.h"
#include "game/data/GameDataAppearance.h"
#include "game/data/HalvoProduct.h"
#include "game/data/VIPOffer.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/Factory.h"

namespace {

using offers_testing::OffersClient;
using Currency = SpecialOffersPage::Currency;

// Vehicle 6 is the title's free one; 2 and 3 cost gold, 4 silver; decal 1 and pattern 1 cost silver, kit 1
// gold. Everything is discounted but vehicle 3, and the gold bank pack and the VIP month have offers.
const char* Tanks = R"({"tanks": [
    {"id": 2, "price": {"currency": "Gold", "value": 100}},
    {"id": 3, "price": {"currency": "Gold", "value": 500}},
    {"id": 4, "price": {"currency": "Silver", "value": 1000}},
    {"id": 5, "price": {"currency": "Gold", "value": 300}},
    {"id": 6, "price": {"currency": "Silver", "value": 10}}],
  "decals": [{"id": 1, "price": {"currency": "Silver", "value": 1000}}],
  "patterns": [{"id": 1, "price": {"currency": "Silver", "value": 900}}],
  "kits": [{"id": 1, "position": 1, "price": {"currency": "Gold", "value": 150}, "icon": "k", "localizationKey": "K"}]})";

// With these discounts vehicle 2 costs 90 gold, vehicle 5 180 gold and vehicle 4 900 silver, while
// decal 1 costs 900 silver and kit 1 120 gold. The cash costs are 9.99 for the VIP month, 4.99 for
// the gold pack and 1.99 for the silver one. The small gold pack has no offer; it is there to give
// the big one a neighbour in the ranking.
const char* Options = R"({
  "DonateCatalog": [
    {"id": "gold.small", "type": "Gold", "price": {"currency": "Gold", "value": 100}, "costForPlayer": 0.99,
     "isActive": true},
    {"id": "gold.big", "type": "Gold", "price": {"currency": "Gold", "value": 550}, "costForPlayer": 4.99,
     "isActive": true},
    {"id": "silver.big", "type": "Silver", "price": {"currency": "Silver", "value": 5000}, "costForPlayer": 1.99,
     "isActive": true},
    {"id": "vip.month", "type": "Vip", "vipSeconds": 2592000, "costForPlayer": 9.99, "isActive": true}],
  "DiscountOfferItems": {"endTime": 1700003600,
    "TankOffers": [{"id": 2, "discount": 10, "endTime": 1700003600}, {"id": 4, "discount": 10, "endTime": 1700003600},
                   {"id": 5, "discount": 40, "endTime": 1700003600}, {"id": 6, "discount": 50, "endTime": 1700003600}],
    "DecalOffers": [{"id": 1, "discount": 10, "endTime": 1700003600}],
    "PatternOffers": [{"id": 1, "discount": 0, "endTime": 1700003600}],
    "KitOffers": [{"id": 1, "discount": 20, "endTime": 1700003600}],
    "BankOffers": [{"id": "gold.big", "price": {"currency": "Gold", "value": 650}},
                   {"id": "silver.big", "price": {"currency": "Silver", "value": 6000}}],
    "VIPOffers": [{"id": "vip.month", "durationDiff": 7}]}})";

// What a build lists, as "kind id" in card order.
std::vector<std::string> Listed(const SpecialOffersPage& page) {
    std::vector<std::string> listed;
    for (const SpecialOffersPage::SpecialOfferWrapper& offer : page.Offers()) {
        // The item or product pointer is the first parameter for every kind. The pointer form of
        // any_cast gives null unless the stored type matches exactly, so the chain below finds the
        // kind by trying each type in turn.
        const std::any& item = offer.baseItemInitParams.front();
        if (const auto* vehicle = std::any_cast<const VehicleInfo*>(&item))
            listed.push_back("vehicle " + std::to_string((*vehicle)->Id()));
        else if (const auto* decal = std::any_cast<const DecalData*>(&item))
            listed.push_back("decal " + std::to_string((*decal)->Id()));
        else if (const auto* decoration = std::any_cast<const DecorationsData*>(&item))
            listed.push_back("decoration " + std::to_string((*decoration)->Id()));
        else if (const auto* kit = std::any_cast<const ConsumableKitInfo*>(&item))
            listed.push_back("kit " + std::to_string((*kit)->Id()));
        else if (const auto* product = std::any_cast<const HalvoProduct*>(&item))
            listed.push_back(offer.baseItemInitParams.size() == 3 ? "bank " + (*product)->ID
                                                                  : "vip " + (*product)->ID);
        else
            listed.push_back("?");
    }
    return listed;
}

struct PageFixture : OffersClient {
    SpecialOffersPage* page =
        engine::GameObject::Create("SpecialOffersPage")->AddComponent<SpecialOffersPage>();

    PageFixture() { LoadCatalogues(Tanks, Options); }
    // Calls the rebuild directly, past the sale and scene checks of InitSpecialOffers. The tick
    // gives the routine its turn in case it did not run at the start.
    std::vector<std::string> Build() {
        page->CreateOrUpdateItems();
        t.Tick();
        return Listed(*page);
    }
};

// Cash offers first, then gold, then silver, the dearer first within each; the free, the owned and the
// undiscounted vehicles are left out, and so is a discount of 0.
TEST(SpecialOffersPage, ListsCashThenGoldThenSilverOffersTheDearerFirst) {
    PageFixture f;
    // Owning vehicle 4 takes the only discounted vehicle priced in silver off the list, which
    // leaves decal 1 as the one silver offer.
    OffersClient::Own(4);
    EXPECT_EQ(f.Build(), (std::vector<std::string>{"vip vip.month", "bank gold.big", "bank silver.big",
                                                   "vehicle 5", "kit 1", "vehicle 2", "decal 1"}));
    // Index 3 is the first entry after the three cash offers: vehicle 5, at 300 gold less 40
    // percent.
    const SpecialOffersPage::SpecialOfferWrapper& vehicle = f.page->Offers()[3];
    EXPECT_EQ(vehicle.currency, Currency::Gold);
    EXPECT_EQ(vehicle.valueForComparsion, 180) << "the discounted price orders the cards";
    // The type is checked as well as the value, since a reader casting to int32_t would fail on
    // any other integer type.
    EXPECT_EQ(f.page->Offers()[1].baseItemInitParams[2].type(), typeid(int32_t));
    // The index counts from 0: the pack of 100 gold comes first, the one of 550 second.
    EXPECT_EQ(std::any_cast<int32_t>(f.page->Offers()[1].baseItemInitParams[2]), 1)
        << "the pack's place among the gold packs by amount";
}

TEST(SpecialOffersPage, EqualOffersKeepTheOrderTheyAreGatheredIn) {
    PageFixture f;
    OffersClient::Own(4);
    // 30 percent of 300 gold is 90, and below 60 percent of the kit's 150 is 90 as well, which
    // ties both with vehicle 2.
    GameData::vehicleInfos->at(5).SetDiscount(
        Halvo::DiscountInfo(JsonPrefs(R"({"discount": 70, "endTime": 1700003600})")));
    GameData::consumableKitInfos.live()->at(1).SetDiscount(
        Halvo::DiscountInfo(JsonPrefs(R"({"discount": 40, "endTime": 1700003600})")));
    // Vehicle 2 at 10 % off, vehicle 5 at 70 % off and the kit at 40 % off all cost 90 gold.
    const std::vector<std::string> listed = f.Build();
    // The three cash offers fill places 0 to 2, so the tied gold offers are at 3 to 5.
    EXPECT_EQ(std::vector<std::string>(listed.begin() + 3, listed.begin() + 6),
              (std::vector<std::string>{"vehicle 2", "vehicle 5", "kit 1"}))
        << "vehicles are gathered before kits, each kind in its catalogue's order";
}

TEST(SpecialOffersPage, BankOffersOfACurrencyGoOnceItsDiscountLimitIsReached) {
    PageFixture f;
    // Only the gold limit is set; the silver pack staying listed shows that each currency is
    // checked on its own.
    ProfileInfo::SetIsGoldDiscountLimitReached(true);
    const std::vector<std::string> listed = f.Build();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "bank gold.big"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "bank silver.big"), 1);
}

TEST(SpecialOffersPage, AnItemWhoseOwnDiscountEndedDropsOutAtTheNextBuild) {
    PageFixture f;
    // This discount ends long before the sale does, so the vehicle's own end time is what removes
    // it.
    GameData::vehicleInfos->at(2).SetDiscount(
        Halvo::DiscountInfo(JsonPrefs(R"({"discount": 10, "endTime": 1700000010})")));
    std::vector<std::string> listed = f.Build();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "vehicle 2"), 1);
    // Passes the discount's end while the sale goes on. No rebuild is started here, so the list
    // must still match the earlier one.
    f.t.TickSeconds(12);
    EXPECT_EQ(Listed(*f.page), listed) << "the list stays until it is rebuilt";
    listed = f.Build();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "vehicle 2"), 0);
}

// A hangar page without the card of a kind shows the other cards and says what it left out.
TEST(SpecialOffersPage, OffersWithoutACardOnThePageAreLeftOut) {
    PageFixture f;
    core::HookSwap<decltype(HangarPage::isHangarControllerInitialized)> hangar{
        HangarPage::isHangarControllerInitialized, [] { return false; }};
    engine::testing::LogCapture log;
    // The factory is given no template and the page has none for any kind, so every offer takes
    // the path without a card.
    f.page->factory = engine::GameObject::Create("List")->AddComponent<Factory>();
    f.Build();
    int errors = 0;
    for (const auto& line : log.Lines())
        errors += line.type == engine::LogType::Error ? 1 : 0;
    EXPECT_EQ(errors, 0) << log.Text();
    // The 8 are the VIP month, two bank packs, vehicles 2, 4 and 5, decal 1 and kit 1. Vehicle 4
    // counts here because this test does not make the player own it.
    EXPECT_NE(log.Text().find("[SpecialOffersPage] 8 offers have no card template on this page"),
              std::string::npos)
        << log.Text();
}

TEST(SpecialOffersPage, WithoutASaleTheHangarsStartBuildsAndHearsNothing) {
    // The plain client loads no catalogues, so there is no sale and InitSpecialOffers must return
    // before it touches the shared flag or starts a build.
    OffersClient client;
    auto* page = engine::GameObject::Create("SpecialOffersPage")->AddComponent<SpecialOffersPage>();
    page->InitSpecialOffers();
    EXPECT_FALSE(SpecialOffersPage::IsInitialized);
    EXPECT_FALSE(page->IsBuilding());
    EXPECT_TRUE(page->Offers().empty());
}

// The list builder hands a card's parameters to its countdown, the first list item of the card's object.
TEST(SpecialOffer, ForwardsToItsCardAndGoesWithTheSale) {
    PageFixture f;
    engine::GameObject* object = engine::GameObject::Create("VehicleOfferCard");
    // Held as a Ref so that it can be tested after the object is destroyed, when a plain pointer
    // would dangle. The countdown is added before the card, as in the templates.
    engine::Ref<SpecialOffer> offer = object->AddComponent<SpecialOffer>();
    auto* card = object->AddComponent<VehicleOfferItem>();
    const VehicleInfo* vehicle = &GameData::vehicleInfos->at(5);
    offer->Initialize({vehicle});
    // The card received the parameters although only the countdown was initialized, and the ID
    // below comes back the same way.
    EXPECT_EQ(card->Vehicle(), vehicle);
    EXPECT_EQ(offer->GetUniqId(), "5");
    // Stops 2 seconds before the end, where the card must still exist; the next 4 seconds carry
    // the clock past it.
    f.t.TickSeconds(static_cast<double>(offers_testing::SaleEnd - offers_testing::T0) - 2);
    ASSERT_TRUE(offer);
    f.t.TickSeconds(4);
    EXPECT_FALSE(offer) << "the card goes at the end of the sale";
}

// Crew decoration 7 is discounted to 400 silver, vehicle decoration 8 is not discounted.
TEST(SpecialOffersPageBQ, ListsTheDiscountedDecorationsAsTheBasePageDoes) {
    PageFixture f;
    for (const char* target : {"Crew", "Tank"}) {
        // The first letter of the target picks the ID: "Crew" gives 7 and "Tank" gives 8.
        const int32_t id = target[0] == 'C' ? 7 : 8;
        bool failed = false;
        DecorationsData decoration(JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "position": 0,
            "price": {"currency": "Silver", "value": 500}, "target": ")" +
                                             target + R"(", "type": "Decal",
            "rarity": "Usual", "special": false, "targetId": ""})"),
                                   failed);
        ASSERT_FALSE(failed);
        GameDataAppearance::decorationInfos->emplace(id, std::move(decoration));
    }
    // 500 silver less 20 percent is 400. That is below the 900 of vehicle 4 and of decal 1, so the
    // decoration must come last in the whole list.
    GameDataAppearance::decorationInfos->at(7).SetDiscount(
        Halvo::DiscountInfo(JsonPrefs(R"({"discount": 20, "endTime": 1700003600})")));
    const std::vector<std::string> base = f.Build();
    ASSERT_EQ(base.back(), "decoration 7");
    EXPECT_EQ(std::count(base.begin(), base.end(), "decoration 8"), 0);

    auto* page = engine::GameObject::Create("SpecialOffersPageBQ")->AddComponent<SpecialOffersPageBQ>();
    page->CreateOrUpdateItems();
    f.t.Tick();
    // Comparing with the base page's list covers all kinds and their order, not only the
    // decorations.
    EXPECT_EQ(Listed(*page), base);
}

TEST(SpecialOffersPage, GetTypeOfCurrencyNamesCashForAnythingButGoldAndSilver) {
    EXPECT_EQ(SpecialOffersPage::GetTypeOfCurrency(ProfileInfo::PriceCurrency::Gold), Currency::Gold);
    EXPECT_EQ(SpecialOffersPage::GetTypeOfCurrency(ProfileInfo::PriceCurrency::Silver), Currency::Silver);
    // The cast makes a value that is neither gold nor silver, to reach the default branch.
    EXPECT_EQ(SpecialOffersPage::GetTypeOfCurrency(static_cast<ProfileInfo::PriceCurrency>(9)),
              Currency::Cash);
}

}  // namespace
