/*
 * Builds an after-battle page inside a test engine, hands it made-up battle results and checks
 * what then stands on the labels, in the rows, in the pager and in the recorded service calls. The
 * fixture wires the page by hand, with the row templates loaded from resources, and its small
 * readers turn the visible state into strings that the tests compare. Much of the input is static
 * state, such as the game mode, the team scores, the profile and the lifetime statistics, so it
 * has to be set before Show and put back afterwards. The last test needs no page, as the text it
 * checks comes from a static function.
 */
#include "game/battle/stats/AfterBattleStatistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/sdk/ServiceRecord.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/net/BattleOptions.h"
#include "game/services/AnalyticsObjects.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/services/Loading.h"
#include "game/social/SocialServiceForTests.h"
#include "game/social/SocialSettings.h"
#include "game/ui/ActivationScript.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

namespace {

using engine::GameObject;
using Result = Http::BattleResult;

engine::ui::Label* AddLabel(const char* name, engine::Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<engine::ui::Label>();
}

// Leaves vipBackground and the custom row prefabs unset and the interval at its default of 60, so
// the rows come from the one common template. The column gets an object of its own, apart from the
// title and the dimmer.
AfterBattleIncomeFrame* MakeIncome(const char* name, engine::Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    auto* frame = object->AddComponent<AfterBattleIncomeFrame>();
    frame->incomeFrameRow =
        engine::Resources::Load<engine::Template>("DeepReign/GUIPrefabs/Hangar/IncomeFrameRow");
    frame->columnWrapper = GameObject::Create("Column", object->transform())->transform();
    frame->lblEarnedInBattle = GameObject::Create("lblEarnedInBattle", object->transform());
    frame->dimmerBackground = GameObject::Create("dimmer", object->transform());
    return frame;
}

// The page as the hangar holds it: a result line, the award block, the statistics frame with the title's row
// template and the two income frames; the pager knows the pages the page opens.
class AfterBattleStatisticTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localizer::ResetForTests();
        GameObject::Create("Localizer")->AddComponent<Localizer>();
        // The tests compare finished texts such as "Victory!", so the localizer must have loaded
        // before a label is filled. A failed wait ends the set-up here, before the page exists.
        ASSERT_TRUE(engine.TickUntil([] { return Localizer::Loaded(); }));
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        BattleStatisticsManager::ResetBattleStats();
        GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
        GameData::SetMode(GameData::GameMode::Deathmatch);
        // The upper end for a place in the result line: with 10 players, place 2 is named while
        // place 11 gives an empty line.
        GameDataOptions::maxPlayers = 10;
        ScoreCounter::SetFriendTeamScore(0);
        ScoreCounter::SetEnemyTeamScore(0);
        BattleStatisticsManager::SetOverallBattleStatsDictionary("");
        GameObject* root = GameObject::Create("AfterBattleStatistic");
        page = root->AddComponent<AfterBattleStatistic>();
        page->lblBattleResult = AddLabel("lblBattleResult", root->transform());
        GameObject* reward = GameObject::Create("winnerReward", root->transform());
        page->winnerReward = reward;
        page->lblWinnerReward = AddLabel("lblWinnerReward", reward->transform());
        page->lblWinnerRewardCurrency =
            GameObject::Create("sprCurrency", reward->transform())->AddComponent<engine::ui::Sprite>();
        look = root->AddComponent<ActivationScript>();
        // The tests expect indices 0 to 2: 0 where neither look is chosen, 1 for an awarded place
        // or a victory, 2 for a defeat.
        look->states.resize(3);
        page->resultStateSwitcher = look;
        page->winObjects = {GameObject::Create("win", root->transform())};
        page->defeatObjects = {GameObject::Create("defeat", root->transform())};
        GameObject* frameObject = GameObject::Create("StatisticFrame", root->transform());
        frame = frameObject->AddComponent<AfterBattleStatisticFrame>();
        // Differs from the default of 60, so the expected row positions 0, -50, -100 show that the
        // frame's own interval is used.
        frame->interval = 50;
        frame->battleStatisticsFrameRow =
            engine::Resources::Load<engine::Template>("DeepReign/GUIPrefabs/Hangar/BattleStatisticsFrameRow");
        frame->columnWrapper = GameObject::Create("Column", frameObject->transform())->transform();
        frame->lblBattleStatistics = GameObject::Create("lblBattleStatistics", frameObject->transform());
        page->battleStatisticFrame = frame;
        page->commonIncomeFrame = MakeIncome("CommonIncome", root->transform());
        page->vipIncomeFrame = MakeIncome("VipIncome", root->transform());
        // Keeps the numbers of the requested voices in their order. Requests with a negative int1
        // are dropped, so an empty list means that no numbered voice was asked for.
        Dispatcher::Subscribe<EventId::VoiceRequired>(
            Dispatcher::Handler<EventId::VoiceRequired>([this](EventInfo_I& info) {
                if (info.int1 >= 0)
                    voices.push_back(info.int1);
            }));
        GameObject* pager = GameObject::Create("GUIPager");
        // The pager stays inactive until its list of pages is complete, so it is switched on with
        // the three pages already in place.
        pager->SetActive(false);
        auto* pages = pager->AddComponent<GUIPager>();
        for (const char* name : {"AfterBattleScreen", "MainMenu", "LinkAccountPage"}) {
            GUIPager::Page shown;
            shown.name = name;
            shown.objects.emplace_back(GameObject::Create(name));
            pages->pages.push_back(std::move(shown));
        }
        pager->SetActive(true);
    }

    // A battle that counts, with figures chosen to be told apart: 30 hits of 40 shots make 75
    // percent, 812.7 shows that the fraction is cut off, and the base and VIP amounts differ so
    // that a mix-up of the two frames is seen. Gold and fuel are not set; a test that needs gold
    // sets it itself.
    static Result Played() {
        Result result;
        result.place = 2;
        result.isProperBattleEnd = true;
        result.isEnoughPlayers = true;
        result.award = ProfileInfo::Price::Silver(300);
        result.shoots = 40;
        result.hits = 30;
        result.frags = 2;
        result.deaths = 1;
        result.givenDamage = 1250;
        result.mileage = 812.7F;
        result.silverBase = 800;
        result.silverVIP = 1200;
        result.experienceBase = 180;
        result.experienceVIP = 270;
        return result;
    }

    // A null reference counts as not shown. Only the object's own flag is read, so a hidden parent
    // does not matter.
    bool Shown(const engine::Ref<GameObject>& object) const { return object && object->activeSelf(); }
    // Tells a label that is switched off from one that is on but empty. The cases need both: a
    // battle without an award hides the line, a place past the room's size leaves it blank.
    std::string Line() const {
        return page->lblBattleResult->gameObject()->activeSelf() ? page->lblBattleResult->text() : "(hidden)";
    }

    // The shown rows of the statistics frame, top down, as "name value".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < frame->columnWrapper->childCount(); ++i) {
            const engine::Transform* row = frame->columnWrapper->GetChild(i);
            // A row queued for destruction can still be a child of the column until the frame
            // ends. Without this check a second Show in the same frame would seem to double the
            // rows.
            if (!row->gameObject()->activeSelf() || row->gameObject()->IsDestroyQueued())
                continue;
            const auto* cells = row->GetComponent<BattleStatisticsFrameRow>();
            // The position is part of the text, so one comparison covers the order, the spacing
            // and the values. The second row at an interval of 50 ends in "@-50".
            rows.push_back(cells->statFieldName->text() + " " + cells->statValue->text() + " @" +
                           std::to_string(static_cast<int>(row->localPosition().y)));
        }
        return rows;
    }

    void TearDown() override {
        // These statics outlive the fixture, so a later test would otherwise inherit the two modes
        // set here. The social service and the page's hooks are not reset here; the tests that set
        // them clear them at their own end.
        GameData::gameModes = previousModes;
        GameData::SetMode(previousMode);
        Localizer::ResetForTests();
        ProfileInfo::accomplishedTutorials->clear();
    }

    // Read while the fixture is constructed, which is before SetUp overwrites both values.
    const std::vector<GameData::GameMode> previousModes = GameData::gameModes;
    const GameData::GameMode previousMode = GameData::Mode();
    // Declared before the engine, so it is constructed first and destroyed last and outlives the
    // engine.
    engine::testing::LogCapture log;
    engine::testing::TestEngine engine;
    AfterBattleStatistic* page = nullptr;
    AfterBattleStatisticFrame* frame = nullptr;
    ActivationScript* look = nullptr;
    std::vector<int32_t> voices;
};

