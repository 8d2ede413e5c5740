/*
 * Runs a real SocialServer inside the test process and talks to it over HTTP, through
 * SocialClient, a plain httplib client and the TokenVerifier function. Both tests log a seeded
 * user in, use the granted token for further checks, then take the server down and expect the next
 * check to fail with an error. The default options are used, so the content's own seed must hold
 * the users named here.
 */
#include "tools/socialserver/SocialServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>

#include "tools/socialserver/SocialClient.h"

namespace socialserver {
namespace {

TEST(SocialServerTest, ServesLoginsTokenChecksAndPicturesOverHttp) {
    SocialServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    const SocialClient client(server.Url());

    EXPECT_FALSE(client.Login(Network::Vk, "1001", "wrong", error));
    const std::optional<Grant> grant = client.Login(Network::Vk, "1001", "sea-1001", error);
    ASSERT_TRUE(grant) << error;
    EXPECT_EQ(client.Verify(Network::Vk, "1001", grant->accessToken, error), true);
    // The token is live but belongs to 1001, so the id is what makes this check fail.
    EXPECT_EQ(client.Verify(Network::Vk, "1002", grant->accessToken, error), false);

    httplib::Client http(server.Url());
    const auto form = httplib::Params{{"access_token", grant->accessToken}, {"v", "5.73"}};
    const auto me = http.Post("/vk/method/users.get", form);
    ASSERT_TRUE(me);
    const auto photo = nlohmann::json::parse(me->body)["response"][0]["photo_50"].get<std::string>();
    // `rfind` with position 0 matches only at the start, so this asserts that the photo's address
    // begins with the server's own. The next line cuts that prefix off, because `http` is already
    // bound to the host and wants just the path.
    ASSERT_EQ(photo.rfind(server.Url(), 0), 0u) << photo;
    const auto picture = http.Get(photo.substr(server.Url().size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");

    // A request past the bound is cut off unanswered.
    const auto oversize = http.Post("/vk/method/users.get", std::string(SocialServer::maxRequestBytes + 1, 'a'),
                                    "application/x-www-form-urlencoded");
    EXPECT_TRUE(!oversize || oversize->status >= 400);
    server.Stop();
    EXPECT_FALSE(client.Verify(Network::Vk, "1001", grant->accessToken, error)) << "a stopped service";
    EXPECT_FALSE(error.empty());
}

// A game server's check speaks the game's network keys: a live token of the user is his, another user's is
// not, and a network the service does not serve, or a service that is gone, gives no verdict.
TEST(SocialServerTest, AGameServersTokenCheckTakesTheGamesNetworkKeys) {
    auto server = std::make_unique<SocialServer>();
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    const std::optional<Grant> grant = SocialClient(server->Url()).Login(Network::Ok, "5001", "sea-5001", error);
    ASSERT_TRUE(grant) << error;
    const gameserver::SocialTokenVerifier verify = TokenVerifier(server->Url(), std::chrono::seconds{1});
    EXPECT_EQ(verify("odnoklassniki", "5001", grant->accessToken, error), true);
    EXPECT_EQ(verify("odnoklassniki", "5002", grant->accessToken, error), false);
    // Same id and token under another network: still a verdict of false, unlike the unserved
    // network below, which yields an empty optional.
    EXPECT_EQ(verify("vkontakte", "5001", grant->accessToken, error), false);
    EXPECT_EQ(verify("mail", "5001", grant->accessToken, error), std::nullopt);
    EXPECT_NE(error.find("'mail'"), std::string::npos) << error;
    // Copied first, because `reset` destroys the server that builds it.
    const std::string url = server->Url();
    server.reset();
    // Cleared so that the last expectation sees only what the final call wrote, not the message
    // about 'mail'.
    error.clear();
    EXPECT_EQ(TokenVerifier(url, std::chrono::seconds{1})("odnoklassniki", "5001", grant->accessToken, error),
              std::nullopt);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace socialserver
