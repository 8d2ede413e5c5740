/*
 * Checks the Vip tab against real pack objects: order and texts of the packs, offers and renewals,
 * blinking, the header timer and scrolling to a pack. The fixture starts the engine, loads the
 * texts and fills the static product catalogue; its destructor resets that shared state for the
 * next test. A test sets offers, renewals or VIP through GameData and ProfileInfo, builds a tab
 * with MakeTab, and reads the result from labels, colours or the scroll value. Marks have to be
 * assigned before the first SetActive(true), because the tab collects them once.
 */
#include "game/bank/VIPBankTab.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TiledSprite.h"
#include "game/bank/FuelBarManager.h"
#include "game/bank/VIPItem.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/HalvoProduct.h"
#include "game/data/JsonView.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VIPOffer.h"
#include "game/data/VIPRenewal.h"
#include "game/ui/Factory.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"

namespace {

using engine::GameObject;

// A parse error fails the test with the parser's message, but the node is still returned and the
// test goes on.
core::JsonNode Json(const std::string& text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// The Vip tab over the content's pack template, with the game's English texts; the catalogue holds VIP
// periods of 7, 30 and 90 days (the 30-day one without a picture name), an inactive one and a gold pack.
class VIPBankTabTest : public ::testing::Test {
protected:
    // Members are built in the order declared, so the engine exists before the game objects below
    // are created and is destroyed after them.
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    Dispatcher* bus = GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    GameData* gameData = GameObject::Create("GameData")->AddComponent<GameData>();

    VIPBankTabTest() {
        Localizer::ResetForTests();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The tests compare finished texts such as "90 days", so the fixture ticks until the
        // localizer has loaded.
        engine.TickUntil([] { return Localizer::Loaded(); });
        gameData->currentTimeStamp = Now() - GameData::TIME_BUGFIX_1970_SECONDS;
        // Neither this order nor the order of the ids is longest first, so the expected order has
        // to come from the tab's sorting. The quarter's type is written in lower case and must
        // still count as Vip.
        for (const char* product : {
                 R"({"id": "vip.week", "type": "Vip", "isActive": true, "vipSeconds": 604800, "spriteName": "vip_7",
                     "costForPlayer": 2.99, "currency": "USD"})",
                 R"({"id": "vip.month", "type": "Vip", "isActive": true, "vipSeconds": 2592000, "spriteName": "",
                     "costForPlayer": 7.99, "currency": "USD"})",
                 R"({"id": "vip.old", "type": "Vip", "isActive": false, "vipSeconds": 86400})",
                 R"({"id": "vip.quarter", "type": "vip", "isActive": true, "vipSeconds": 7776000,
                     "spriteName": "vip_90", "costForPlayer": 19.99, "currency": "USD"})",
                 R"({"id": "gold.small", "type": "Gold", "isActive": true, "vipSeconds": 0,
                     "price": {"currency": "Gold", "value": 100}})"}) {
            // The node is a named variable because the view reads from it while the record is
            // built.
            const core::JsonNode node = Json(product);
            HalvoProduct record(JsonView(node));
            GameData::productCatalog->try_emplace(record.ID, record);
        }
    }
    // The catalogue, offers and VIP state are static and would otherwise leak into the next test.
    // This body runs before the members are destroyed, so the engine is still there during the
    // resets.
    ~VIPBankTabTest() override {
        Dispatcher::ResetForTests();
        Localizer::ResetForTests();
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
    }

    // A fixed time keeps the offer and VIP expiry checks independent of the machine's clock.
    static constexpr double Now() { return 1'700'000'000; }

    VIPBankTab* MakeTab() {
        GameObject* page = GameObject::Create("pageVip");
        // The page is put together while inactive and switched on once the factory and wrapper are
        // set, so the tab does not come into view half wired.
        page->SetActive(false);
        auto* tab = page->AddComponent<VIPBankTab>();
        GameObject* wrapper = GameObject::Create("Wrapper", page->transform());
        GameObject* listObject = GameObject::Create("List", wrapper->transform());
        auto* area = listObject->AddComponent<engine::ui::ScrollArea>();
        // Half of this length, 410, is what the centring test subtracts from a pack's position.
        area->SetVisibleAreaLength(820);
        auto* list = listObject->AddComponent<Factory>();
        list->prefab = engine::Resources::Load<engine::Template>("DeepReign/GUIPrefabs/Bank/VIPItem");
        EXPECT_NE(list->prefab.get(), nullptr);
        list->itemsParent = listObject->transform();
        list->rows = 1;
        list->scrollableArea = area;
        tab->factory = list;
        tab->wrapper = wrapper;
        page->SetActive(true);
        engine.Tick();
        return tab;
    }
    // Returns the packs in list order. The pointers belong to the list, and another
    // CreateOrUpdateItems destroys the packs they point to.
    static std::vector<VIPItem*> Packs(const VIPBankTab& tab) {
        std::vector<VIPItem*> packs;
        for (IItem* item : tab.factory->Items())
            if (auto* pack = dynamic_cast<VIPItem*>(item))
                packs.push_back(pack);
        return packs;
    }
    // What the pack's duration reads: its days, and the crossed-out ones when shown.
    static std::string Shown(const VIPItem& pack) {
        const OldPriceRenderer& old = *pack.oldPriceRenderer;
        return pack.expirationLabel->text() +
               (old.wrapper->activeSelf() ? " over " + old.OldPriceAmount() : std::string());
    }
    // Adds the given days to the month pack: 7 makes 30 days into 37. The offers end an hour after
    // the fixed time, so they are running when the tab is built.
    static void RunVipOffer(int32_t extraDays) {
        GameData::vipOffers->emplace_back(
            JsonView(Json(R"({"id": "vip.month", "durationDiff": )" + std::to_string(extraDays) + "}")));
        GameData::offersEndTime = static_cast<int64_t>(Now()) + 3600;
    }
    // VIP runs for one more day from the fixed time. A failed ASSERT leaves only this helper, not
    // the test that called it.
    static void MakeVip() {
        ProfileInfo::SetVIPExpirationDate(static_cast<int32_t>(Now()) + 86400);
        ASSERT_TRUE(ProfileInfo::IsPlayerVIP());
    }
};

