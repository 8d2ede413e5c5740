/*
 * Walks one whole client from a hangar page into the bank's VIP tab, once from the main menu and
 * once from the page shown after a battle. The fixture first ticks the client to the main menu and
 * checks that its player has no VIP. Each test then clicks the pages' own buttons, ticks the
 * clients until the page or profile has changed, and reads the outcome from the interface, the
 * profile and the captured log. A click may take frames to show its effect, so page changes are
 * waited for rather than checked at once.
 */
#include "game/bank/VIPBankTab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/app/TestClients.h"
#include "game/bank/Bank.h"
#include "game/bank/VIPItem.h"
#include "game/bank/VIPManager.h"
#include "game/battle/stats/AfterBattleStatistic.h"
#include "game/core/text/Conversions.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/net/BattleOptions.h"
#include "game/ui/GUIPager.h"

namespace {

// The most frames a wait may take; a wait whose condition holds sooner ends there.
constexpr int kFrames = 3000;
constexpr std::int32_t kWeek = 7 * 86400;

// The pointers are borrowed from the tab's factory and keep its order. Without a bank, a VIP tab
// or a factory the list is empty, so the caller's check of its size fails before anything is
// dereferenced.
std::vector<VIPItem*> VipPacks() {
    std::vector<VIPItem*> packs;
    const BankTab* controller = Bank::Instance() ? Bank::Instance()->TabController(Bank::Tab::Vip) : nullptr;
    if (!controller || !controller->factory)
        return packs;
    for (IItem* item : controller->factory->Items())
        if (auto* pack = dynamic_cast<VIPItem*>(item))
            packs.push_back(pack);
    return packs;
}

// A player without VIP in the hangar of the title's own content, served by the stand-in game server and store.
class VipClientTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so both tests may count on the main
    // menu, a ready bank and a player without VIP.
    void SetUp() override {
        clients.Add();
        ASSERT_TRUE(clients.Clients().TickUntil([&] { return clients.Root(0).RoadCompleted(); }, kFrames))
            << log.Text();
        ASSERT_EQ(GUIPager::ActivePageName(), "MainMenu");
        ASSERT_TRUE(Bank::IsInitialized());
        ASSERT_FALSE(ProfileInfo::IsPlayerVIP());
    }

    // Declared before the clients, so it is built first and destroyed after them.
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
};

TEST_F(VipClientTest, TheMainMenusVipButtonLeadsToTheVipTabWhosePackTheServerCreditsAsVipTime) {
    VIPManager* manager = VIPManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine::GameObject* offer = manager->btnBuyVip.get();
    ASSERT_TRUE(offer && offer->activeInHierarchy()) << "the main menu offers VIP to a player without it";
    ASSERT_TRUE(offer->GetComponent<engine::ui::Button>()->Click());
    ASSERT_TRUE(clients.Clients().TickUntil([] { return GUIPager::ActivePageName() == Bank::PAGE_NAME; }, 60));
    EXPECT_EQ(Bank::Instance()->CurrentTab(), Bank::Tab::Vip);
    EXPECT_TRUE(VIPBankTab::IsOnScreen());
    ASSERT_TRUE(Bank::Instance()->buttons);
    EXPECT_FALSE(Bank::Instance()->buttons->activeSelf()) << "the Vip tab hides the bank's button bar";
    EXPECT_TRUE(log.Contains("[Bank] The Vip tab lists com.deepreign.vip.month (37 over 30 days) for $7.99, "
                             "com.deepreign.vip.week (7 days) for $2.99"))
        << "the running VIP offer's days over the usual ones; " << log.Text();

    // The log line above names the month before the week, hence index 1; the id check guards that
    // order.
    const std::vector<VIPItem*> packs = VipPacks();
    ASSERT_EQ(packs.size(), 2u);
    VIPItem& week = *packs[1];
    ASSERT_EQ(week.GetUniqId(), "com.deepreign.vip.week");
    // Taken before the click, so the expiry can be compared with it; the tolerance of 5 s takes up
    // truncation and the time spent ticking.
    const auto now = core::TruncateToInt32(GameData::CorrectedCurrentTimeStamp());
    ASSERT_TRUE(week.btnBuy->Click());
    // No frame is ticked between the two clicks, so this one meets the first purchase still open.
    // A second credit would put the expiry two weeks ahead, 1209600 s instead of 604800 s, far
    // outside the tolerance.
    week.btnBuy->Click();
    EXPECT_TRUE(log.Contains("[Bank] A purchase is under way; VIP pack com.deepreign.vip.week waits for it"));
    ASSERT_TRUE(clients.Clients().TickUntil([] { return ProfileInfo::IsPlayerVIP(); }, kFrames)) << log.Text();
    EXPECT_NEAR(ProfileInfo::VIPExpirationDate(), now + kWeek, 5) << "a week from the server's now, credited once";
    EXPECT_EQ(ProfileInfo::MaxFuel(), 12);
    EXPECT_FALSE(HangarController::isWaitingForSaving);
    EXPECT_TRUE(log.Contains("[Bank] VIP pack com.deepreign.vip.week bought; VIP until")) << log.Text();
    const auto* tab = dynamic_cast<const VIPBankTab*>(Bank::Instance()->TabController(Bank::Tab::Vip));
    ASSERT_NE(tab, nullptr);
    const engine::ui::Label* timer = tab->lblVipTimer.get();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->gameObject()->activeSelf()) << "the tab's header shows the VIP time now";
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

TEST_F(VipClientTest, ThePageAfterABattleOffersVipToAPlayerWithoutItAndLeadsToTheVipTab) {
    AfterBattleStatistic* page = AfterBattleStatistic::Instance();
    ASSERT_NE(page, nullptr);
    page->Show(Http::BattleResult{});
    ASSERT_EQ(GUIPager::ActivePageName(), "AfterBattleScreen");
    engine::Transform* offer = page->transform()->Find("AfterBattleScreen/btnBuyVip");
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->gameObject()->activeInHierarchy()) << "shown to a player without VIP";
    ASSERT_TRUE(offer->gameObject()->GetComponent<engine::ui::Button>()->Click());
    ASSERT_TRUE(
        clients.Clients().TickUntil([] { return GUIPager::ActivePageName() == Bank::PAGE_NAME; }, 60));
    EXPECT_EQ(Bank::Instance()->CurrentTab(), Bank::Tab::Vip);
    EXPECT_TRUE(VIPBankTab::IsOnScreen());

    // VIP is written straight into the profile here, without a purchase, to test the page alone.
    // The same button object is looked at again, so the second Show has to refresh it.
    ProfileInfo::SetVIPExpirationDate(core::TruncateToInt32(GameData::CorrectedCurrentTimeStamp()) + kWeek);
    ASSERT_TRUE(ProfileInfo::IsPlayerVIP());
    page->Show(Http::BattleResult{});
    EXPECT_FALSE(offer->gameObject()->activeInHierarchy()) << "a VIP player is offered nothing";
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
