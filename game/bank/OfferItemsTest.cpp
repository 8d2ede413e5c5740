/*
 * Checks the offer cards against small JSON catalogues: prices, sticker, VIP mark, decoration
 * texts, the redraw at a language change and the swipe guard. Each test builds a CardFixture,
 * which brings up the client and wires a card as a template would. The data must be in place
 * before Initialize, because that call takes the record and draws the card at once. Expected
 * prices follow from the full price and the percent given in the JSON.
 */
#include "game/bank/OfferItems.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "game/bank/OffersForTests.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/DecorationsData.h"
#include "game/data/DiscountInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/SaleSticker.h"

namespace {

using engine::GameObject;
using offers_testing::OffersClient;

// Makes a new child on each call, even for a name already used; it never looks up an existing one.
GameObject* ChildOf(GameObject* parent, const char* name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
}

// A card with its price, old price, sticker and VIP mark, as the templates build it.
template <class Card>
struct CardFixture : OffersClient {
    // The order of these members matters. The OffersClient base is built first, so the engine and
    // GameData exist before any object, and the card's object must come before the components and
    // children made from it.
    GameObject* object = GameObject::Create("Card");
    Card* card = object->AddComponent<Card>();
    PriceRenderer* price = ChildOf(object, "price")->AddComponent<PriceRenderer>();
    OldPriceRenderer* oldPrice = ChildOf(object, "oldPrice")->AddComponent<OldPriceRenderer>();
    GameObject* badge = ChildOf(object, "sticker");
    SaleSticker* sticker = ChildOf(object, "SaleSticker")->AddComponent<SaleSticker>();
    engine::ui::Label* stickerText = ChildOf(object, "lblSale")->AddComponent<engine::ui::Label>();
    engine::ui::Label* vip = ChildOf(object, "vip")->AddComponent<engine::ui::Label>();
    engine::ui::Label* info = ChildOf(object, "info")->AddComponent<engine::ui::Label>();

    CardFixture() {
        price->amount = ChildOf(object, "amount")->AddComponent<engine::ui::Label>();
        // Starts hidden, so a test can tell a card that shows its sticker from one that leaves it
        // as the template has it.
        badge->SetActive(false);
        sticker->sprSaleSticker = badge;
        sticker->lblSaleText = stickerText;
        // A discount of 25 reads "-25%".
        sticker->formatString = "-{0}%";
        card->priceRenderer = price;
        card->oldPriceRenderer = oldPrice;
        card->saleSticker = sticker;
        card->vipIcon = vip;
        card->info = info;
    }
    GameObject* Child(const char* name) { return ChildOf(object, name); }
};

// 1000 gold less 25 percent is 750. The offer ends at 1700003600, an hour after the T0 at which
// the fixture's clock starts, so the discount is in force.
TEST(VehicleOfferItem, ShowsTheDiscountedPriceBesideTheFullOneWithItsPercentAndVipMark) {
    CardFixture<VehicleOfferItem> f;
    f.LoadCatalogues(
        R"({"tanks": [{"id": 4, "vip": 1, "tankName": "Leviathan",
                                    "price": {"currency": "Gold", "value": 1000}}]})",
        R"({"DiscountOfferItems": {"TankOffers": [{"id": 4, "discount": 25, "endTime": 1700003600}]}})");
    // The cast fixes the type stored in the std::any as a pointer to const, one of the two that
    // the card accepts.
    f.card->Initialize({static_cast<const VehicleInfo*>(&GameData::vehicleInfos->at(4))});
    EXPECT_EQ(f.price->Price(), ProfileInfo::Price::Gold(750));
    EXPECT_EQ(f.oldPrice->OldPrice(), ProfileInfo::Price::Gold(1000));
    EXPECT_TRUE(f.badge->activeSelf());
    EXPECT_EQ(f.stickerText->text(), "-25%");
    EXPECT_TRUE(f.vip->gameObject()->activeSelf());
    EXPECT_EQ(f.card->GetUniqId(), "4");
}

// The record has no "vip" key, and the fixture leaves the mark's object shown, so it is the card
// that must hide it. 100 silver less 10 percent is 90.
TEST(VehicleOfferItem, AnItemForEveryoneHidesTheVipMark) {
    CardFixture<VehicleOfferItem> f;
    f.LoadCatalogues(
        R"({"tanks": [{"id": 2, "price": {"currency": "Silver", "value": 100}}]})",
        R"({"DiscountOfferItems": {"TankOffers": [{"id": 2, "discount": 10, "endTime": 1700003600}]}})");
    f.card->Initialize({static_cast<const VehicleInfo*>(&GameData::vehicleInfos->at(2))});
    EXPECT_FALSE(f.vip->gameObject()->activeSelf());
    EXPECT_EQ(f.price->Price(), ProfileInfo::Price::Silver(90));
}

