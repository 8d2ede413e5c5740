/*
 * Checks that PlayGames answers calls as a test scripts them: at once, after a number of frames,
 * or not at all. Each test sets answers through static setters, makes calls with lambdas that
 * write into locals, then compares those locals and the recorded questions. The state is static
 * and outlives a test, so the fixture resets it on both sides. Frames pass only when a test calls
 * Tick.
 */
#include "engine/sdk/PlayGames.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine::sdk {
namespace {

using Call = PlayGames::Call;
using Outcome = PlayGames::Outcome;

class PlayGamesTest : public ::testing::Test {
protected:
    // Resetting before as well as after means a test does not depend on what ran earlier in the
    // process.
    void SetUp() override { PlayGames::Reset(); }
    void TearDown() override { PlayGames::Reset(); }
};

TEST_F(PlayGamesTest, AnswersAsScriptedAtOnceAfterFramesOrNever) {
    struct Case {
        const char* what;
        PlayGames::Answer answer;
        // The answer after each of three frames; none while it has not come.
        std::optional<bool> atOnce, afterTwoFrames;
    };
    const Case cases[] = {
        {"success at once", {Outcome::Succeed, 0}, true, true},
        {"failure at once", {Outcome::Fail, 0}, false, false},
        {"success after two frames", {Outcome::Succeed, 2}, std::nullopt, true},
        {"failure after two frames", {Outcome::Fail, 2}, std::nullopt, false},
        {"never", {Outcome::Never, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The fixture resets once per test, not per row; without this the Authenticate count would
        // be 2 on the second row instead of 1.
        PlayGames::Reset();
        PlayGames::SetAnswer(Call::Authenticate, c.answer);
        std::optional<bool> result;
        int answers = 0;
        PlayGames::Authenticate([&](bool success) {
            result = success;
            ++answers;
        });
        EXPECT_EQ(result, c.atOnce) << c.what;
        PlayGames::Tick();
        // An empty optional converts to false, so this asks that no answer has come yet, also for
        // the row whose later answer is a failure.
        if (c.answer.frames == 2) {
            EXPECT_FALSE(result) << c.what << ": not after one frame";
        }
        PlayGames::Tick();
        PlayGames::Tick();
        EXPECT_EQ(result, c.afterTwoFrames) << c.what;
        EXPECT_EQ(answers, result ? 1 : 0) << c.what << ": answered once";
        EXPECT_EQ(PlayGames::IsAuthenticated(), result.value_or(false)) << c.what;
        EXPECT_EQ(PlayGames::Count(Call::Authenticate), 1) << c.what;
    }
}

TEST_F(PlayGamesTest, WithoutALocalUserNothingSignsInOrIsTaken) {
    PlayGames::SetLocalUser(false);
    // Both start as true, so a callback that never ran fails the checks just as a wrong answer
    // would.
    bool signedIn = true, reported = true;
    PlayGames::Authenticate([&](bool success) { signedIn = success; });
    PlayGames::ReportProgress("a", 100, [&](bool success) { reported = success; });
    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(PlayGames::Achievements().empty());
}

TEST_F(PlayGamesTest, AnAcceptedReportIsListedCompletedAndEveryQuestionIsRecorded) {
    PlayGames::SetAchievements({{"a", 0, false, "2026-01-01"}});
    PlayGames::SetProgressAnswer("b", {Outcome::Fail, 0});
    PlayGames::Authenticate(nullptr);
    bool a = false, b = true;
    PlayGames::ReportProgress("a", 100, [&](bool success) { a = success; });
    PlayGames::ReportProgress("b", 100, [&](bool success) { b = success; });
    PlayGames::ReportScore(420, "board", nullptr);
    PlayGames::IncrementEvent("silver", 7);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b) << "the achievement's own answer wins over the kind's";
    std::vector<PlayGames::Achievement> loaded;
    PlayGames::LoadAchievements([&](const std::vector<PlayGames::Achievement>& list) { loaded = list; });
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0].completed);
    EXPECT_EQ(loaded[0].percentCompleted, 100);
    const std::vector<PlayGames::Question>& asked = PlayGames::Questions();
    // The six are Authenticate, two ReportProgress, ReportScore, IncrementEvent and
    // LoadAchievements; the setters are not recorded. Index 3 is therefore the score and index 4
    // the event.
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[3].call, Call::ReportScore);
    EXPECT_EQ(asked[3].id, "board");
    EXPECT_EQ(asked[3].value, 420);
    EXPECT_EQ(asked[4].id, "silver");
    EXPECT_EQ(asked[4].value, 7);
}

}  // namespace
}  // namespace engine::sdk
