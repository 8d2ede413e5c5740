/*
 * Runs the sale page, its hangar button and a two-page pager on a test clock and feeds them
 * profiles as the server would. The fixture swaps the hooks that ask about the hangar, so a test
 * decides when it is ready, and counts the started and finished events. The cases cover a sale's
 * start, its end by time or by profile, the wait for the hangar, the page's button after the end
 * and the choice of a picture's name.
 */
#include "game/bank/FlashSaleInfoPage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/ui/Label.h"
#include "game/bank/OffersForTests.h"
#include "game/core/time/Clock.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/FlashSale.h"
#include "game/data/HalvoProduct.h"

namespace {

using engine::GameObject;
using offers_testing::OffersClient;
using offers_testing::T0;

// A hangar whose pager knows the main menu and the flash-sale page, with the page and its button.
struct FlashSaleFixture : OffersClient {
    // The lambda reads the field at each call, so a test changes the hangar's state just by
    // setting hangarInitialized.
    core::HookSwap<decltype(HangarPage::isHangarControllerInitialized)> hangarReady{
        HangarPage::isHangarControllerInitialized, [this] { return hangarInitialized; }};
    core::HookSwap<decltype(GUIPager::hangarControllerExists)> hangarExists{GUIPager::hangarControllerExists,
                                                                            [] { return true; }};
    core::HookSwap<decltype(GUIPager::logScreen)> screens{GUIPager::logScreen,
                                                          [](const std::string&, const std::string&) {}};
    core::HookSwap<decltype(GUIPager::reportVisit)> visits{GUIPager::reportVisit,
                                                           [](const std::string&, const std::string&) {}};
    bool hangarInitialized = true;
    FlashSaleInfoPage* page = nullptr;
    ButtonOpenFlashSalePage* button = nullptr;
    engine::ui::Label* buttonTime = nullptr;
    int started = 0;
    int finished = 0;