TEST_F(AfterBattleStatisticTest, TheResultLineFollowsTheEndAndTheMode) {
    // In team mode the scores decide and not the place: 5 to 4 is a victory, while 4 to 4 is
    // already a defeat. A battle that did not end properly is told as such even when there were
    // also too few players.
    const struct {
        const char* name;
        GameData::GameMode mode;
        bool proper, enough;
        int32_t place, award, friendScore, enemyScore;
        std::string line;
        bool awardShown;
        int32_t state;
        bool voiced;
    } cases[] = {
        {"no proper end, too few players", GameData::GameMode::Deathmatch, false, false, 2, 300, 0, 0,
         "The battle did not run to its end", false, 0, false},
        {"too few players", GameData::GameMode::Deathmatch, true, false, 2, 300, 0, 0,
         "Too few players for the battle to count", false, 0, false},
        {"an awarded place", GameData::GameMode::Deathmatch, true, true, 2, 300, 0, 0, "Place 2: your award",
         true, 1, true},
        {"a place past the room's size", GameData::GameMode::Deathmatch, true, true, 11, 300, 0, 0, "", true,
         1, true},
        {"no award", GameData::GameMode::Deathmatch, true, true, 5, 0, 0, 0, "(hidden)", false, 0, true},
        {"equal team scores", GameData::GameMode::Team, true, true, 1, 300, 4, 4, "Defeat", false, 2, false},
        {"a team victory", GameData::GameMode::Team, true, true, 1, 300, 5, 4, "Victory!", true, 1, true},
    };
    for (const auto& c : cases) {
        GameData::SetMode(c.mode);
        ScoreCounter::SetFriendTeamScore(c.friendScore);
        ScoreCounter::SetEnemyTeamScore(c.enemyScore);
        // One page serves the whole table, so the look and the voices are put back before each
        // case; otherwise a case that expects neither would read what the case before it left.
        look->SetState(0);
        voices.clear();
        Result result = Played();
        result.isProperBattleEnd = c.proper;
        result.isEnoughPlayers = c.enough;
        result.place = c.place;
        result.award = ProfileInfo::Price::Silver(c.award);
        page->Show(result);
        // Only the beginning is compared, since the line may go on after the expected words. An
        // empty expectation would match any line, hence the exact check that follows for it.
        EXPECT_EQ(Line().substr(0, c.line.size()), c.line) << c.name;
        if (c.line.empty()) {
            EXPECT_EQ(Line(), "") << c.name;
        }
        EXPECT_EQ(Shown(page->winnerReward), c.awardShown) << c.name;
        EXPECT_EQ(look->State(), c.state) << c.name;
        // The voice does not depend on the award: the case without an award is voiced although its
        // line is hidden. The two battles that do not count and the defeat stay silent.
        EXPECT_EQ(voices, c.voiced ? std::vector<int32_t>{42} : std::vector<int32_t>{}) << c.name;
        EXPECT_EQ(Shown(page->defeatObjects[0]), c.line == "Defeat") << c.name;
        EXPECT_EQ(Shown(page->winObjects[0]), c.line == "Victory!") << c.name;
        // An implication: a shown award requires the flag to be set, while without an award either
        // value passes. The flag may still be set from an earlier case, because the page is
        // shared.
        EXPECT_EQ(page->playMoneySound, page->playMoneySound || c.awardShown) << c.name;
        EXPECT_EQ(GUIPager::ActivePageName(), "AfterBattleScreen") << c.name;
    }
    EXPECT_EQ(page->lblWinnerReward->text(), "300");
}

