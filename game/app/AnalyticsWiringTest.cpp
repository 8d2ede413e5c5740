/*
 * Sends one nickname event per action through the hooks that ConnectHooks installs and compares
 * what two recorders heard with the expected lists. The hooks and the mobile listener are set up
 * once, while the analytics listener is started anew for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestEngine.h"
#include "game/app/ClientWiring.h"
#include "game/data/ProfileInfo.h"
#include "game/services/AnalyticsTestSupport.h"
#include "game/ui/Settings.h"

namespace {

// The settings page only names the occasion; the wiring decides what each service hears of it.
TEST(AnalyticsWiringTest, ANicknameChangeReachesTheGameAnalyticsAndTheMobileReportOfItsOccasion) {
    engine::testing::TestEngine engine;
    deepreign::ConnectHooks();
    analytics_testing::ListenToMobileAnalytics();
    struct Case {
        Settings::NicknameAction action;
        std::string event;
        std::vector<std::string> mobile;
    };
    // A closed window makes a game analytics record but no mobile report, hence its empty list.
    const Case cases[] = {
        {Settings::NicknameAction::ClosedWindow, "Nickname Changing |Closed Window |Player Level 3|40", {}},
        {Settings::NicknameAction::Succeed,
         "Nickname Changing |Succeed |Player Level 3|40",
         {R"(Buying {"In Game":{"Nickname Changing":["Level 3"]}})"}},
        {Settings::NicknameAction::NotEnoughMoney,
         "Nickname Changing |Not Enough Money |Player Level 3|40",
         {R"(Other Event {"Nickname Changing":"No Data"})"}},
    };
    // Equals the 3 passed to logNicknameEvent, so the expected texts hold whichever of the two is
    // read.
    ProfileInfo::level = 3;
    for (const Case& c : cases) {
        analytics_testing::ListenToAnalytics();
        Settings::logNicknameEvent(c.action, 3, 40);
        EXPECT_EQ(analytics_testing::AnalyticsRecords(), std::vector<std::string>{c.event}) << c.event;
        EXPECT_EQ(analytics_testing::MobileReports(), c.mobile) << c.event;
    }
    // The level is static and would stay at 3 for later tests in the same process.
    ProfileInfo::ResetForTests();
}

}  // namespace
