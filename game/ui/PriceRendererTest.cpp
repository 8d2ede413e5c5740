/*
 * Drives the price, old-price, discount and balance widgets through their public setters and
 * checks what the player would see: label text, sprite names, colours and active flags. The
 * fixture builds a test engine, a Dispatcher, a small coin sprite collection and a US English
 * culture, and each test wires its widget by hand from the Make helpers. Where a widget may read
 * its references on waking, the test keeps its object inactive until the wiring is done.
 */
#include "game/ui/PriceRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCollection.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Culture.h"
#include "game/core/tools/MiscTools.h"
#include "game/ui/MoneyWidgets.h"

namespace {

using engine::GameObject;
using Price = ProfileInfo::Price;

class PriceWidgetsTest : public ::testing::Test {
protected:
    PriceWidgetsTest() {
        engine::ui::SpriteCollections::Register(
            engine::ui::SpriteCollection("Coins", {{"gold", {16, 16}}, {"silver", {16, 16}}}));
        // Grouping depends on the player culture: en-US turns 12500 into "12,500", the form the
        // expected texts use.
        MiscTools::SetPlayerCulture(core::Culture::Find("en-US"));
    }
    // The culture is set through a static call and would outlive the fixture, so it is reset for
    // the tests that follow.
    ~PriceWidgetsTest() override { MiscTools::SetPlayerCulture(nullptr); }

    engine::ui::Label* MakeLabel(const std::string& name) {
        auto* label = GameObject::Create(name)->AddComponent<engine::ui::Label>();
        label->SetInlineStyling(true);
        return label;
    }
    engine::ui::Sprite* MakeCoins(const std::string& name) {
        auto* sprite = GameObject::Create(name)->AddComponent<engine::ui::Sprite>();
        sprite->SetCollection("Coins");
        return sprite;
    }
    // The coin and amount objects get names derived from the price's own, so a test that builds
    // two prices can tell their parts apart.
    PriceRenderer* MakePrice(const std::string& name) {
        auto* renderer = GameObject::Create(name)->AddComponent<PriceRenderer>();
        renderer->sprCoins = MakeCoins(name + "Coins");
        renderer->amount = MakeLabel(name + "Amount");
        return renderer;
    }
    // Compares the text without its inline colour codes; text() is used instead where a test
    // expects none.
    static std::string Shown(const engine::ui::Label* label) { return label->PlainText(); }