TEST_F(VIPBankTabTest, ActiveVipPeriodsStandLongestFirstWithTheirDaysPicturesAndStorePrices) {
    VIPBankTab* tab = MakeTab();
    tab->CreateOrUpdateItems();
    const std::vector<VIPItem*> packs = Packs(*tab);
    // ASSERT rather than EXPECT, since the loop below indexes the expected rows by pack and must
    // not run past three. The inactive period and the gold pack are the two that have to be
    // missing.
    ASSERT_EQ(packs.size(), 3u) << log.Text();
    // priceLabel is the name of the label's object: besides the price text, the pack must use the
    // label meant for its own length.
    const struct {
        const char* id;
        const char* days;
        const char* picture;
        const char* price;
        const char* priceLabel;
    } expected[] = {{"vip.quarter", "90 days", "vip_90", "$19.99", "lblBuyVip90"},
                    {"vip.month", "30 days", "vip_30", "$7.99", "lblBuyVip30"},
                    {"vip.week", "7 days", "vip_7", "$2.99", "lblBuyVip7"}};
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(packs[i]->GetUniqId(), expected[i].id);
        EXPECT_EQ(Shown(*packs[i]), expected[i].days);
        EXPECT_EQ(packs[i]->customDaySprite->spriteName(), expected[i].picture);
        EXPECT_EQ(packs[i]->localizedPrice->text(), expected[i].price);
        EXPECT_EQ(packs[i]->localizedPrice->gameObject()->name(), expected[i].priceLabel);
    }
}

TEST_F(VIPBankTabTest, ARunningVipOfferShowsTheLongerPeriodOverTheUsualOneUntilTheOffersEnd) {
    RunVipOffer(7);
    VIPBankTab* tab = MakeTab();
    tab->CreateOrUpdateItems();
    // The month stands second, between 90 and 7 days. The reference stays usable through the test
    // because the list is not rebuilt.
    VIPItem& month = *Packs(*tab)[1];
    ASSERT_EQ(month.GetUniqId(), "vip.month");
    EXPECT_EQ(Shown(month), "37 over 30 days");
    EXPECT_EQ(Shown(*Packs(*tab)[2]), "7 days") << "the offer is for the month only";

    // The end moves to one second in the past, and the handler is called directly instead of
    // waiting for the time to run out.
    GameData::offersEndTime = static_cast<int64_t>(Now()) - 1;
    month.OffersEndTimeHandler();
    EXPECT_EQ(Shown(month), "30 days");

    // The offer is made to run again first, so the discount limit is the only thing left that can
    // hide it.
    GameData::offersEndTime = static_cast<int64_t>(Now()) + 3600;
    ProfileInfo::SetIsVIPDiscountLimitReached(true);
    month.UpdateElements();
    EXPECT_EQ(Shown(month), "30 days") << "past the discount limit no offer shows";
}

