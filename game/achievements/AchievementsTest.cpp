/*
 * Drives the Achievements component against a scripted PlayGames service and a profile whose saves
 * are captured instead of sent. Tests write the saved achievements and battle statistics straight
 * into the static profile and statistics state, call the component's checks, then read the same
 * saved node back. Sign-in tests run frames as well, because the scripted answers arrive on ticks
 * and the profile save depends on them. All of that state is static, so the fixture resets it both
 * before and after a test.
 */
#include "game/achievements/Achievements.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Connection.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/PlayGames.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/achievements/AchievementsIds.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/Json.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::GameObject;
using engine::sdk::PlayGames;
using Outcome = PlayGames::Outcome;

// Rebuilds the static game state around one Achievements component for each test. The hooks it
// installs capture the fixture itself, so they must not outlive it; TearDown puts the former ones
// back.
class AchievementsTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    // Read when the fixture is constructed, before SetUp installs the test's own functions, so
    // these two hold what TearDown has to restore.
    decltype(ProfileInfo::sendSave)::Function sendSave = ProfileInfo::sendSave.Get();
    decltype(GameData::hangarGui)::Function hangarGui = GameData::hangarGui.Get();
    std::vector<core::JsonNode> saves;
    // Read by the hangarGui hook at each call, so a test can leave the hangar in the middle of a
    // sign-in by clearing it.
    bool inHangar = true;
    Achievements* achievements = nullptr;
    engine::Connection tick;

    void SetUp() override {
        ProfileInfo::ResetForTests();
        PlayGames::Reset();
        AchievementsIds::ResetForTests();
        AchievementsIds::Init(Interface::DeepReign, PlayServiceType::GooglePlay);
        GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
        // An unfinished battle tutorial keeps AuthenticateIfNeeded from signing in at all, so the
        // sign-in tests need it accomplished beforehand.
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        // Keeps a parsed copy of each document the profile sends, in sending order, and then
        // reports the save as failed within the same call, so nothing leaves the test.
        ProfileInfo::sendSave = [this](const std::string& document, int64_t, int64_t) {
            core::JsonNode saved;
            std::string error;
            core::ParseJson(document, saved, error);
            saves.push_back(saved);
            ProfileInfo::SaveFailed({nullptr, {}, "the test keeps the save"});
        };
        GameData::hangarGui = [this] {
            return inHangar ? std::optional<GameData::SceneGui>(GameData::SceneGui{}) : std::nullopt;
        };
        achievements = GameObject::Create("Achievements")->AddComponent<Achievements>();
        // Ties the scripted service to the frame loop: a delayed answer only comes due while the
        // test ticks.
        tick = engine::Engine::Current().AddFrameHook(&PlayGames::Tick);
        t.Tick();
    }
    void TearDown() override {
        // The hook goes first, so no later frame can tick the service once it has been reset.
        tick.Disconnect();
        ProfileInfo::sendSave = sendSave;
        GameData::hangarGui = hangarGui;
        engine::Application::SetIsDevelopmentBuild(false);
        AchievementsIds::ResetForTests();
        PlayGames::Reset();
        ProfileInfo::ResetForTests();
        Dispatcher::ResetForTests();
    }

    static core::JsonNode& Saved() { return ProfileInfo::savedAchievements; }
    static void Stats(const std::string& json) {
        BattleStatisticsManager::SetOverallBattleStatsDictionary(json);
    }
    // Tells only whether the name is present. An entry saved as false, earned but not yet
    // confirmed, counts as much as a true one.
    static bool Has(const char* name) { return Saved().is_object() && Saved().contains(name); }
    // Counts only the saves that carry an "Achievements" member, so a save made for some other
    // part of the profile doesn't satisfy a test by accident.
    int SavesWithAchievements() const {
        int count = 0;
        for (const core::JsonNode& save : saves)
            count += save.contains("Achievements") ? 1 : 0;
        return count;
    }
    // Calls the component's hangar handler directly, so the test decides the moment at which the
    // sign-in and the checks begin.
    void HangarStarts() {
        EventInfo_SimpleEvent info;
        achievements->AfterHangarInit(info);
    }
};

