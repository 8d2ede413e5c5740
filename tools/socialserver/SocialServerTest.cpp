#include "tools/socialserver/SocialServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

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
    EXPECT_EQ(client.Verify(Network::Vk, "1002", grant->accessToken, error), false);

    httplib::Client http(server.Url());
    const auto form = httplib::Params{{"access_token", grant->accessToken}, {"v", "5.73"}};
    const auto me = http.Post("/vk/method/users.get", form);
    ASSERT_TRUE(me);
    const auto photo = nlohmann::json::parse(me->body)["response"][0]["photo_50"].get<std::string>();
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

}  // namespace
}  // namespace socialserver