    FlashSaleFixture() {
        GameObject* pagerObject = GameObject::Create("Pager");
        // The pager stays inactive until its pages are filled in, so it does not wake with an
        // empty list.
        pagerObject->SetActive(false);
        auto* pager = pagerObject->AddComponent<GUIPager>();
        // MainMenu is needed too, because the page's button falls back to it when the sale is
        // over.
        for (const char* name : {"MainMenu", FlashSaleInfoPage::PAGE_NAME}) {
            GUIPager::Page entry;
            entry.name = name;
            entry.objects.emplace_back(GameObject::Create(name));
            pager->pages.push_back(std::move(entry));
        }
        pagerObject->SetActive(true);

        page = GameObject::Create("FlashSaleInfoPage")->AddComponent<FlashSaleInfoPage>();
        page->onFlashSaleStarted += [this] { ++started; };
        page->onFlashSaleFinished += [this] { ++finished; };
        GameObject* buttonObject = GameObject::Create("btnFlashSale");
        // Inactive while it is set up, so its label is in place when Awake runs. The page is made
        // earlier, because Join looks for it when the button wakes.
        buttonObject->SetActive(false);
        button = buttonObject->AddComponent<ButtonOpenFlashSalePage>();
        buttonTime = GameObject::Create("lblTime")->AddComponent<engine::ui::Label>();
        button->lblTime = buttonTime;
        buttonObject->SetActive(true);
        t.Tick();
    }
    // The server's profile changes with the player's flash sale, or without one.
    static void ServerSends(const std::string& sale) {
        // An empty string gives a profile without the FlashSale key, which is how a sale is
        // withdrawn; otherwise the sale's JSON object is inserted as it is.
        ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(
            sale.empty() ? R"({"Gold": 1})" : R"({"Gold": 1, "FlashSale": )" + sale + "}"));
    }
    static std::string Sale(const char* id, std::int64_t end) {
        return std::string(R"({"id": ")") + id + R"(", "lifetimeEnd": )" + std::to_string(end) + "}";
    }
};

TEST(FlashSaleInfoPage, ANewSaleIsAnnouncedOnceAndItsButtonFollowsTheLatestEnd) {
    FlashSaleFixture f;
    EXPECT_FALSE(f.button->gameObject()->activeSelf()) << "no sale, no button";
    FlashSaleFixture::ServerSends(FlashSaleFixture::Sale("gold.medium", T0 + 100));
    EXPECT_TRUE(GUIPager::QueueContainsPage(FlashSaleInfoPage::PAGE_NAME));
    EXPECT_FALSE(ProfileInfo::showFlashSalePage);
    EXPECT_TRUE(f.page->IsFlashSaleGoing());
    EXPECT_TRUE(f.button->gameObject()->activeSelf());
    f.t.TickSeconds(10);
    // The 100 seconds of the sale less the 10 that have passed.
    EXPECT_EQ(f.buttonTime->text(), Clock::GetTimerString(90, false));

    // The same id with a later end: 11 seconds have passed by the last check, so 500 - 11 = 489 is
    // shown, and started stays at 1.
    FlashSaleFixture::ServerSends(FlashSaleFixture::Sale("gold.medium", T0 + 500));
    EXPECT_FALSE(ProfileInfo::showFlashSalePage) << "the same sale again is not news";
    f.t.TickSeconds(1);
    EXPECT_EQ(f.started, 1);
    EXPECT_EQ(f.buttonTime->text(), Clock::GetTimerString(489, false));
}

TEST(FlashSaleInfoPage, TheLastSecondHidesTheButtonAndTakesTheSaleFromTheProfile) {
    FlashSaleFixture f;
    FlashSaleFixture::ServerSends(FlashSaleFixture::Sale("gold.medium", T0 + 3));
    ASSERT_TRUE(f.button->gameObject()->activeSelf());
    // A sale of 3 seconds has less than 1 left by the fourth, so a tick ends it. That tick also
    // unsubscribes the page, so finished is 1 and not more.
    f.t.TickSeconds(4);
    EXPECT_FALSE(f.button->gameObject()->activeSelf());
    EXPECT_EQ(ProfileInfo::CurrentFlashSale(), nullptr);
    EXPECT_FALSE(f.page->IsFlashSaleGoing());
    EXPECT_EQ(f.finished, 1);
}

TEST(FlashSaleInfoPage, AProfileWithoutTheSaleEndsIt) {
    FlashSaleFixture f;
    FlashSaleFixture::ServerSends(FlashSaleFixture::Sale("gold.medium", T0 + 100));
    // No time passes between the two profiles, so the end comes from FollowProfile and not from a
    // tick.
    FlashSaleFixture::ServerSends("");
    EXPECT_FALSE(f.button->gameObject()->activeSelf());
    EXPECT_EQ(f.finished, 1);
}

// A profile read before the hangar is ready waits for it: the sale starts with the page's first look.
TEST(FlashSaleInfoPage, OutsideAReadyHangarTheProfileIsLeftForLater) {
    FlashSaleFixture f;
    f.hangarInitialized = false;
    FlashSaleFixture::ServerSends(FlashSaleFixture::Sale("gold.medium", T0 + 100));
    EXPECT_FALSE(f.page->IsFlashSaleGoing());
    EXPECT_FALSE(GUIPager::QueueContainsPage(FlashSaleInfoPage::PAGE_NAME));
    f.hangarInitialized = true;
    // The second profile gives the page another look; the first one left showFlashSalePage
    // untouched, so the page is queued now.
    FlashSaleFixture::ServerSends(FlashSaleFixture::Sale("gold.medium", T0 + 100));
    EXPECT_TRUE(f.page->IsFlashSaleGoing());
    EXPECT_TRUE(GUIPager::QueueContainsPage(FlashSaleInfoPage::PAGE_NAME)) << "the announcement was kept";
}

TEST(FlashSaleInfoPage, ThePagesButtonAfterTheSaleLeadsToTheMainMenu) {
    FlashSaleFixture f;
    FlashSaleFixture::ServerSends(FlashSaleFixture::Sale("gold.medium", T0 + 2));
    f.t.TickSeconds(3);
    // The page is made active first, so that ending on MainMenu proves the click moved the pager.
    GUIPager::SetActivePage(FlashSaleInfoPage::PAGE_NAME, false, -1);
    f.page->OnClick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu");
}

// Without a picture of its own a pack shows its currency and its place among the active packs of its kind
// by amount; inactive packs and those of the other currency take no place.
TEST(FlashSaleInfoPage, APackWithoutAPictureIsNamedAfterItsPlaceAmongItsKind) {
    OffersClient client;
    OffersClient::LoadCatalogues(R"({"tanks": []})", R"({"DonateCatalog": [
        {"id": "gold.huge", "type": "Gold", "price": {"currency": "Gold", "value": 5000}, "isActive": true},
        {"id": "gold.big", "type": "Gold", "price": {"currency": "Gold", "value": 1200}, "isActive": true},
        {"id": "gold.old", "type": "Gold", "price": {"currency": "Gold", "value": 50}, "isActive": false},
        {"id": "silver.small", "type": "Silver", "price": {"currency": "Silver", "value": 10}, "isActive": true},
        {"id": "gold.small", "type": "Gold", "price": {"currency": "Gold", "value": 100}, "isActive": true},
        {"id": "gold.medium", "type": "Gold", "price": {"currency": "Gold", "value": 500}, "isActive": true,
         "spriteName": "gold_sale"}]})");
    // The active gold packs by amount are 100, 500, 1200 and 5000, so 1200 has index 2. The
    // inactive 50 is skipped, while gold.medium takes index 1 although it has a picture of its
    // own.
    EXPECT_EQ(FlashSaleInfoPage::PictureName(GameData::productCatalog->at("gold.big")), "gold_2");
    // This is the only active silver pack, so its index is 0.
    EXPECT_EQ(FlashSaleInfoPage::PictureName(GameData::productCatalog->at("silver.small")), "silver_0");
    EXPECT_EQ(FlashSaleInfoPage::PictureName(GameData::productCatalog->at("gold.medium")), "gold_sale");
}

}  // namespace
