/*
 * Plays the bank page in a whole client: in from the main menu's balances, between tabs, back out,
 * and through a purchase. The fixture brings the client to the main menu, and each test then
 * enters by OpenFromMainMenu and ticks until the page or the balance has changed. Packs gives the
 * tests the items behind a tab, so that they can press their buttons and compare their ids and
 * prices. The captured log is the second witness, for what the bank says it did.
 */
#include "game/bank/Bank.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/app/TestClients.h"
#include "game/bank/CurrencyBankTab.h"
#include "game/bank/CurrencyItem.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/services/StorePurchases.h"
#include "game/ui/GUIPager.h"
#include "game/ui/PriceRenderer.h"

namespace {

using Tab = Bank::Tab;

// A limit on waiting, not a duration: TickUntil gets it together with a condition that may be met
// much earlier.
constexpr int kFrames = 3000;

// Lists a tab's packs in the factory's own order, which the tests rely on when they pick one by
// index. Items that are not a CurrencyItem are left out, and the list is empty while there is no
// bank, no such tab or no factory. The pointers are borrowed from the factory.
std::vector<CurrencyItem*> Packs(Tab tab) {
    std::vector<CurrencyItem*> packs;
    const BankTab* controller = Bank::Instance() ? Bank::Instance()->TabController(tab) : nullptr;
    if (!controller || !controller->factory)
        return packs;
    for (IItem* item : controller->factory->Items())
        if (auto* pack = dynamic_cast<CurrencyItem*>(item))
            packs.push_back(pack);
    return packs;
}

// Finds a balance button by the name of its game object and skips empty entries; null means that
// no button has the name. The hangar must exist, as its instance is used without a check.
engine::ui::Button* MainMenuButton(const std::string& name) {
    for (const engine::Ref<engine::ui::Button>& button : HangarController::Instance()->btnBank)
        if (button && button->gameObject()->name() == name)
            return button.get();
    return nullptr;
}

// A player in the hangar of the title's own content, served by the stand-in game server and store.
class BankClientTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may take the main
    // menu and an initialised bank for granted.
    void SetUp() override {
        clients.Add();
        ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kFrames))
            << log.Text();
        ASSERT_EQ(GUIPager::ActivePageName(), "MainMenu");
        ASSERT_TRUE(Bank::IsInitialized());
    }

    // False means either that no such button exists or that the page did not come up within 60
    // frames. Only the page is waited for, so callers check the tab themselves.
    bool OpenFromMainMenu(const std::string& button) {
        engine::ui::Button* balance = MainMenuButton(button);
        if (!balance)
            return false;
        balance->Click();
        return clients.Clients().TickUntil([] { return GUIPager::ActivePageName() == Bank::PAGE_NAME; }, 60);
    }

    // Declared before the clients, so it is built first and destroyed last and can hear them from
    // start to end.
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
};