TEST_F(AfterBattleStatisticTest, ADistanceBeyondWholeMetresShowsTheirEnd) {
    Result result = Played();
    // Far beyond the range of int32_t, where a plain conversion from float is undefined in C++.
    // The row must show the largest value, 2147483647, instead.
    result.mileage = 1e30F;
    page->Show(result);
    const std::vector<std::string> rows = Rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
        return row.starts_with("Sailed, m 2147483647 @");
    })) << ::testing::PrintToString(rows);
}

TEST_F(AfterBattleStatisticTest, OnlyCountsAboveZeroGetRowsAndTheBattleCountsOnceIntoTheLifetime) {
    BattleStatisticsManager::SetOverallBattleStatsDictionary(R"({"BattlesCount":4,"TotalShoots":100})");
    // These counters feed the lifetime totals checked below: 4 battles become 5, and 100 shots
    // plus these 40 become 140.
    BattleStatisticsManager::SetBattleStat("ProperEndBattle", 1);
    BattleStatisticsManager::SetBattleStat("Shoots", 40);
    Result result = Played();
    result.deaths = 0;
    page->Show(result);
    // The rows follow each other at steps of 50 without a gap, so six rows end at -250 and the
    // missing deaths leave no hole.
    const std::vector<std::string> rows{"Accuracy, % 75 @0", "Enemy ships sunk 2 @-50",
                                        "Hits 30 @-100",     "Sailed, m 812 @-150",
                                        "Salvos 40 @-200",   "Damage dealt 1250 @-250"};
    EXPECT_EQ(Rows(), rows) << "no row for no deaths, and the rows below move up";
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_EQ(BattleStatisticsManager::OverallBattleStats().at("BattlesCount"), 5);
    EXPECT_EQ(BattleStatisticsManager::OverallBattleStats().at("TotalShoots"), 140);
    // The same battle is shown again with no reset in between, so the totals must stay at 5 and
    // 140 although the rows are built anew.
    page->Show(result);
    EXPECT_EQ(Rows(), rows) << "a second fill replaces the rows in their places";
    EXPECT_EQ(BattleStatisticsManager::OverallBattleStats().at("BattlesCount"), 5)
        << "one battle, counted once";
    EXPECT_EQ(BattleStatisticsManager::OverallBattleStats().at("TotalShoots"), 140);

    // Earlier fills had counts to show, so the flag is cleared by hand. The frame's two methods
    // are then called directly, the fill first, because the check judges what the fill found.
    frame->NotEmpty = false;
    frame->FillStatisticFrame(Result{});
    frame->CheckIfFrameIsEmpty();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(frame->gameObject()->activeSelf()) << "no counts, no frame";
    EXPECT_FALSE(frame->lblBattleStatistics->activeSelf());
}

