/*
 * Checks the daily bonus calendar, the level and league awards and the reporting of a bonus taken.
 * Most tests set the static profile and game data by hand, build only the components they need,
 * and read back the award, text, sound or tab that results. Since that data is static, the fixture
 * resets the profile and the options on both sides of each of its tests. The last test runs
 * outside the fixture, with a local game server and a ticking engine, and follows one click from
 * the request to the new balance and the analytics records.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bank/DailyBonusPage.h"
#include "game/bank/LevelUpAward.h"
#include "game/core/json/Json.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Leagues.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarForTests.h"
#include "game/net/ServerClientTestSupport.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Settings.h"
#include "game/ui/UpDownButtons.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/LocalServer.h"

namespace {

using engine::GameObject;

// Shares the engine and the resets. The engine is a member, so it is built before SetUp and
// destroyed after TearDown, and both resets run while it exists.
class AwardPagesTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};

    void SetUp() override {
        GameDataOptions::ResetOptionsForTests();
        ProfileInfo::ResetForTests();
    }
    // The tests write levels, leagues and bonus days straight into static fields, which would
    // otherwise carry over into whichever test runs next.
    void TearDown() override {
        ProfileInfo::ResetForTests();
        GameDataOptions::ResetOptionsForTests();
    }
    // The object carries the look's name, so a test can later tell which look is on by reading the
    // name back.
    static ActivatedUpDownButton* Look(const char* name) {
        return GameObject::Create(name)->AddComponent<ActivatedUpDownButton>();
    }
};

TEST_F(AwardPagesTest, TheCalendarShowsPassedTodayComingAndTheLastDaysMissed) {
    std::vector<DailyBonusInfo> days;
    for (int day = 1; day <= 7; ++day) {
        // Each day's record goes through the JSON parser, because DailyBonusInfo is built from a
        // node. The days differ in their number alone.
        core::JsonNode record;
        std::string error;
        ASSERT_TRUE(
            core::ParseJson(R"({"day": )" + std::to_string(day) +
                                R"(, "type": "money", "money": {"currency": "Silver", "value": 100}})",
                            record, error))
            << error;
        days.emplace_back(record);
    }
    GameData::dailyBonusInfos = days;
    // With seven days, day 3 current and 2 missed, days 1 and 2 are passed, 3 is today, 4 and 5
    // are still coming, and the last two, 6 and 7, can no longer be reached.
    ProfileInfo::dailyBonusDay = 3;
    ProfileInfo::dailyBonusMissed = 2;
    const std::vector<std::string> expected{"passed", "passed", "today", "coming",
                                            "coming", "missed", "missed"};
    for (int day = 1; day <= 7; ++day) {
        auto* cell = GameObject::Create("cell")->AddComponent<DailyBonusItem>();
        ActivatedUpDownButton* passed = Look("passed");
        ActivatedUpDownButton* today = Look("today");
        ActivatedUpDownButton* coming = Look("coming");
        ActivatedUpDownButton* missed = Look("missed");
        cell->objectsToChangeAlphaWhenDayPassed = passed;
        cell->objectsToActivateForCurrentDay = today;
        cell->objectsToActivateInFutureDays = coming;
        cell->objectsToActivateInMissedDays = missed;
        // Initialize takes a list of std::any, so the day's record is wrapped. Days count from 1
        // and the vector from 0, hence the day - 1.
        cell->Initialize({std::any(days[static_cast<size_t>(day - 1)])});
        // Joins the names of all the looks that are on. Comparing the whole string proves that
        // exactly one is on: two would give something like "passedtoday", and none an empty
        // string.
        std::string shown;
        for (ActivatedUpDownButton* look : {passed, today, coming, missed})
            if (look->Activated())
                shown += look->gameObject()->name();
        EXPECT_EQ(shown, expected[static_cast<size_t>(day - 1)]) << "day " << day;
        EXPECT_EQ(cell->gameObject()->name(), "day_0" + std::to_string(day));
    }
}

// Each level gained shows its gold, its silver and the full tank in turn, the amounts growing with the
// level; only the tank's OK asks the server.
TEST_F(AwardPagesTest, ALevelGainedShowsGoldSilverAndTheFullTank) {
    // An award is the coefficient times the level gained. For level 4 that is 500 × 4 = 2000
    // silver and 1.5 × 4 = 6 gold.
    GameData::levelUpAwardCoefficientSilver = 500;
    GameData::levelUpAwardCoefficientGold = 1.5F;
    ProfileInfo::level = 5;
    // Level 5 with level 3 last awarded leaves levels 4 and 5 to collect. The page starts with the
    // lower one, so the amounts below are those of level 4.
    ProfileInfo::lastLevelUpAward = 3;
    auto* award = GameObject::Create("LevelUpAward")->AddComponent<LevelUpAward>();
    auto* value = GameObject::Create("value")->AddComponent<engine::ui::Label>();
    award->levelUpAwardValue = value;
    ASSERT_TRUE(LevelUpAward::AnythingToCollect());

    award->BeforeActivation();
    EXPECT_EQ(award->CurrentAward(), LevelUpAward::Award::Gold);
    EXPECT_EQ(value->text(), "6") << "1.5 × 4";
    // OK on the gold only moves on to the silver, and OK on the silver to the tank.
    award->OnOKButtonClick();
    EXPECT_EQ(award->CurrentAward(), LevelUpAward::Award::Silver);
    EXPECT_EQ(value->text(), MiscTools::GetCultureSpecificFormatOfNumber(2000));
    award->OnOKButtonClick();
    EXPECT_EQ(award->CurrentAward(), LevelUpAward::Award::Fuel);
    // Two clicks have been made and nothing is being saved yet, so neither of them sent a request.
    EXPECT_FALSE(award->IsSaving());

    // Marking level 4 as awarded makes level 5 the next one. BeforeActivation has to run again, as
    // it works out the award to show: 1.5 × 5 = 7.5 becomes 8 gold, and 500 × 5 = 2500 silver.
    ProfileInfo::lastLevelUpAward = 4;
    award->BeforeActivation();
    EXPECT_EQ(value->text(), "8") << "1.5 × 5, rounded up";
    EXPECT_EQ(award->SilverAward(), 2500);
    // Once the last awarded level equals the player's level, nothing is left to collect.
    ProfileInfo::lastLevelUpAward = 5;
    EXPECT_FALSE(LevelUpAward::AnythingToCollect());
}

// Taking the gold and the silver of a level sounds CurrencyReceive, else the hangar's buying clip.
TEST_F(AwardPagesTest, TakingALevelsGoldAndSilverSoundsTheirReceiptElseTheHangarsBuyingClip) {
    using testing_support::Heard;
    GameData::SetServerDataReceived(true);
    ProfileInfo::level = 5;
    ProfileInfo::lastLevelUpAward = 3;
    // The controller gets a raw pointer to this clip, so the local owner must live until the last
    // click of the test.
    const auto buying = testing_support::ShortClip("Buying");
    GameObject::Create("Hangar")->AddComponent<HangarController>()->buyingSound = buying.get();
    auto* award = GameObject::Create("LevelUpAward")->AddComponent<LevelUpAward>();
    award->BeforeActivation();
    {
        // The inner block ends this sound table before the next one is made, so the first click
        // finds CurrencyReceive and the second does not.
        testing_support::HangarSoundTable sounds({UIHangarSoundEnum::CurrencyReceive});
        award->OnOKButtonClick();
        EXPECT_EQ(sounds.Heard(), Heard{"CurrencyReceive"});
    }
    // A table without any sound forces the fallback to the hangar's buyingSound.
    testing_support::HangarSoundTable sounds(std::vector<UIHangarSoundEnum>{});
    award->OnOKButtonClick();
    // The second click took the silver, so the page now stands at the tank. No value label was
    // attached in this test, and the award still advances.
    EXPECT_EQ(award->CurrentAward(), LevelUpAward::Award::Fuel);
    EXPECT_EQ(sounds.Heard(), Heard{"Buying"});
}

// The cell's VIP part opens the bank's VIP tab at once, without the question the shops ask.
TEST_F(AwardPagesTest, TheCellsVipPartOpensTheBanksVipTabWithoutAQuestion) {
    std::vector<int32_t> tabs;
    // The hook is static and captures a local vector by reference. It is cleared after the click,
    // because a later call through it would write to a vector that no longer exists.
    Settings::goToBank = [&](int32_t tab, bool, bool) { tabs.push_back(tab); };
    // The cell comes from the real template, so the test also covers the button and label
    // references stored in it.
    GameObject* cell =
        engine::Instantiate(engine::Resources::LoadTemplate("DeepReign/GUIPrefabs/Hangar/DailyBonusItem"));
    ASSERT_NE(cell, nullptr);
    auto* item = cell->GetComponent<DailyBonusItem>();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->btnVip);
    EXPECT_EQ(item->btnVip->gameObject(), item->lblCountVip->gameObject())
        << "the VIP amount is the VIP part";
    EXPECT_TRUE(item->btnVip->Click());
    Settings::goToBank = nullptr;
    // The braces make a vector of one element with the value 2, which is Bank::Tab::Vip. The
    // comparison therefore also proves that the bank was asked for just once.
    EXPECT_EQ(tabs, std::vector<int32_t>{2}) << "the Vip tab";
}

// A league reached shows its award once the kits' are taken, before the levels'.
TEST_F(AwardPagesTest, ALeagueReachedShowsItsAwardBeforeTheLevels) {
    core::JsonNode section;
    std::string error;
    ASSERT_TRUE(core::ParseJson(R"({"isEnabled": true, "playerLeagues": [
        {"league": "Bronze", "award": {"currency": "Silver", "value": 10000}},
        {"league": "Silver", "award": {"currency": "Gold", "value": 20}}]})",
                                section, error));
    HV::Models::Leagues::Load(&section);
    ProfileInfo::level = 5;
    ProfileInfo::lastLevelUpAward = 4;
    // The league reached is Silver while the last one recorded is Bronze, so the award of the
    // Silver league, 20 gold, is due. Level 5 after level 4 makes a level award due as well, which
    // is what puts the order to the test.
    ProfileInfo::SetLeague(HV::Models::League::Silver);
    ProfileInfo::SetLastLeague(HV::Models::League::Bronze);
    auto* award = GameObject::Create("LevelUpAward")->AddComponent<LevelUpAward>();
    auto* value = GameObject::Create("value")->AddComponent<engine::ui::Label>();
    award->levelUpAwardValue = value;
    EXPECT_TRUE(award->LeagueAwardDue());
    award->BeforeActivation();
    EXPECT_EQ(award->CurrentAward(), LevelUpAward::Award::League);
    EXPECT_EQ(value->text(), "20");

    // Bringing the last league up to the current one marks the award as collected, and the next
    // BeforeActivation falls through to the level's gold.
    ProfileInfo::SetLastLeague(HV::Models::League::Silver);
    EXPECT_FALSE(award->LeagueAwardDue()) << "collected";
    award->BeforeActivation();
    EXPECT_EQ(award->CurrentAward(), LevelUpAward::Award::Gold) << "the level's award follows";
    // The league table is static and the fixture does not reset it, so the test ends by loading an
    // empty section.
    const core::JsonNode none = core::JsonNode::object();
    HV::Models::Leagues::Load(&none);
}

// The award is the server's: what the answer added to each balance is what the page reports as earned.
TEST(DailyBonusPageTest, TheAwardTakenIsReportedAsTheBalancesGrowthByTheAnswer) {
    engine::testing::TestEngine t{0.02};
    testing_support::PagerHooks pagerHooks{[] { return false; }};
    // Locals are destroyed in reverse order: the container goes first, then the server, and the
    // folder holding the server's files last.
    engine::testing::TempFolder folder{"daily-bonus"};
    gameserver::LocalServer server;
    engine::di::Container container;
    ProfileInfo::ResetForTests();
    Http::Manager::ResetForTests();
    // The server's clock and the client's game data use the same fixed moment, so the result does
    // not depend on when the test runs.
    constexpr int64_t now = 1'700'000'000;
    folder.Write("options.json", R"({"DailyBattleBonus": {"days": [
        {"day": 1, "type": "money", "money": {"currency": "Silver", "value": 1000}},
        {"day": 2, "type": "money", "money": {"currency": "Gold", "value": 7}}]}})");
    // The player starts on day 2 with the bonus available, so the options above promise 7 gold.
    // Day 1's silver must not be paid.
    folder.Write(
        "data/" + std::string(gameserver::GameServer::startProfileFileName),
        R"({"Silver": 500, "Gold": 5, "DailyBattleBonus": {"day": 2, "missed": 0, "isAvailable": true}})");
    std::string error;
    ASSERT_TRUE(server.Start({.optionsFile = folder.path() / "options.json",
                              .dataDir = folder.path() / "data",
                              .clock = [] { return now; }},
                             error))
        << error;
    testing_support::ConnectToServer(container, server.Url(), server.Key(), folder.path());
    testing_support::StartGameData(now);
    // The client starts from the same balances as the server's profile. The growth seen after the
    // answer is then the bonus alone: gold 5 to 12, silver 500 to 500.
    ProfileInfo::ApplyProfileChanges(core::JsonNode::parse(R"({"Silver": 500, "Gold": 5})"));
    ProfileInfo::profileId = 1;
    analytics::testing::SetPlayerLevel(2);
    auto* pager = GameObject::Create("Pager");
    // The pager's object is inactive while the component is added and given its pages, so it is
    // switched on with the list already filled.
    pager->SetActive(false);
    GUIPager::Page menu;
    menu.name = "MainMenu";
    pager->AddComponent<GUIPager>()->pages = {menu};
    pager->SetActive(true);
    auto* page = GameObject::Create(DailyBonusPage::PAGE_NAME)->AddComponent<DailyBonusPage>();
    analytics::testing::AnalyticsListener listener;

    page->OnTakeBonusClick();
    // The answer arrives over several ticks. The button becoming usable again is the sign that the
    // request is over, and only then can the balance be read.
    ASSERT_TRUE(t.TickUntil([&] { return !page->btnDisabled; }));
    EXPECT_EQ(ProfileInfo::Gold(), 12);
    // The whole list is compared, so an extra record, such as one for 0 silver, would fail the
    // test as surely as a missing one.
    EXPECT_EQ(analytics::testing::AnalyticsListener::Records(),
              (std::vector<std::string>{R"(mobile Other Event {"Daily Bonus":{"Day 2":["Level 2"]}})",
                                        "earned 7 Gold"}))
        << "the silver, unchanged, is not reported";

    // Drops the records of the first click, so that whatever is found below can only come from the
    // second.
    analytics::testing::AnalyticsListener::Clear();
    page->OnTakeBonusClick();
    ASSERT_TRUE(t.TickUntil([&] { return !page->btnDisabled; }));
    EXPECT_TRUE(analytics::testing::AnalyticsListener::Records().empty()) << "a bonus already taken";
    // There is no fixture here to clean up, so the test resets the static network and profile
    // state itself.
    Http::Manager::ResetForTests();
    ProfileInfo::ResetForTests();
}

}  // namespace