TEST_F(BankClientTest, TheMainMenuBalancesOpenTheBankOnTheirTabWithTheStoresPrices) {
    ASSERT_TRUE(OpenFromMainMenu("btnGold")) << log.Text();
    EXPECT_EQ(Bank::Instance()->CurrentTab(), Tab::Gold);
    const std::vector<CurrencyItem*> gold = Packs(Tab::Gold);
    std::vector<std::string> ids;
    for (const CurrencyItem* pack : gold) {
        ids.push_back(pack->HalvoProductID());
        // The lookup has to succeed before its price is read; the assertion ends the test on an id
        // the store does not sell.
        const std::optional<StoreProduct> sold = StorePurchases::Product(pack->HalvoProductID());
        ASSERT_TRUE(sold) << pack->HalvoProductID();
        EXPECT_EQ(pack->localizedPrice->text(), sold->localizedPrice) << "the store's own price text";
    }
    // The order counts as well as the ids: the purchase test takes the third pack as the small
    // one.
    EXPECT_EQ(ids, (std::vector<std::string>{"com.deepreign.gold.large", "com.deepreign.gold.medium",
                                             "com.deepreign.gold.small"}));
    EXPECT_TRUE(log.Contains("[Bank] The bank opens on its Gold tab")) << log.Text();
    EXPECT_TRUE(
        log.Contains("[Bank] The Gold tab lists com.deepreign.gold.large (1200 gold) for $9.99, "
                     "com.deepreign.gold.medium (650 gold) for $4.99"))
        << "the running offer's amount; " << log.Text();

    // The main menu has to be back before the next balance is pressed. With the bank still active,
    // the wait in OpenFromMainMenu would be met at once and prove nothing.
    ASSERT_TRUE(Bank::Instance()->btnBack->Click()) << "the page has its own way back";
    ASSERT_TRUE(clients.Clients().TickUntil([] { return GUIPager::ActivePageName() == "MainMenu"; }, 60));
    ASSERT_TRUE(OpenFromMainMenu("btnSilver"));
    EXPECT_EQ(Bank::Instance()->CurrentTab(), Tab::Silver);
    const std::vector<CurrencyItem*> silver = Packs(Tab::Silver);
    ASSERT_EQ(silver.size(), 2u);
    EXPECT_EQ(silver[0]->HalvoProductID(), "com.deepreign.silver.large");
    EXPECT_TRUE(log.Contains("[Bank] The bank opens on its Silver tab")) << log.Text();
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

TEST_F(BankClientTest, BackOnTheVipTabReturnsToTheTabThePlayerCameFromAndThenLeavesThePage) {
    ASSERT_TRUE(OpenFromMainMenu("btnSilver"));
    // Vip is entered from inside the open bank, so there is an earlier tab, Silver, for the first
    // press of Back to return to.
    Bank::GoToBank(Tab::Vip, true, false);
    clients.Clients().Tick(3);
    ASSERT_EQ(Bank::Instance()->CurrentTab(), Tab::Vip);
    ASSERT_TRUE(Bank::Instance()->btnBack->Click());
    clients.Clients().Tick(3);
    EXPECT_EQ(GUIPager::ActivePageName(), Bank::PAGE_NAME);
    EXPECT_EQ(Bank::Instance()->CurrentTab(), Tab::Silver);
    ASSERT_TRUE(Bank::Instance()->btnBack->Click());
    EXPECT_TRUE(clients.Clients().TickUntil([] { return GUIPager::ActivePageName() == "MainMenu"; }, 60));
}

// Each currency tab as the player reads it: every shown text on the 960 by 600 grid, localised, covering no
// other.
TEST_F(BankClientTest, TheCurrencyTabsShowTheirPacksLocalisedOnTheGridAndApart) {
    ASSERT_TRUE(OpenFromMainMenu("btnGold"));
    for (const Tab tab : {Tab::Gold, Tab::Silver}) {
        SCOPED_TRACE(std::string(engine::EnumName(tab)));
        Bank::GoToBank(tab, true, false);
        clients.Clients().Tick(3);
        ASSERT_EQ(Bank::Instance()->CurrentTab(), tab);
        struct Shown {
            std::string text;
            engine::Bounds bounds;
        };
        std::vector<Shown> texts;
        // Labels that are inactive, disabled or empty show nothing, so they can neither leave the
        // grid nor cover another text.
        for (const engine::ui::Label* label : Bank::Instance()->GetComponentsInChildren<engine::ui::Label>())
            if (label->gameObject()->activeInHierarchy() && label->enabled() && !label->PlainText().empty())
                texts.push_back({label->PlainText(), label->WorldBounds()});
        // Keeps the loops below from passing on a page that shows next to nothing.
        EXPECT_GE(texts.size(), 10u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Shown& a = texts[i];
            // The grid is centred on the origin, so 960 by 600 runs from -480 to 480 and from -300
            // to 300. A text reaching from x 450 to 490 fails.
            EXPECT_TRUE(a.bounds.min().x >= -480 && a.bounds.max().x <= 480 && a.bounds.min().y >= -300 &&
                        a.bounds.max().y <= 300)
                << a.text;
            // With start 0, rfind can match only at the very beginning: "lblPrice" gives 0 and
            // fails, while a text with "lbl" further in gives npos and passes.
            EXPECT_NE(a.text.rfind("lbl", 0), 0u) << "a raw key: " << a.text;
            // Starting after i compares each pair once and no text with itself.
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const Shown& b = texts[j];
                // Two boxes overlap only if they do so on both axes. The comparisons are strict,
                // so boxes that merely touch, such as x 0 to 100 and 100 to 200, pass.
                EXPECT_FALSE(a.bounds.min().x < b.bounds.max().x && b.bounds.min().x < a.bounds.max().x &&
                             a.bounds.min().y < b.bounds.max().y && b.bounds.min().y < a.bounds.max().y)
                    << "'" << a.text << "' covers '" << b.text << "'";
            }
        }
    }
}

TEST_F(BankClientTest, APacksBuyButtonBuysItThroughTheStoreAndASecondPressWaitsForTheFirst) {
    ASSERT_TRUE(OpenFromMainMenu("btnGold"));
    const std::vector<CurrencyItem*> gold = Packs(Tab::Gold);
    ASSERT_EQ(gold.size(), 3u);
    CurrencyItem& small = *gold[2];
    const int32_t before = ProfileInfo::Gold();
    // No frame passes between the two presses, so the second comes while the first purchase is
    // still open.
    small.btnBuy->Click();
    small.btnBuy->Click();
    EXPECT_TRUE(log.Contains("[Bank] A purchase is under way; pack com.deepreign.gold.small waits for it"))
        << log.Text();
    // Waits for any change, not for the right one, so that a wrong amount fails the exact check
    // below with its number.
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return ProfileInfo::Gold() != before; }, kFrames))
        << log.Text();
    EXPECT_EQ(ProfileInfo::Gold(), before + 100) << "one pack credited, by the server";
    // Leaves time for a late second credit: had both presses bought, the balance would go on to
    // 200 above the start.
    clients.Clients().Tick(30);
    EXPECT_EQ(ProfileInfo::Gold(), before + 100);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    EXPECT_TRUE(log.Contains("[Bank] Pack com.deepreign.gold.small bought; balance")) << log.Text();
}

}  // namespace