TEST_F(AfterBattleStatisticTest, TheIncomeOfTheBattlesVipStateIsUndimmed) {
    for (const bool asVip : {false, true}) {
        Result result = Played();
        result.isBattleAsVip = asVip;
        result.gold = 0;
        page->Show(result);
        for (AfterBattleIncomeFrame* income : {page->commonIncomeFrame.get(), page->vipIncomeFrame.get()}) {
            const bool vipFrame = income == page->vipIncomeFrame.get();
            // Both frames are filled whichever way the battle was fought, and the dimmer lies on
            // the one that does not apply: with asVip false, the VIP frame is dimmed and the
            // common one is not.
            EXPECT_EQ(income->dimmerBackground->activeSelf(), vipFrame != asVip) << asVip << vipFrame;
            ASSERT_EQ(income->incomeFrameRows.size(), 2u) << "experience and silver, no gold or fuel";
            const IncomeFrameRow* experience =
                income->incomeFrameRows.at(AfterBattleIncomeFrame::RowType::Experience).get();
            const IncomeFrameRow* silver =
                income->incomeFrameRows.at(AfterBattleIncomeFrame::RowType::Silver).get();
            EXPECT_EQ(experience->incomeValue->text(), vipFrame ? "270" : "180");
            EXPECT_EQ(silver->incomeValue->text(), vipFrame ? "1200" : "800");
            EXPECT_EQ(silver->sprite->spriteName(), "silver");
            // A greater y is higher up. Experience is 0 and Silver is 2 in RowType, so experience
            // stands above silver.
            EXPECT_GT(experience->transform()->localPosition().y, silver->transform()->localPosition().y)
                << "rows in the order of their kinds";
        }
    }
    page->Show(Result{});
    EXPECT_FALSE(page->commonIncomeFrame->gameObject()->activeSelf()) << "nothing earned, no frame";
}

