/*
 * Drives the strip through its static calls and the event bus, then reads the labels, sprites and
 * active flags it leaves behind. Time-based behaviour is checked by ticking the test engine to
 * moments chosen between the expected changes, not on them. The last test goes further and buys a
 * prolongation through the battle controller, comparing the event, the log and the analytics
 * records.
 */
#include "game/hud/panels/TopPanelValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/GameManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/HudTestSupport.h"

namespace {

using engine::Color;
using engine::GameObject;

// Differs from both white and the critical red, so a restored clock colour can be told from a
// default one.
const Color normal{0.9F, 0.9F, 0.9F, 1};

using hud::testing::Child;

class TopPanelValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameObject* object = GameObject::Create("TopPanel");
        // Holds Awake back until the labels below are assigned; SetActive(true) at the end lets it
        // run.
        object->SetActive(false);
        panel = object->AddComponent<TopPanelValues>();
        auto label = [&](const char* name) { return Child(object, name)->AddComponent<engine::ui::Label>(); };
        panel->timer = label("lblTimer");
        // Set before Awake, so the panel meets the clock already in its ordinary colour.
        panel->timer->SetColor(normal);
        panel->earnedGold = label("lblGold");
        panel->earnedSilver = label("lblSilver");
        panel->earnedExperience = label("lblExperience");
        panel->nickName = label("lblNick");
        panel->lblProlongGamePrompt = label("lblPrompt");
        panel->lblProlongGamePrice = label("lblPrice");
        panel->sprProlongGame = Child(object, "sprProlong")->AddComponent<engine::ui::SlicedSprite>();
        panel->additionalNotice = Child(object, "Notice");
        panel->lblAdditionalNotice =
            Child(panel->additionalNotice.get(), "lbl")->AddComponent<engine::ui::Label>();
        object->SetActive(true);
    }
    void TearDown() override { ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false; }

    engine::testing::TestEngine engine;
    TopPanelValues* panel = nullptr;
};

TEST_F(TopPanelValuesTest, TheClockShowsMinutesAndSecondsAndANegativeTimeKeepsTheLastOnes) {
    struct Case {
        int seconds;
        const char* shown;
    };
    // The order matters: -3 comes straight after 600, so the kept text is "10:00". For 125 the
    // split is 2 minutes and 5 seconds.
    for (const Case c :
         {Case{65, "01:05"}, Case{125, "02:05"}, Case{0, "00:00"}, Case{600, "10:00"}, Case{-3, "10:00"}})
        EXPECT_EQ(TopPanelValues::ClockText(c.seconds), c.shown) << c.seconds;
}

