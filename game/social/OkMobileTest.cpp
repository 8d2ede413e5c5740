#include "game/social/OkMobile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "tools/socialserver/SocialServer.h"

namespace {

using engine::sdk::OkSdk;
using SocialNetworks::OkMobile;
using socialserver::Network;

// Whole seconds, the same as the adapter's own fallback clock, so the two can be compared
// directly.
std::int64_t DeviceNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Counts over the whole record of calls, so a test that cares about a later stretch takes the
// count before it and subtracts.
int CallsOf(const std::string& method) {
    int count = 0;
    for (const OkSdk::Call& call : OkSdk::Calls())
        count += call.method == method ? 1 : 0;
    return count;
}

// The OK adapter on a device of its own, over OK's library and the networks' stand-in service.
class OkMobileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        // The service must be running before its address is read, hence the fatal assertion above.
        engine::sdk::SocialHosts::SetService(server.Url());
        // Set before any component is added, because LoginRoutine reads the id when it asks for
        // the group.
        SocialNetworks::OdnoklassnikiSettings::Instance().SetGameGroupId("50501");
    }

    // Adds the component and subscribes before the next tick. The handlers write to the fixture's
    // list, so events of several adapters in one test end up together.
    OkMobile* Add() {
        OkMobile* ok = engine::GameObject::Create("SocialSettings")->AddComponent<OkMobile>();
        ok->InitializationFinished += [this](ISocialService*, SocialInitializationState state) {
            reports.push_back(state == SocialInitializationState::Success ? "initialised" : "failed");
        };
        ok->LoginSucceed += [this](ISocialService*) { reports.push_back("logged in"); };
        ok->LoginFail += [this] { reports.push_back("login failed"); };
        return ok;
    }
    // Has the service issue a real grant for the user. An expiresAt other than 0 changes just the
    // end the library is told; the grant itself keeps its own. That lets a test present a token as
    // run out while its refresh token still works.
    OkSdk::Account Account(const std::string& user, std::int64_t expiresAt = 0) {
        const socialserver::Grant grant = server.Network().Issue(Network::Ok, user).value();
        return {grant.userId, grant.accessToken, grant.refreshToken, expiresAt ? expiresAt : grant.expiresAt,
                grant.refreshExpiresAt};
    }

    // Members are built in this order and destroyed in reverse, so the device state and its scope
    // are there before the engine and outlast it.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t{0.1};
    engine::testing::LogCapture log;
    socialserver::SocialServer server;
    std::vector<std::string> reports;
};

TEST_F(OkMobileTest, TheLibrarysStartIsReportedWithoutAUserOrAsAFailure) {
    Add();
    ASSERT_TRUE(t.TickUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<std::string>{"initialised"});
    // A few more frames give a wrongly started login the chance to show itself.
    for (int i = 0; i < 5; ++i)
        t.Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"initialised"}) << "no login without a user";

    reports.clear();
    // The script must be in place before the component is added, since Start is what initialises
    // the library.
    OkSdk::SetScript({.initSucceeds = false});
    Add();
    ASSERT_TRUE(t.TickUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<std::string>{"failed"});
}