// The limits are exclusive: a name stays only while its statistic is greater than the limit. With
// "Newbie" and its limit of 9, 9 battles drop the name and 10 keep it.
TEST_F(AchievementsTest, EachPruningRuleKeepsANameAboveItsLimitAndDropsItAtTheLimit) {
    struct Case {
        const char* key;
        const char* name;
        int32_t limit;
    };
    const Case cases[] = {
        {"TotalPlayedTime", "Colonel", 359999}, {"TotalPlayedTime", "Midshipman", 35999},
        {"TotalPlayedTime", "Sailor", 3599},    {"BattlesCount", "Newbie", 9},
        {"BattlesCount", "Experienced", 99},    {"BattlesCount", "Professional", 999},
        {"TotalMileage", "Scout", 9999},        {"TotalMileage", "Traveler", 99999},
        {"TotalMileage", "Wanderer", 999999},   {"MaxKillsInARow", "Annihilator", 1},
        {"MaxKillsInARow", "Killer", 2},        {"MaxKillsInARow", "Terminator", 3},
    };
    for (const Case& c : cases) {
        for (int32_t value : {c.limit, c.limit + 1}) {
            // The saved node is replaced each round, so it holds the tested name alone. The name
            // is stored as true, which shows that even a confirmed achievement is pruned when the
            // statistics don't bear it out.
            Saved() = core::JsonNode{{c.name, true}};
            Stats(core::WriteJson(core::JsonNode{{c.key, value}}));
            achievements->DeleteUnearnedAchievements();
            EXPECT_EQ(Has(c.name), value > c.limit) << c.name << " at " << value;
        }
    }
    Saved() = core::JsonNode{{"Soldier", false}, {"Sergeant", false}};
    Stats(R"({"TotalPlayedTime": 0})");
    achievements->DeleteUnearnedAchievements();
    EXPECT_TRUE(Has("Soldier") && Has("Sergeant")) << "names this title's table lacks are left alone";
}

TEST_F(AchievementsTest, ATierAddsTheLowerTiersAndNeverOverwritesWhatIsSaved) {
    Saved() = core::JsonNode{{"Newbie", true}};
    // 100 battles pass the limits 9 and 99 but not 999. "Newbie" is already saved as true and
    // stays so, "Experienced" is added as false, and "Professional" is left out.
    achievements->CheckBattleCountAchievment(100);
    EXPECT_EQ(Saved(), (core::JsonNode{{"Newbie", true}, {"Experienced", false}}));
    // 36000 is above 3599 and 35999 but below 359999, so two of the three time names appear.
    achievements->CheckTimeAchievment(36000);
    EXPECT_TRUE(Has("Sailor") && Has("Midshipman"));
    EXPECT_FALSE(Has("Soldier") || Has("Sergeant") || Has("Colonel"));
    // Exactly the limit of "Scout", which isn't enough: adding uses the same strict comparison as
    // pruning.
    achievements->CheckMileageAchievment(9999);
    EXPECT_FALSE(Has("Scout"));
}

// The names begin at ReachedLevel2, so level n gives n - 1 of them: none at level 1 and 3 at level
// 4. The last one is ReachedLevel36, hence 35 names both at level 36 and at level 40.
TEST_F(AchievementsTest, LevelAchievementsGoUpToTheLevelAndAPlayerPastTheCapHasThemAll) {
    struct Case {
        int32_t level;
        std::size_t names;
        const char* highest;
    };
    for (const Case& c : {Case{1, 0, nullptr}, Case{4, 3, "ReachedLevel4"}, Case{36, 35, "ReachedLevel36"},
                          Case{40, 35, "ReachedLevel36"}}) {
        Saved() = core::JsonNode::object();
        ProfileInfo::level = c.level;
        achievements->CheckReachedLevelAchievement();
        EXPECT_EQ(Saved().size(), c.names) << c.level;
        if (c.highest) {
            EXPECT_TRUE(Has(c.highest)) << c.level;
        }
        EXPECT_FALSE(Has("ReachedLevel37")) << c.level;
    }
    // Saved() still holds the 35 names that the last case, level 40, added; pruning has to leave
    // them in place although the level is above the highest name.
    ProfileInfo::level = 40;
    achievements->DeleteUnearnedAchievements();
    EXPECT_EQ(Saved().size(), 35u) << "none is pruned past the cap";
}