TEST_F(AfterBattleStatisticTest, OnlyTheIncomeOfThePlayersOwnVipStateIsReportedEachAmountTwice) {
    using engine::sdk::ServiceRecord;
    GameObject::Create("[devtodev]")->AddComponent<DevToDevWrapper>();
    ProfileInfo::level = 6;
    // The player's own state picks the reported amounts, here the base ones: 800 silver and 180
    // experience, not 1200 and 270.
    ProfileInfo::isPlayerVIP = false;
    Result result = Played();
    result.gold = 5;
    // Clears what the set-up may have recorded, so that only the calls made by Show are counted.
    ServiceRecord::Current().Clear();
    page->Show(result);
    std::vector<std::string> events;
    for (const auto& call : ServiceRecord::Current().Calls("game-analytics", "CustomEvent"))
        if (call.parameters["name"] == "LogEvent") {
            const auto& p = call.parameters["parameters"];
            events.push_back(p["eventCategory"].get<std::string>() + "|" + p["eventAction"].get<std::string>() +
                             "|" + p["eventLabel"].get<std::string>() + "|" +
                             std::to_string(p["eventValue"].get<int64_t>()));
        }
    const std::string map = "Map Name " + Loading::PreviousScene();
    const std::string ship = "Vehicle ID " + std::to_string(ProfileInfo::InstalledVehicle());
    // Each amount is reported once for the map and once for the ship, with the player's level, 6,
    // as the value. The order is silver, gold, experience, which is not the order of the rows in
    // the frame.
    EXPECT_EQ(events, (std::vector<std::string>{"Silver Earned In Battle |" + map + "|Silver Amount 800|6",
                                                "Silver Earned In Battle |" + ship + "|Silver Amount 800|6",
                                                "Gold Earned In Battle |" + map + "|Gold Amount 5|6",
                                                "Gold Earned In Battle |" + ship + "|Gold Amount 5|6",
                                                "Experience Earned In Battle |" + map + "|Experience Amount 180|6",
                                                "Experience Earned In Battle |" + ship + "|Experience Amount 180|6"}))
        << "the VIP frame's 1200 silver was not earned";
    std::vector<std::string> income;
    for (const auto& call : ServiceRecord::Current().Calls("game-analytics", "CurrencyAccrual"))
        income.push_back(call.parameters["currency"].get<std::string>() + " " +
                         std::to_string(call.parameters["amount"].get<int32_t>()));
    // Three accruals against six events: the doubling belongs to the events only, or the income
    // would be counted twice.
    EXPECT_EQ(income.size(), 3u) << "silver, gold and experience, once";
}