// A login the library kept: the routine reads the user, its permission, the friends who play and the game's
// group, then reports the start and the login in that order.
TEST_F(OkMobileTest, AStoredLoginReadsTheUserFriendsAndGroupThenReportsStartAndLogin) {
    const OkSdk::Account account = Account("5001");
    // Stored before Add, so that the library already has a login when Start's callback asks for
    // it.
    OkSdk::SetStoredLogin(account);
    OkMobile* ok = Add();
    ASSERT_TRUE(t.TickUntil([&] { return reports.size() >= 2; })) << log.Text();
    EXPECT_EQ(reports, (std::vector<std::string>{"initialised", "logged in"}));
    EXPECT_TRUE(ok->HasValuableAccessPermission());
    EXPECT_EQ(ok->GetFriendsAppUsersIds(), std::vector<std::string>{"5002"});
    // The fatal check guards the front() calls below, which need a group in the list.
    ASSERT_EQ(ok->AllSocialGroups()->size(), 1u);
    EXPECT_EQ(ok->AllSocialGroups()->front()->Info().Url(), "https://ok.example/group/deepreign");
    EXPECT_TRUE(ok->AllSocialGroups()->front()->IsMember());
    ASSERT_NE(ok->Player(), nullptr);
    EXPECT_EQ(ok->Player()->Social()->FirstName, "Vera");
    // The token must be the one issued above, as it was still live and no refresh replaced it.
    EXPECT_EQ(ok->GetAuthParams(),
              (SocialAuthParams{{"odnoklassniki", "5001"},
                                {std::string(ISocialService::AUTH_TOKEN_KEY), account.accessToken}}));
    EXPECT_TRUE(log.Contains("[OkMobile] logged in to OK as Vera Lake (uid 5001), 1 friends play, 1 groups"))
        << log.Text();
}

// A user who did not grant the valuable access logs in with no friends and no group; a login the library
// gives no user for is a failure.
TEST_F(OkMobileTest, WithoutValuableAccessTheLoginHasNoFriendsAndWithoutAUserItFails) {
    OkSdk::SetStoredLogin(Account("5002"));
    OkMobile* ok = Add();
    ASSERT_TRUE(t.TickUntil([&] { return reports.size() >= 2; })) << log.Text();
    EXPECT_EQ(reports.back(), "logged in");
    EXPECT_FALSE(ok->HasValuableAccessPermission());
    EXPECT_TRUE(ok->AllSocialGroups()->empty());
    // The permission check returns before any dialog is opened, so the library sees no call.
    ok->InviteFriend();
    EXPECT_EQ(CallsOf("OpenInvite"), 0);

    reports.clear();
    // The end lies 600 seconds ahead, so no refresh is tried. The login gets as far as
    // LoginRoutine, where the made-up token brings no user.
    OkSdk::SetAccount({"5003", "forged", "", DeviceNow() + 600, 0});
    ok->Login();
    ASSERT_TRUE(t.TickUntil([&] { return !reports.empty(); })) << log.Text();
    EXPECT_EQ(reports, std::vector<std::string>{"login failed"});
}

// An expired token is refreshed before the user is read; a refresh that fails is tried again only after a
// wait that grows, not every frame.
TEST_F(OkMobileTest, AnExpiredTokenIsRefreshedFirstAndAFailedRefreshBacksOff) {
    // An end 10 seconds in the past makes the routine's first RefreshToken call act at once.
    OkSdk::SetStoredLogin(Account("5001", DeviceNow() - 10));
    OkMobile* ok = Add();
    ASSERT_TRUE(t.TickUntil([&] { return reports.size() >= 2; })) << log.Text();
    EXPECT_EQ(reports.back(), "logged in");
    EXPECT_TRUE(log.Contains("RefreshAccessToken success:True")) << log.Text();
    // One copy serves both searches, so the two positions belong to the same vector and can be
    // compared.
    const std::vector<OkSdk::Call> calls = OkSdk::Calls();
    const auto refresh = std::find_if(calls.begin(), calls.end(),
                                      [](const auto& c) { return c.method == "RefreshAccessToken"; });
    const auto user =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.method == "GetCurrentUser"; });
    EXPECT_LT(refresh - calls.begin(), user - calls.begin()) << "the user is read after the refresh";

    // From here the login is complete, so Update does the refreshing. The earlier success has
    // reset the wait, and the first frame with the expired token may ask at once.
    OkSdk::SetScript({.refreshFails = true});
    OkSdk::SetStoredLogin(Account("5001", DeviceNow() - 10));
    const int before = CallsOf("RefreshAccessToken");
    for (int i = 0; i < 30; ++i)
        t.Tick();
    // The first refusal moves the next try 5 seconds ahead by the adapter's clock, so the frames
    // before then return early.
    EXPECT_EQ(CallsOf("RefreshAccessToken") - before, 1)
        << "a refused refresh is not asked again at every frame";
    EXPECT_TRUE(log.Contains("RefreshAccessToken success:False"));
    // A failure must release the flag as well, or no later refresh could start.
    EXPECT_FALSE(ok->IsTokenRefreshing());
}