TEST_F(VIPBankTabTest, AVipPlayerSeesTheRenewalsLengthWhereItDiffersFromTheUsualOne) {
    // Lengths are in seconds: 2592000 / 86400 is 30 days, the usual period, and 3888000 / 86400 is
    // 45. The last case repeats the longer renewal without VIP, to show that the renewal applies
    // to VIP players only.
    const struct {
        const char* name;
        int32_t renewalSeconds;
        bool vip;
        const char* shown;
    } cases[] = {
        {"the same length", 2'592'000, true, "30 days"},
        {"a longer renewal", 3'888'000, true, "45 over 30 days"},
        {"not VIP yet", 3'888'000, false, "30 days"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the VIP that an earlier case set; without it the last case would still run as a
        // VIP player.
        ProfileInfo::ResetForTests();
        if (c.vip)
            MakeVip();
        // assign replaces the renewal of the previous case instead of adding a second one for the
        // same product.
        GameData::vipRenewals->assign({VIPRenewal("vip.month", c.renewalSeconds)});
        VIPBankTab* tab = MakeTab();
        tab->CreateOrUpdateItems();
        EXPECT_EQ(Shown(*Packs(*tab)[1]), c.shown);
    }
}

TEST_F(VIPBankTabTest, ShownToAPlayerWithoutVipTheMarksBlinkAndHidingRestoresTheirColours) {
    VIPBankTab* tab = MakeTab();
    auto* levelMark = GameObject::Create("icoVipUserLevel")->AddComponent<engine::ui::Sprite>();
    // Both colours differ from white, and this one is partly transparent, so a restore that merely
    // wrote a default colour or full alpha would fail.
    levelMark->SetColor(engine::Color(0.9f, 0.7f, 0.2f, 0.8f));
    auto* other = GameObject::Create("vipCans")->AddComponent<engine::ui::Label>();
    other->SetColor(engine::Color(0.2f, 0.4f, 0.9f, 1.0f));
    // One mark goes through the sprite list and the other through the interface elements, so both
    // halves of the restore are covered, including the colour index that continues from one to the
    // other.
    tab->icoVipUserLevel = levelMark;
    tab->otherBlinkingElementsGameObjects = {engine::Ref<GameObject>(other->gameObject())};

    tab->SetActive(true);
    EXPECT_TRUE(VIPBankTab::IsOnScreen());
    engine.Tick();
    EXPECT_TRUE(tab->IsBlinking());
    EXPECT_FLOAT_EQ(levelMark->color().a, 0.0f) << "the blink starts hidden";
    EXPECT_FLOAT_EQ(other->color().a, 0.0f);

    tab->SetActive(false);
    EXPECT_FALSE(VIPBankTab::IsOnScreen());
    EXPECT_FALSE(tab->IsBlinking());
    EXPECT_EQ(levelMark->color(), engine::Color(0.9f, 0.7f, 0.2f, 0.8f));
    EXPECT_EQ(other->color(), engine::Color(0.2f, 0.4f, 0.9f, 1.0f));

    // VIP is gained while the tab is hidden, so what is checked is that showing it starts no
    // blinking, not that a running blink stops.
    MakeVip();
    tab->SetActive(true);
    engine.Tick();
    EXPECT_FALSE(tab->IsBlinking()) << "a VIP player has what the marks show";
    EXPECT_FLOAT_EQ(levelMark->color().a, 0.8f);
}

TEST_F(VIPBankTabTest, ATabSelectedBeforeItsPageIsInViewBlinksOnceItComesIntoView) {
    VIPBankTab* tab = MakeTab();
    tab->icoVipUserLevel = GameObject::Create("icoVipUserLevel")->AddComponent<engine::ui::Sprite>();
    tab->gameObject()->SetActive(false);
    // Selected while its object is inactive, the tab may only note that blinking is due. The log
    // check makes sure it did not try to start a routine.
    tab->SetActive(true);
    EXPECT_FALSE(tab->IsBlinking());
    EXPECT_FALSE(log.Contains("Coroutine couldn't be started")) << log.Text();
    tab->gameObject()->SetActive(true);
    // No tick is needed in between: OnEnable starts the routines as the object becomes active.
    EXPECT_TRUE(tab->IsBlinking());
    // Hiding clears the on-screen flag, and no start is pending, so coming into view again must
    // leave the marks still.
    tab->SetActive(false);
    tab->gameObject()->SetActive(false);
    tab->gameObject()->SetActive(true);
    EXPECT_FALSE(tab->IsBlinking()) << "hidden meanwhile: nothing is left to start";
}

TEST_F(VIPBankTabTest, ATabShownTwiceLeavesNoMarkBlinkingOnceHidden) {
    VIPBankTab* tab = MakeTab();
    auto* levelMark = GameObject::Create("icoVipUserLevel")->AddComponent<engine::ui::Sprite>();
    tab->icoVipUserLevel = levelMark;
    tab->SetActive(true);
    engine.Tick();
    // The second showing finds routines already running. They must be stopped before new ones are
    // stored, or hiding the tab would leave a set behind that nothing remembers.
    tab->SetActive(true);
    tab->SetActive(false);
    // The blink interval is one second, so checks over three seconds meet both phases; a leftover
    // routine would show as alpha 0 in one of them.
    for (int second = 0; second < 3; ++second) {
        engine.TickSeconds(1.0);
        EXPECT_FLOAT_EQ(levelMark->color().a, 1.0f) << "after " << second + 1 << " seconds";
    }
}

// The top panel's VIP cans are what VIP adds to the tank: they blink with the marks, and come back as they were.
TEST_F(VIPBankTabTest, TheTopPanelsVipFuelCansBlinkWithTheMarksAndGetBackTheirColour) {
    VIPBankTab* tab = MakeTab();
    GameObject* barObject = GameObject::Create("FuelBar");
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<FuelBarManager>();
    engine::ui::TiledSprite* vipCans = nullptr;
    // Fills the bar's three can fields while the bar is inactive and remembers the VIP sprite, the
    // one whose colour is checked.
    for (auto [name, field] :
         {std::pair{"CommonCans", &bar->commonFuelCan}, std::pair{"VipCans", &bar->vipFuelCan},
          std::pair{"EmptyCans", &bar->emptyFuelCan}}) {
        GameObject* can = GameObject::Create(name, barObject->transform());
        auto* sprite = can->AddComponent<engine::ui::TiledSprite>();
        *field = can;
        if (field == &bar->vipFuelCan)
            vipCans = sprite;
    }
    barObject->SetActive(true);
    const engine::Color before = engine::Color(0.9f, 0.8f, 0.3f, 0.9f);
    // Set before the tab is first shown, since that is when the colour to restore is recorded.
    vipCans->SetColor(before);
    auto* levelMark = GameObject::Create("icoVipUserLevel")->AddComponent<engine::ui::Sprite>();
    tab->icoVipUserLevel = levelMark;
    tab->fuelBarManagerFromTopPanel = bar;

    tab->SetActive(true);
    engine.Tick();
    EXPECT_FLOAT_EQ(vipCans->color().a, 0.0f);
    EXPECT_FLOAT_EQ(levelMark->color().a, 0.0f);
    // After one interval the cans are shown at alpha 1, not at their own 0.9. The comparison with
    // `before` further down therefore passes only if the recorded colour was written back.
    engine.TickSeconds(1.0);
    EXPECT_FLOAT_EQ(vipCans->color().a, 1.0f) << "it blinks on, as the marks do";
    tab->SetActive(false);
    EXPECT_EQ(vipCans->color(), before);
    // This mark was given no colour, so it has to return to the sprite's default white.
    EXPECT_EQ(levelMark->color(), engine::Color::white());
}

TEST_F(VIPBankTabTest, TheTimerOfTheHeaderShowsOnlyForAVipPlayer) {
    VIPBankTab* tab = MakeTab();
    tab->lblVipTimer = GameObject::Create("lblVipTimer")->AddComponent<engine::ui::Label>();
    tab->SetActive(true);
    EXPECT_FALSE(tab->lblVipTimer->gameObject()->activeSelf());
    // The tab is not shown again here: the timer can appear only because the VIP change travels
    // over the bus to OnVipStatusUpdated, which refreshes the header.
    MakeVip();
    EXPECT_TRUE(tab->lblVipTimer->gameObject()->activeSelf()) << "the VIP change reaches the shown tab";
}

TEST_F(VIPBankTabTest, GoToNeededOfferCentresThePackAndIgnoresAnUnknownProduct) {
    VIPBankTab* tab = MakeTab();
    tab->CreateOrUpdateItems();
    engine.Tick();
    engine::ui::ScrollArea* area = tab->factory->ScrollableArea();
    area->SetContentLength(2000);
    // A value other than 0 makes it visible if an unknown id moved the list back to its start.
    area->SetValue(0.25f);
    tab->GoToNeededOffer("vip.unknown");
    EXPECT_FLOAT_EQ(area->Value(), 0.25f);

    VIPItem& week = *Packs(*tab)[2];
    // The position is set by hand to give known numbers: (1000 - 410) / (2000 - 820) is 590 /
    // 1180, or 0.5, which puts the pack in the middle of the view.
    week.transform()->SetLocalPosition(engine::Vector3(1000, 0, 0));
    tab->GoToNeededOffer("vip.week");
    EXPECT_FLOAT_EQ(area->Value(), (1000.0f - 410.0f) / (2000.0f - 820.0f));
    // At x 100 the offset is 100 - 410 = -310. The list cannot scroll before its start, so the
    // value has to be 0 rather than negative.
    week.transform()->SetLocalPosition(engine::Vector3(100, 0, 0));
    tab->GoToNeededOffer("vip.week");
    EXPECT_FLOAT_EQ(area->Value(), 0.0f) << "clamped at the start";
}

}  // namespace