    // Members are built in declaration order, so the engine exists before the Dispatcher object is
    // created in it.
    engine::testing::TestEngine t;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
};

TEST_F(PriceWidgetsTest, APriceShowsItsCoinAndTheGroupedAmountInTheCurrencyColour) {
    PriceRenderer* renderer = MakePrice("Price");
    // Half transparency is set before the price so that the later check can show the currency
    // colour leaves the label's alpha alone.
    renderer->amount->SetAlpha(0.5F);
    renderer->SetPrice(Price::Gold(12500));
    EXPECT_EQ(renderer->sprCoins->spriteName(), "gold");
    EXPECT_EQ(Shown(renderer->Amount()), "12,500");
    // Stops the test here when there is no colour run, because the next line indexes the first
    // one.
    ASSERT_FALSE(renderer->Amount()->ColorRuns().empty());
    const engine::Color shown = renderer->Amount()->ColorRuns()[0].color;
    const engine::Color gold = Price::Gold(1).MoneySpecificColor();
    // Both colours are rebuilt from r, g and b only, which keeps alpha out of the comparison.
    EXPECT_EQ(engine::Color(shown.r, shown.g, shown.b), engine::Color(gold.r, gold.g, gold.b));
    EXPECT_FLOAT_EQ(renderer->Amount()->alpha(), 0.5F);
    // A new price replaces the colour code rather than adding one.
    renderer->SetPrice(Price::Silver(7));
    EXPECT_EQ(renderer->sprCoins->spriteName(), "silver");
    EXPECT_EQ(Shown(renderer->Amount()), "7");

    // No price leaves the last amount standing rather than clearing the label.
    renderer->SetPrice(std::nullopt);
    EXPECT_EQ(Shown(renderer->Amount()), "7");
}

TEST_F(PriceWidgetsTest, TheExtendedPriceSwitchesTheSpritesOfItsCurrencyAndMayKeepTheLabelColour) {
    auto* renderer = GameObject::Create("PriceEx")->AddComponent<PriceRendererEx>();
    renderer->amount = MakeLabel("Amount");
    // With the currency colour off the label holds the bare amount, which is why text() itself can
    // be compared with "1,500" below.
    renderer->useGameSpecificAmountLabelColor = false;
    engine::ui::Sprite* goldIcon = MakeCoins("goldIcon");
    engine::ui::Sprite* silverIcon = MakeCoins("silverIcon");
    renderer->goldSprites.emplace_back(goldIcon);
    renderer->silverSprites.emplace_back(silverIcon);
    renderer->SetPrice(Price::Silver(1500));
    EXPECT_FALSE(goldIcon->gameObject()->activeSelf());
    EXPECT_TRUE(silverIcon->gameObject()->activeSelf());
    EXPECT_EQ(renderer->Amount()->text(), "1,500");
    renderer->SetPrice(Price::Gold(3));
    EXPECT_TRUE(goldIcon->gameObject()->activeSelf());
    EXPECT_FALSE(silverIcon->gameObject()->activeSelf());
}

TEST_F(PriceWidgetsTest, AnOldPriceIsCrossedByALineAsWideAsItsTextAndFortyUnits) {
    GameObject* object = GameObject::Create("OldPrice");
    // Inactive while its references are filled in, so waking happens with all of them in place.
    object->SetActive(false);
    auto* old = object->AddComponent<OldPriceRenderer>();
    old->wrapper = GameObject::Create("Wrapper");
    old->oldPriceAmount = MakeLabel("OldAmount");
    old->sprRedLine = GameObject::Create("Line")->AddComponent<engine::ui::SlicedSprite>();
    old->sprRedLine->SetDimensions(engine::Vector2(10, 6));
    // The red should give way to the currency colour while the unusual alpha of 0.25 should
    // survive.
    old->sprRedLine->SetColor(engine::Color(1, 0, 0, 0.25F));
    old->oldCurrencyCoins = MakeCoins("OldCoins");
    old->colorizeCrossedLineAsMoneyLabel = true;
    object->SetActive(true);

    old->SetOldPrice(Price::Gold(12500));
    // The expected width is measured from the plain amount, so colour codes in the label must not
    // widen the line.
    const float width = old->oldPriceAmount->MeshDimensionsForString("12,500").x;
    EXPECT_GT(width, 0);
    // The line overhangs the measured text by 40 units in total, and its height of 6 is not
    // touched.
    EXPECT_FLOAT_EQ(old->sprRedLine->dimensions().x, width + 40);
    EXPECT_FLOAT_EQ(old->sprRedLine->dimensions().y, 6);
    EXPECT_EQ(Shown(old->oldPriceAmount.get()), "12,500");
    EXPECT_EQ(old->oldCurrencyCoins->spriteName(), "gold");
    const engine::Color gold = Price::Gold(1).MoneySpecificColor();
    EXPECT_EQ(old->sprRedLine->color(), engine::Color(gold.r, gold.g, gold.b, 0.25F));

    // Changing the amount alone must refit the line too, here to the much narrower "1".
    old->SetOldPriceAmount("1");
    EXPECT_FLOAT_EQ(old->sprRedLine->dimensions().x,
                    old->oldPriceAmount->MeshDimensionsForString("1").x + 40);
    // A language change fits the line to the label's text again.
    old->oldPriceAmount->SetText("123456789");
    Dispatcher::Send<EventId::OnLanguageChange>();
    EXPECT_FLOAT_EQ(old->sprRedLine->dimensions().x,
                    old->oldPriceAmount->MeshDimensionsForString("123456789").x + 40);

    // This is the renderer's own switch, and it acts on the wrapper object.
    old->SetActive(false);
    EXPECT_FALSE(old->wrapper->activeSelf());
}

TEST_F(PriceWidgetsTest, ADiscountKeepsTheShownPriceForNothingAndHidesTheOldPriceOffSale) {
    auto* discount = GameObject::Create("Discount")->AddComponent<DiscountRenderer>();
    discount->curPrice = MakePrice("Cur");
    discount->oldPrice = MakePrice("Old");
    discount->lblBuy = MakeLabel("lblBuy");
    discount->hideBuyLabelOnSale = true;
    discount->crossedLine = GameObject::Create("Line")->AddComponent<engine::ui::SlicedSprite>();
    discount->colorizeCrossedLineAsMoneyLabel = true;

    // On sale both prices show, and the buy label makes way because hideBuyLabelOnSale is set.
    discount->SetupPrices(Price::Gold(80), Price::Gold(100), true);
    EXPECT_EQ(Shown(discount->curPrice->Amount()), "80");
    EXPECT_EQ(Shown(discount->oldPrice->Amount()), "100");
    EXPECT_FALSE(discount->lblBuy->gameObject()->activeSelf());

    // A price of 0 does not overwrite the 80 already shown, while the cleared sale flag hides the
    // old price and brings the buy label back.
    discount->SetupPrices(Price::Gold(0), Price::Gold(100), false);
    EXPECT_EQ(Shown(discount->curPrice->Amount()), "80");
    EXPECT_FALSE(discount->oldPrice->gameObject()->activeSelf());
    EXPECT_TRUE(discount->lblBuy->gameObject()->activeSelf());

    // The sale flag alone is not enough: without an old price that part stays hidden, and the
    // current price still reads 80.
    discount->SetupPrices(std::nullopt, std::nullopt, true);
    EXPECT_FALSE(discount->oldPrice->gameObject()->activeSelf());
    EXPECT_EQ(Shown(discount->curPrice->Amount()), "80");
}

TEST_F(PriceWidgetsTest, MoneyIconsAndBalancesFollowTheirValues) {
    GameObject* object = GameObject::Create("Icon");
    auto* icon = object->AddComponent<MoneyIcon>();
    icon->goGoldIcon = GameObject::Create("gold");
    icon->goSilverIcon = GameObject::Create("silver");
    // The icons take their first state during this frame, with silver as the default.
    t.Tick();
    EXPECT_FALSE(icon->goGoldIcon->activeSelf());
    EXPECT_TRUE(icon->goSilverIcon->activeSelf());
    icon->SetIsGold(true);
    EXPECT_TRUE(icon->goGoldIcon->activeSelf());
    // Setting the same value leaves the icons as they are.
    icon->goSilverIcon->SetActive(true);
    icon->SetIsGold(true);
    EXPECT_TRUE(icon->goSilverIcon->activeSelf());

    HV::Models::MoneyIcon model(MakeCoins("model"));
    model.SetCurrency(ProfileInfo::PriceCurrency::Gold);
    EXPECT_EQ(model.sprMoney->spriteName(), "gold");
    // The value 7 is stored and returned as given, but the sprite keeps the last one it was set
    // to, "gold".
    model.SetCurrency(static_cast<ProfileInfo::PriceCurrency>(7));
    EXPECT_EQ(model.sprMoney->spriteName(), "gold");
    EXPECT_EQ(static_cast<int>(model.Currency()), 7);

    // Profile data is static and is filled in before the balance object goes active, so the first
    // text already shows 5,000.
    ProfileInfo::silver = 5000;
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    GameObject* balance = GameObject::Create("Balance");
    balance->SetActive(false);
    auto* updater = balance->AddComponent<MoneyUpdater>();
    updater->goldLable = MakeLabel("gold");
    updater->silverLable = MakeLabel("silver");
    balance->SetActive(true);
    EXPECT_EQ(updater->silverLable->text(), "5,000");
    // The labels follow the profile without a call to the updater: gold changes while silver keeps
    // its text, then spending 1000 of 5000 silver leaves 4,000.
    ASSERT_TRUE(ProfileInfo::ReplenishBalance(Price::Gold(1200)));
    EXPECT_EQ(updater->goldLable->text(), "1,200");
    EXPECT_EQ(updater->silverLable->text(), "5,000");
    ASSERT_TRUE(ProfileInfo::WriteoffBalance(Price::Silver(1000)));
    EXPECT_EQ(updater->silverLable->text(), "4,000");
}

}  // namespace