// The device's clock is an hour behind: by the game server's clock, which the network's follows, the
// token has run out, and the login refreshes it first.
class OkMobileOnTheServersClockTest : public OkMobileTest {
protected:
    static std::int64_t ServerNow() { return DeviceNow() + 3600; }
    // A second service with its own clock. The fixture's service still starts in SetUp, but the
    // test points the library at this one instead.
    socialserver::SocialServer ownClockServer{{.clock = [] { return ServerNow(); }}};
};

TEST_F(OkMobileOnTheServersClockTest, ATokenThatRanOutByTheServersClockIsRefreshed) {
    std::string error;
    ASSERT_TRUE(ownClockServer.Start(error)) << error;
    engine::sdk::SocialHosts::SetService(ownClockServer.Url());
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    auto* gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    GameData::ReceiveServerTime(ServerNow());
    gameData->InitTime();
    // Makes sure the corrected server time is in use before the login relies on it; the 5 seconds
    // leave room for a slow run.
    ASSERT_NEAR(GameData::CorrectedCurrentTimeStamp(), static_cast<double>(ServerNow()), 5);

    const socialserver::Grant grant = ownClockServer.Network().Issue(Network::Ok, "5001").value();
    // The token's end is 60 seconds ahead by the device and 3540 seconds past by the server.
    // OkMobile::Now follows the server here, so the token counts as expired.
    OkSdk::SetStoredLogin(
        {grant.userId, grant.accessToken, grant.refreshToken, DeviceNow() + 60, grant.refreshExpiresAt});
    Add();
    ASSERT_TRUE(t.TickUntil([&] { return reports.size() >= 2; })) << log.Text();
    EXPECT_EQ(reports.back(), "logged in");
    EXPECT_EQ(CallsOf("RefreshAccessToken"), 1) << "the device's clock would call the token live";
    // The new end lies beyond the server's time, so Update finds the token live and the count
    // above stays at one.
    EXPECT_GT(OkSdk::AccessTokenExpiresAt(), ServerNow());
}

TEST_F(OkMobileTest, PostsNeedTheValuableAccessExceptTheLevelPost) {
    OkSdk::SetStoredLogin(Account("5002"));
    OkMobile* ok = Add();
    ASSERT_TRUE(t.TickUntil([&] { return reports.size() >= 2; })) << log.Text();
    ok->Post("hello", nullptr);
    EXPECT_EQ(CallsOf("OpenPublish"), 0);
    // ShowShareDialog reads the base when it is called, so setting it after the login is early
    // enough.
    SocialNetworks::OdnoklassnikiSettings::Instance().SetBaseUrlForPostImages("https://img.example/");
    ok->PostNewLevelToWall();
    // User 5002 lacks the permission, as the refused Post shows, yet the level post goes through
    // because its path has no such check.
    ASSERT_EQ(CallsOf("OpenPublish"), 1);
    const OkSdk::Call publish = OkSdk::Calls().back();
    // The first entry is the text and the second the app card, whose image is checked next. The
    // check stops at "level/" and so does not depend on the player's level.
    ASSERT_EQ(publish.arguments.size(), 2u);
    EXPECT_NE(publish.arguments[1].find("image=https://img.example/level/"), std::string::npos)
        << publish.arguments[1];
    EXPECT_NE(engine::GameObject::Find("Canvas"), nullptr) << "the dialog's surface while it is open";
    // The surface goes away when the dialog answers or closes, which shows that OpenDialog's
    // cleanup ran.
    ASSERT_TRUE(t.TickUntil([] { return engine::GameObject::Find("Canvas") == nullptr; }));
}

}  // namespace