TEST_F(TopPanelValuesTest, TheOfferBlinksTheClockRedOnceAndItsWithdrawalRestoresTheClock) {
    TopPanelValues::ShowCriticalTime(true, 40, true);
    // The second offer comes while the first is still showing: it must change the price to 60
    // without starting another blink.
    TopPanelValues::ShowCriticalTime(true, 60, true);
    EXPECT_EQ(panel->lblProlongGamePrice->text(), "60");
    EXPECT_TRUE(TopPanelValues::CriticalTime());
    EXPECT_TRUE(panel->BtnProlongGame()->activeSelf());
    EXPECT_EQ(panel->timer->color(), Color(1, 0, 0, 1));
    // One blink routine: the clock's renderer turns every 0.4 s, not twice as often.
    std::vector<bool> shown;
    // Starting 0.2 s in puts the samples at 0.2, 0.6, 1.0 and 1.4 s, midway between turns at
    // multiples of 0.4 s, so small frame differences cannot flip a reading.
    engine.TickSeconds(0.2);
    for (int i = 0; i < 4; ++i) {
        shown.push_back(panel->timer->enabled());
        engine.TickSeconds(0.4);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
    // The loop ends at 1.8 s, in a hidden phase. Without that, the check that withdrawal turns the
    // clock back on would prove nothing.
    ASSERT_FALSE(panel->timer->enabled());
    TopPanelValues::ShowCriticalTime(false, 0, true);
    EXPECT_TRUE(panel->timer->enabled());
    EXPECT_EQ(panel->timer->color(), normal);
    // A blink routine that survived the withdrawal would turn the renderer again within this
    // second.
    engine.TickSeconds(1);
    EXPECT_TRUE(panel->timer->enabled());
    EXPECT_FALSE(panel->BtnProlongGame()->activeSelf());
}

TEST_F(TopPanelValuesTest, AnOfferWithoutAnimationPulsesTheButtonAndLeavesTheClockAlone) {
    // The sample times below depend on this period, so the test sets it and does not lean on the
    // default.
    panel->prolongButtonBlinkTime = 1;
    TopPanelValues::ShowCriticalTime(true, 40, false);
    engine.TickSeconds(0.4);
    EXPECT_EQ(panel->timer->color(), normal);
    EXPECT_TRUE(panel->timer->enabled());
    // The pulse is read twice, near full opacity at 0.4 s and near prolongGameAnimation_minAlpha
    // at 1.1 s; the tolerance allows for frame steps.
    EXPECT_NEAR(panel->sprProlongGame->alpha(), 1.0F, 0.03F);
    engine.TickSeconds(0.7);
    EXPECT_NEAR(panel->sprProlongGame->alpha(), 0.3F, 0.03F);
}

TEST_F(TopPanelValuesTest, ANewNoticeReplacesTheTextAndStaysTwoSecondsFromItsOwnStart) {
    TopPanelValues::ShowAdditionalNotice("first");
    engine.TickSeconds(1);
    TopPanelValues::ShowAdditionalNotice("second");
    // Now 2.5 s after the first notice and 1.5 s after the second: the first one's two seconds are
    // over, and its end must not hide the newer text.
    engine.TickSeconds(1.5);
    EXPECT_TRUE(panel->additionalNotice->activeSelf());
    EXPECT_EQ(panel->lblAdditionalNotice->text(), "second");
    // 2.1 s after the second notice, just past its own two seconds.
    engine.TickSeconds(0.6);
    EXPECT_FALSE(panel->additionalNotice->activeSelf());
}

TEST_F(TopPanelValuesTest, MoneyAndExperienceGoToTheirLabelsAndTheNickHoldsFourteenCharacters) {
    EventInfo_II money(1200, 56000);
    Dispatcher::Send<EventId::ProfileMoneyChange>(money);
    EventInfo_I experience(30);
    Dispatcher::Send<EventId::ExperienceAcquired>(experience);
    // Experience adds up over events, 30 + 30 = 60, while the money event carries totals that are
    // shown as they are.
    Dispatcher::Send<EventId::ExperienceAcquired>(experience);
    // The expected text comes from the same formatter, so the test does not depend on the digit
    // separator in use.
    EXPECT_EQ(panel->earnedGold->text(), MiscTools::GetCultureSpecificFormatOfNumber(1200));
    EXPECT_EQ(panel->earnedSilver->text(), MiscTools::GetCultureSpecificFormatOfNumber(56000));
    EXPECT_EQ(panel->earnedExperience->text(), "60");
    TopPanelValues::SetNickName("AVeryLongCaptainName");
    // The getter returns the shortened name: the 20 characters given are cut to the first 14.
    EXPECT_EQ(TopPanelValues::NickName(), "AVeryLongCapta");
}

TEST_F(TopPanelValuesTest, TheProlongClickPaysTheOfferedPriceOnlyWhenThePlayerCanPayIt) {
    GameDataOptions::SetProlongationPrice(40);
    VehicleController* mine = GameObject::Create("Mine")->AddComponent<VehicleController>();
    mine->data = battle::testing::Record("Me");
    battle::testing::MakeMainVehicle(mine);
    BattleController* battle = BattleController::Instance();
    ASSERT_EQ(battle->CurrentProlongPrice(), 40);
    int prolonged = 0;
    Dispatcher::Subscribe<EventId::GameProlonged>([&](EventInfo_SimpleEvent&) { ++prolonged; });
    // One gold short of the price: the click must send no event and leave the price unchanged.
    ProfileInfo::gold = 39;
    panel->OnProlongGameClick();
    EXPECT_EQ(prolonged, 0);
    EXPECT_EQ(battle->CurrentProlongPrice(), 40);
    // Listening starts after the refused click, so the records compared below belong to the paid
    // one.
    hud::testing::ListenToMobileAnalytics();
    hud::testing::ListenToAnalytics();
    ProfileInfo::level = 3;
    // Exactly the price is enough.
    ProfileInfo::gold = 40;
    engine::testing::LogCapture log;
    panel->OnProlongGameClick();
    EXPECT_EQ(prolonged, 1);
    EXPECT_NE(log.Text().find("prolongs the battle for 40 gold"), std::string::npos) << log.Text();
    EXPECT_EQ(hud::testing::AnalyticsRecords(),
              (std::vector<std::string>{"Game Prolongation Buying |Map Name " +
                                            std::string(engine::EnumName(GameManager::CurrentMap())) +
                                            "|Vehicle ID " + std::to_string(ProfileInfo::InstalledVehicle()) + "|3",
                                        "buy 0|Game Prolongation|1|40|Gold"}))
        << "the paid price, not the raised one";
    EXPECT_EQ(hud::testing::MobileReports(),
              (std::vector<std::string>{R"(Buying {"In Game":{"Game Prolongation":["Level 3"]}})"}));
    // A purchase raises the next price, which is why the analytics record above is checked for 40.
    EXPECT_GT(battle->CurrentProlongPrice(), 40);
    // The gold is static, so it is cleared for the tests that follow.
    ProfileInfo::gold = 0;
}

}  // namespace
