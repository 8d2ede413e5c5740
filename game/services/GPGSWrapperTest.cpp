/*
 * Tests how balance totals become events, and what happens to the totals when sign-in fails. The
 * fixture supplies settings with four event ids and a signed-in player, and the tests read back
 * the calls recorded by PlayGames. The sign-in hook is static, so it is saved when the fixture is
 * built and put back in TearDown.
 */
#include "game/services/GPGSWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/sdk/PlayGames.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/data/ServiceSettings.h"

namespace {

using engine::sdk::PlayGames;
using Field = ServiceSettingsKeys::Field;

class GPGSWrapperTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    decltype(GPGSWrapper::authenticateIfNeeded)::Function authenticate =
        GPGSWrapper::authenticateIfNeeded.Get();

    void SetUp() override {
        GPGSWrapper::ResetForTests();
        PlayGames::Reset();
        auto* settings = engine::GameObject::Create("ServiceSettings")->AddComponent<ServiceSettings>();
        ServiceSettings::Service games{ServiceSettingsKeys::Service::GooglePlayGames, {}};
        // Each id names its currency and direction, so an expected list such as "silver-", 100 can
        // be read without looking up the keys.
        for (auto [field, id] : {std::pair{Field::GettingGoldEventKey, "gold+"},
                                 std::pair{Field::GettingSilverEventKey, "silver+"},
                                 std::pair{Field::SpendingGoldEventKey, "gold-"},
                                 std::pair{Field::SpendingSilverEventKey, "silver-"}})
            games.fields.push_back({field, id});
        settings->services.push_back(games);
        // Signed in from the start, so reports skip the hook unless a test resets PlayGames.
        PlayGames::Authenticate(nullptr);
    }
    void TearDown() override {
        GPGSWrapper::authenticateIfNeeded = authenticate;
        GPGSWrapper::ResetForTests();
        PlayGames::Reset();
    }
    static std::vector<std::pair<std::string, double>> Events() {
        std::vector<std::pair<std::string, double>> events;
        // PlayGames records other calls too, such as signing in, so just the event increments are
        // kept, in the order they were made.
        for (const PlayGames::Question& question : PlayGames::Questions())
            if (question.call == PlayGames::Call::IncrementEvent)
                events.emplace_back(question.id, question.value);
        return events;
    }
};

TEST_F(GPGSWrapperTest, TheDifferencesFromTheLastReportedTotalsAreCountedOnTheirEvents) {
    using List = std::vector<std::pair<std::string, double>>;
    // With both stored totals still at 0, this call sends no event and leaves 1000 and 50 as the
    // base for the next.
    GPGSWrapper::LogBalanceChange(1000, 50);
    EXPECT_EQ(Events(), List{}) << "the first totals are only recorded";
    // Silver goes from 1000 to 900 and gold from 50 to 60, giving 100 spent and 10 earned. Silver
    // is reported first, which fixes the order of the list.
    GPGSWrapper::LogBalanceChange(900, 60);
    EXPECT_EQ(Events(), (List{{"silver-", 100}, {"gold+", 10}}));
    // Silver stays at 900 and adds nothing, so the one new event is the 5 gold spent and the total
    // is three.
    GPGSWrapper::LogBalanceChange(900, 55);
    EXPECT_EQ(Events().back(), (std::pair<std::string, double>{"gold-", 5}))
        << "an unchanged total reports nothing";
    EXPECT_EQ(Events().size(), 3u);
    EXPECT_EQ(GPGSWrapper::Totals().previousSilverAmountTotal, 900);
}

TEST_F(GPGSWrapperTest, ARefusedSignInKeepsTheTotalsForTheNextReport) {
    GPGSWrapper::LogBalanceChange(1000, 50);
    // Ends the sign-in made in SetUp, so the next report has to go through the hook. It also
    // empties the recorded calls.
    PlayGames::Reset();
    GPGSWrapper::authenticateIfNeeded = [](std::function<void(bool)> done) { done(false); };
    GPGSWrapper::LogBalanceChange(1500, 50);
    EXPECT_TRUE(
        log.Contains("Cant LogBalanceChange silver: 1500, gold: 50 because social authentication failed!"));
    // Still the total from before the refusal, so the 500 silver gained meanwhile is not lost.
    EXPECT_EQ(GPGSWrapper::Totals().previousSilverAmountTotal, 1000);
    GPGSWrapper::authenticateIfNeeded = [](std::function<void(bool)> done) {
        PlayGames::Authenticate(std::move(done));
    };
    // The difference is taken from 1000 and not from the refused 1500, hence one event of 700.
    // Gold stays at 50 and sends none.
    GPGSWrapper::LogBalanceChange(1700, 50);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0], (std::pair<std::string, double>{"silver+", 700}));
}

}  // namespace