// The naval title's texts of a decoration card: the flag, hull number and camouflage of a ship, and a
// crew's pigment and uniform joined to the crew's text.
TEST(DecorationOfferItem, NamesTheWorkshopOfItsKindAndTarget) {
    // The first two are the words put into the record's JSON, the last is the label expected for
    // that pair.
    struct Case {
        const char* target;
        const char* type;
        const char* text;
    };
    // The last pair, a crew's flag, proves that the flag text wins over the crew branch.
    for (const Case& c :
         {Case{"Tank", "Flag", "Flag"}, Case{"Tank", "Decal", "Hull number"},
          Case{"Tank", "Camouflage", "Camouflage"}, Case{"Crew", "Camouflage", "Crew: Pigment"},
          Case{"Crew", "Decal", "Crew: Uniform"}, Case{"Crew", "Flag", "Flag"}}) {
        // A fresh fixture for each pair, so no label text or badge state carries over from the one
        // before.
        CardFixture<DecorationOfferItem> f;
        Localizer::ResetForTests();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // Initialize reads the texts at once, so they must be loaded before the card is set up.
        ASSERT_TRUE(f.t.TickUntil([] { return Localizer::Loaded(); }));
        bool parseError = false;
        // Built straight from JSON without a catalogue. The card keeps a pointer to this local,
        // which therefore has to stay in scope through the checks.
        const DecorationsData decoration(
            JsonPrefs(std::string(R"({"id": 5, "price": {"currency": "Silver", "value": 10}, "target": ")") +
                      c.target + R"(", "type": ")" + c.type +
                      R"(", "rarity": "Usual", "special": false, "targetId": ""})"),
            parseError);
        ASSERT_FALSE(parseError);
        f.card->Initialize({&decoration});
        EXPECT_EQ(f.info->text(), c.text) << c.target << " " << c.type;
        EXPECT_FALSE(f.badge->activeSelf())
            << "the decoration card leaves its sticker as the template has it";
    }
}

// A discount changed under an open page shows on the cards that follow the language, at its next change.
TEST(OfferItem, ALanguageChangeRedrawsTheAppearanceCardsButNotTheShipCards) {
    // The kit's empty icon and key make its UpdateLook leave the label and sprite alone, so this
    // test needs no Localizer.
    const char* tanks = R"({"tanks": [{"id": 2, "price": {"currency": "Silver", "value": 100}}],
                           "kits": [{"id": 1, "position": 1, "price": {"currency": "Silver", "value": 100},
                                     "icon": "", "localizationKey": ""}]})";
    const char* options = R"({"DiscountOfferItems": {
        "TankOffers": [{"id": 2, "discount": 10, "endTime": 1700003600}],
        "KitOffers": [{"id": 1, "discount": 10, "endTime": 1700003600}]}})";
    const Halvo::DiscountInfo half(JsonPrefs(R"({"discount": 50, "endTime": 1700003600})"));
    {
        // The blocks keep the two clients apart: the first fixture's destructor resets the shared
        // GameData and Dispatcher before the second one starts.
        CardFixture<VehicleOfferItem> f;
        f.LoadCatalogues(tanks, options);
        f.card->Initialize({static_cast<const VehicleInfo*>(&GameData::vehicleInfos->at(2))});
        GameData::vehicleInfos->at(2).SetDiscount(half);
        Dispatcher::Send<EventId::OnLanguageChange>();
        // The record now has 50 percent off, but the vehicle card is not subscribed and still
        // shows 100 less 10 percent.
        EXPECT_EQ(f.price->Price(), ProfileInfo::Price::Silver(90));
    }
    {
        CardFixture<ConsumableKitOfferItem> f;
        f.LoadCatalogues(tanks, options);
        ConsumableKitInfo& kit = GameData::consumableKitInfos.live()->at(1);
        f.card->Initialize({static_cast<const ConsumableKitInfo*>(&kit)});
        kit.SetDiscount(half);
        Dispatcher::Send<EventId::OnLanguageChange>();
        // The kit card is subscribed, so the event redraws it with 100 less 50 percent.
        EXPECT_EQ(f.price->Price(), ProfileInfo::Price::Silver(50));
    }
}

// Follows ClickAllowed(), the gate that OnBuyClick asks before opening a shop, through a press, a
// drag of 30 and the release: closed while the swipe lasts, open again after it.
TEST(OfferItem, APressDuringASwipeOfTheListOpensNothing) {
    CardFixture<VehicleOfferItem> f;
    f.LoadCatalogues(R"({"tanks": [{"id": 2, "price": {"currency": "Silver", "value": 100}}]})", "{}");
    auto* button = f.Child("btnBuy")->AddComponent<engine::ui::Button>();
    f.card->btnBuy = button;
    auto* area = f.Child("area")->AddComponent<engine::ui::ScrollArea>();
    // The card needs to know its scroll area, since the swipe is made on the area and not on the
    // card.
    f.card->SetScrollableArea(area);
    f.card->Initialize({static_cast<const VehicleInfo*>(&GameData::vehicleInfos->at(2))});
    ASSERT_TRUE(area->PressBackground());
    ASSERT_TRUE(area->Drag(30));
    EXPECT_FALSE(f.card->ClickAllowed());
    ASSERT_TRUE(area->ReleaseBackground());
    EXPECT_TRUE(f.card->ClickAllowed());
}

}  // namespace