TEST_F(AfterBattleStatisticTest, ASharedBattleIsPostedAtTheFramesEndAndReportedAsANewRecord) {
    analytics_testing::ListenToMobileAnalytics();
    analytics_testing::ListenToAnalytics();
    ProfileInfo::level = 6;
    engine::testing::LogCapture log;
    // Without a network the press leaves a log line and no post, and nothing is reported to the
    // analytics.
    page->OnShareButtonPress();
    engine.Tick();
    EXPECT_NE(log.Text().find("no social network to post to"), std::string::npos) << log.Text();
    EXPECT_TRUE(analytics_testing::SocialPosts().empty()) << "nothing was posted";

    auto* network = GameObject::Create("Network")->AddComponent<social::testing::FakeNetwork>();
    network->platform = SocialPlatform::Facebook;
    SocialSettings::service = network;
    page->OnShareButtonPress();
    // The share runs as a routine that waits for the frame, so the post appears only after the
    // next Tick.
    EXPECT_TRUE(network->posts.empty()) << "the picture is taken once the frame is drawn";
    engine.Tick();
    EXPECT_EQ(network->posts,
              (std::vector<std::string>{Localizer::GetText("textBattleStatisticPost") + " +picture"}));
    EXPECT_EQ(analytics_testing::SocialPosts(), (std::vector<std::string>{"facebook|New Record"}));
    EXPECT_EQ(analytics_testing::MobileReports(),
              (std::vector<std::string>{R"(Other Event {"Social Post":{"New Record":["Level 6"]}})"}));
    // The network component belongs to this test's engine, so the static pointer must not outlive
    // it.
    SocialSettings::service = nullptr;
}

TEST_F(AfterBattleStatisticTest, OkLeadsToTheAccountLinkOnlyAfterTheThirdBattleOfAPlayerWithoutANetwork) {
    AfterBattleStatistic::isSocialLoggedIn = [] { return false; };
    int sounds = 0;
    AfterBattleStatistic::playCurrencySound = [&] { ++sounds; };
    // The count must be exactly 3: one battle fewer or one more leads to the main menu.
    for (const int battles : {2, 3, 4}) {
        BattleStatisticsManager::SetOverallBattleStatsDictionary(
            "{\"BattlesCount\":" + std::to_string(battles) + "}");
        page->OnOkClick();
        EXPECT_EQ(GUIPager::ActivePageName(), battles == 3 ? "LinkAccountPage" : "MainMenu") << battles;
    }
    AfterBattleStatistic::isSocialLoggedIn = [] { return true; };
    BattleStatisticsManager::SetOverallBattleStatsDictionary("{\"BattlesCount\":3}");
    page->OnOkClick();
    EXPECT_EQ(GUIPager::ActivePageName(), "MainMenu") << "a player with a network has an account";
    EXPECT_EQ(sounds, 0) << "no award shown, no currency sound";
    // Showing an award of 300 sets the page's money flag, and the next OK then plays the sound
    // once.
    page->Show(Played());
    page->OnOkClick();
    EXPECT_EQ(sounds, 1);
    // Both hooks are static, and the sound hook holds a reference to the local counter, so they
    // must be emptied before the test returns.
    AfterBattleStatistic::isSocialLoggedIn = nullptr;
    AfterBattleStatistic::playCurrencySound = nullptr;
}

}  // namespace

// Places from 99 on are the server's codes for a battle without a rank; the page's line names what each means.
TEST(AfterBattleStatisticFiguresTest, CodesBeyondTheRanksAreToldForWhatTheyMean) {
    // Code 99 depends on the end of the battle: without a proper end the player left, with one the
    // team lost. Place 12 is told as it stands, as this text is not checked against the room's
    // size.
    const struct {
        int32_t place;
        bool properEnd;
        const char* text;
    } cases[] = {
        {1, true, "place 1, "},
        {12, false, "place 12, "},
        {99, false, "no place (left before the end), "},
        {99, true, "no place (the team lost), "},
        {100, false, "no place (cut off before the end), "},
        {101, true, "no place (removed as inactive), "},
    };
    for (const auto& c : cases) {
        Result result;
        result.place = c.place;
        result.isProperBattleEnd = c.properEnd;
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means that the text begins with the expected words.
        EXPECT_EQ(AfterBattleStatistic::FiguresText(result).rfind(c.text, 0), 0u)
            << c.place << ": " << AfterBattleStatistic::FiguresText(result);
    }
}
