/*
 * Runs the OK, Facebook and VK libraries against a real SocialServer over HTTP. The fixture starts
 * the server, points the libraries at its URL and gives it a clock the tests move by hand, so a
 * token can expire without waiting. Library calls answer through callbacks, so a test stores each
 * answer in an optional and ticks the engine until it is filled; VK's layer is awaited with
 * WaitForReports instead.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/sdk/FacebookSdk.h"
#include "engine/sdk/OkSdk.h"
#include "engine/sdk/SocialHosts.h"
#include "engine/sdk/VkAndroid.h"
#include "engine/testing/TestEngine.h"
#include "tools/socialserver/DeviceLogin.h"
#include "tools/socialserver/SocialClient.h"
#include "tools/socialserver/SocialServer.h"

namespace socialserver {
namespace {

using engine::sdk::FacebookSdk;
using engine::sdk::OkSdk;

// The networks' libraries on the device talk to the stand-in service as they would to the network.
class SdkOverServiceTest : public ::testing::Test {
protected:
    // The URL is asked for only once the server has started. A failed assertion here makes the
    // test framework skip the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        engine::sdk::SocialHosts::SetService(server.Url());
    }

    template <class Done>
    void TickUntil(Done done) {
        ASSERT_TRUE(engine.TickUntil(done, 300));
    }

    // Declared before the server because the server's clock reads it: members are destroyed in
    // reverse order, so it outlives the server.
    std::int64_t now = 1'000'000;
    SocialServer server{{.tokenSeconds = 60, .clock = [this] { return now; }}};
    engine::testing::TestEngine engine;
};

TEST_F(SdkOverServiceTest, OkLibraryReadsTheUserCallsRestAndRefreshesAnExpiredToken) {
    const Grant grant = server.Network().Issue(Network::Ok, "5001").value();
    // With the clock at 1,000,000 and tokens of 60 seconds, the access token ends at 1,000,060.
    // The service keeps its refresh token until 1,001,800, so the refresh below still finds it.
    OkSdk::SetAccount({grant.userId, grant.accessToken, grant.refreshToken, grant.expiresAt, grant.expiresAt + 3000});
    std::optional<bool> ready;
    OkSdk::Init([&](bool ok) { ready = ok; });
    TickUntil([&] { return ready.has_value(); });
    std::optional<bool> authorised;
    OkSdk::Auth([&](bool ok) { authorised = ok; });
    TickUntil([&] { return authorised.has_value(); });
    ASSERT_TRUE(*authorised);

    // The outer optional tells that the callback has come, the inner one whether it brought a
    // user. With one level, a missing user would look like a callback still awaited.
    std::optional<std::optional<OkSdk::User>> user;
    OkSdk::GetCurrentUser([&](const std::optional<OkSdk::User>& u) { user = u; });
    TickUntil([&] { return user.has_value(); });
    ASSERT_TRUE(*user);
    EXPECT_EQ((*user)->firstName, "Vera");
    EXPECT_EQ((*user)->pic1, server.Url() + "/avatars/ok/5001.png");

    std::optional<OkSdk::Response> friends;
    OkSdk::APIGet("friends.getAppUsers", [&](const OkSdk::Response& r) { friends = r; });
    TickUntil([&] { return friends.has_value(); });
    // The service lists only friends marked as users of the app for this method, wrapped in an
    // object under "uids".
    EXPECT_EQ(nlohmann::json::parse(friends->text)["uids"], nlohmann::json::parse(R"(["5002"])"));

    // The token runs out on the service's clock; the refresh brings a working one.
    now += 60;
    std::optional<OkSdk::Response> refused;
    OkSdk::API("users.hasAppPermission", {{"ext_perm", "VALUABLE_ACCESS"}}, [&](const OkSdk::Response& r) { refused = r; });
    TickUntil([&] { return refused.has_value(); });
    // The service sends OK's errors with HTTP status 200, so the refusal arrives as an ordinary
    // response and is recognised by its JSON. At 1,000,060 the token has just ended, as its last
    // second was 1,000,059.
    EXPECT_EQ(nlohmann::json::parse(refused->text)["error_code"], 102);
    std::optional<bool> refreshed;
    OkSdk::RefreshAccessToken([&](bool ok) { refreshed = ok; });
    TickUntil([&] { return refreshed.has_value(); });
    ASSERT_TRUE(*refreshed);
    // The new end is 1,000,120, counted from the moved clock and not from the first login.
    EXPECT_EQ(OkSdk::AccessTokenExpiresAt(), now + 60) << "the end by the service's clock";
    std::optional<OkSdk::Response> granted;
    OkSdk::API("users.hasAppPermission", {{"ext_perm", "VALUABLE_ACCESS"}}, [&](const OkSdk::Response& r) { granted = r; });
    TickUntil([&] { return granted.has_value(); });
    EXPECT_EQ(granted->text, "true");

    OkSdk::SetScript({.refreshFails = true});
    OkSdk::RefreshAccessToken([&](bool ok) { refreshed = ok; });
    // The optional still holds the true of the first refresh. Unless it is emptied, the wait below
    // would end at once on that old answer.
    refreshed.reset();
    TickUntil([&] { return refreshed.has_value(); });
    EXPECT_FALSE(*refreshed);
}

TEST_F(SdkOverServiceTest, FacebookLibraryAsksTheGraphWithTheTokenItHolds) {
    const Grant grant = server.Network().Issue(Network::Fb, "9002").value();
    bool ready = false;
    FacebookSdk::Init([&] { ready = true; });
    TickUntil([&] { return ready; });
    FacebookSdk::SetAccount({"9002", grant.accessToken, {"public_profile", "email"}});
    bool loggedIn = false;
    FacebookSdk::LogInWithReadPermissions({"public_profile", "email"}, [&](const auto& r) { loggedIn = !r.cancelled; });
    TickUntil([&] { return loggedIn; });

    std::optional<FacebookSdk::GraphResult> me;
    FacebookSdk::API("/me?fields=first_name,last_name", [&](const auto& r) { me = r; });
    std::optional<FacebookSdk::GraphResult> likes;
    FacebookSdk::API("/me/likes/90501", [&](const auto& r) { likes = r; });
    // Both requests are under way together, so the wait covers the two answers in whichever order
    // they come.
    TickUntil([&] { return me && likes; });
    EXPECT_EQ(nlohmann::json::parse(me->rawResult)["first_name"], "Kate");
    // The service answers a like with a one-row list and its absence with an empty one, so the
    // size is the verdict.
    EXPECT_EQ(nlohmann::json::parse(likes->rawResult)["data"].size(), 1u);

    // Replaces the token the library holds with one the service never issued. The service answers
    // with status 400 and an OAuthException, which the library has to report as an error without a
    // result.
    FacebookSdk::SetStoredLogin({"9002", "forged", {"public_profile"}});
    std::optional<FacebookSdk::GraphResult> forged;
    FacebookSdk::API("/me/friends", [&](const auto& r) { forged = r; });
    TickUntil([&] { return forged.has_value(); });
    EXPECT_TRUE(forged->rawResult.empty());
    EXPECT_NE(forged->error.find("OAuthException"), std::string::npos) << forged->error;
}

// The token VK's layer hands its listener, on its own thread, is one the service vouches for: the one a
// game server checks.
TEST_F(SdkOverServiceTest, ADeviceLoginGivesTheLayerAServiceToken) {
    // A denial is ignored here, which leaves the token empty, so the check of the user id below
    // fails in that case.
    struct Listener : engine::sdk::VkAndroid::Listener {
        void onReceiveNewToken(const engine::sdk::VkAndroid::AccessToken& t) override { token = t; }
        void onAccessDenied(const engine::sdk::VkAndroid::Error&) override {}
        engine::sdk::VkAndroid::AccessToken token;
    };
    const SocialClient client(server.Url());
    std::string error;
    // A wrong password must be refused before any account reaches the library.
    EXPECT_FALSE(LogInOnDevice(client, Network::Vk, "1002", "sea-1001", error));
    ASSERT_TRUE(LogInOnDevice(client, Network::Vk, "1002", "sea-1002", error)) << error;
    const auto listener = std::make_shared<Listener>();
    engine::sdk::VkAndroid::login(listener, {"friends"});
    // The listener is written on another thread, so its token may be read only after this wait.
    ASSERT_TRUE(engine::sdk::VkAndroid::WaitForReports());
    EXPECT_EQ(listener->token.userId, "1002");
    // Verify has three outcomes. Comparing the optional with true or false makes an unanswered
    // request fail both checks, so a lost connection cannot pass for a refused token.
    EXPECT_EQ(client.Verify(Network::Vk, "1002", listener->token.accessToken, error), true);
    EXPECT_EQ(client.Verify(Network::Vk, "1001", listener->token.accessToken, error), false);

    ASSERT_TRUE(LogInOnDevice(client, Network::Ok, "5001", "sea-5001", error)) << error;
    std::optional<bool> authorised;
    OkSdk::Init([](bool) {});
    engine.Tick();
    OkSdk::Auth([&](bool ok) { authorised = ok; });
    TickUntil([&] { return authorised.has_value(); });
    EXPECT_TRUE(*authorised);
    // The refresh token from the service's login lasts 30 times 60 seconds, so it is still good at
    // now + 60. This shows that its end travelled through SocialClient and the login into the
    // library.
    EXPECT_TRUE(OkSdk::IsRefreshTokenValid(now + 60));
}

}  // namespace
}  // namespace socialserver