TEST_F(AchievementsTest, ASignInReportsTheUnconfirmedAndSavesOnceWhenAllAnswered) {
    ProfileInfo::level = 3;
    // "ReachedLevel2" is confirmed already and "Bogus" is no known achievement. At level 3 that
    // leaves ReachedLevel3 as the one name to report, hence the single ReportProgress call
    // expected below.
    Saved() = core::JsonNode{{"ReachedLevel2", true}, {"Bogus", false}};
    PlayGames::SetAchievements({{"gp.deepreign.ReachedLevel2", 100, true, "2026-12-01"},
                                {"gp.deepreign.Newbie", 100, true, "2026-12-01"}});
    PlayGames::SetAnswer(PlayGames::Call::ReportProgress, {Outcome::Succeed, 3});
    HangarStarts();
    EXPECT_FALSE(Has("Bogus"));
    EXPECT_FALSE(Has("Newbie")) << "a completed achievement the profile lacks is not added";
    EXPECT_EQ(PlayGames::Count(PlayGames::Call::ReportProgress), 1);
    EXPECT_EQ(saves.size(), 0u) << "the save waits for the answers";
    // Enough frames for the delayed answer to arrive. It turns ReachedLevel3 from false to true,
    // and only then is the profile saved.
    t.Tick(5);
    EXPECT_EQ(Saved(), (core::JsonNode{{"ReachedLevel2", true}, {"ReachedLevel3", true}}));
    ASSERT_EQ(SavesWithAchievements(), 1);
    EXPECT_EQ(saves[0]["Achievements"], Saved());
    // More frames bring no second save: one round of reports ends in one save.
    t.Tick(10);
    EXPECT_EQ(saves.size(), 1u);

    HangarStarts();
    t.Tick(2);
    EXPECT_EQ(saves.size(), 2u) << "with nothing to report the profile is saved at once";
    EXPECT_EQ(PlayGames::Count(PlayGames::Call::ReportProgress), 1);
}

TEST_F(AchievementsTest, AnAnswerThatNeverComesEndsInASaveAfterTheTimeOut) {
    ProfileInfo::level = 3;
    // Only ReachedLevel3 is left without an answer. ReachedLevel2 is reported too and gets
    // confirmed, so the save after the time-out holds one true and one false.
    PlayGames::SetProgressAnswer("gp.deepreign.ReachedLevel3", {Outcome::Never, 0});
    HangarStarts();
    t.Tick(2);
    EXPECT_EQ(saves.size(), 0u);
    EXPECT_EQ(Achievements::AchievementsToReport(), std::vector<std::string>{"ReachedLevel3"});
    // Turns the time-out from seconds into frames of 0.1 seconds, the step given to TestEngine,
    // with five more to get past the edge.
    t.Tick(static_cast<int>(Achievements::REPORT_TIMEOUT_SECONDS / 0.1) + 5);
    ASSERT_EQ(SavesWithAchievements(), 1);
    EXPECT_EQ(saves[0]["Achievements"], (core::JsonNode{{"ReachedLevel2", true}, {"ReachedLevel3", false}}));
    EXPECT_TRUE(log.Contains("did not answer the reports of ReachedLevel3"));
}

TEST_F(AchievementsTest,
       DevelopmentStoreAndTutorialBuildsNeverSignInAndAnAnswerOutsideTheHangarLoadsNothing) {
    int callbacks = 0;
    engine::Application::SetIsDevelopmentBuild(true);
    achievements->AuthenticateIfNeeded([&](bool) { ++callbacks; });
    // Each condition is undone before the next one is set, so every refusal is caused by a single
    // condition: the development build, then the store's game, then the unfinished tutorial.
    engine::Application::SetIsDevelopmentBuild(false);
    achievements->game = Game::DeepReignAmazon;
    achievements->AuthenticateIfNeeded([&](bool) { ++callbacks; });
    achievements->game = Game::DeepReign;
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    achievements->AuthenticateIfNeeded([&](bool) { ++callbacks; });
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(PlayGames::Count(PlayGames::Call::Authenticate), 0);

    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    PlayGames::SetAnswer(PlayGames::Call::Authenticate, {Outcome::Succeed, 2});
    std::optional<bool> result;
    achievements->AuthenticateIfNeeded([&](bool success) { result = success; });
    // The player leaves the hangar after the sign-in was asked for but before its answer has come.
    // The answer still reaches the callback, while the loading of achievements is skipped.
    inHangar = false;
    t.Tick(3);
    EXPECT_EQ(result, true) << "the callback still hears the answer";
    EXPECT_EQ(PlayGames::Count(PlayGames::Call::LoadAchievements), 0);
    EXPECT_TRUE(log.Contains("Ignore social authenticating, because we are not in hangar."));

    // The reset drops the delayed answer set above, and the refused sign-in is heard without
    // another tick. As result still held true, reading false proves that the callback ran again.
    PlayGames::Reset();
    PlayGames::SetLocalUser(false);
    achievements->AuthenticateIfNeeded([&](bool success) { result = success; });
    EXPECT_EQ(result, false);
}

}  // namespace
