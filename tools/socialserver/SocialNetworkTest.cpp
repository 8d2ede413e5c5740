#include "tools/socialserver/SocialNetwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/socialserver/SocialServer.h"

namespace socialserver {
namespace {

using Json = nlohmann::ordered_json;

class SocialNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(network.Load({.seedFile = DefaultSeedFile(),
                                  .avatarsDir = DefaultAvatarsDir(),
                                  .tokenSeconds = 100,
                                  .clock = [this] { return now; }},
                                 error))
            << error;
        network.SetBaseUrl("http://social.test");
    }

    std::string Token(Network which, const std::string& user) {
        return network.Issue(which, user).value().accessToken;
    }

    Json Vk(const std::string& method, Params params, const std::string& user = "1001") {
        params.emplace_back("access_token", Token(Network::Vk, user));
        params.emplace_back("v", "5.73");
        return Json::parse(network.Handle("POST", "/vk/method/" + method, params).body);
    }

    Json Ok(const std::string& method, Params params, const std::string& user = "5001") {
        params.emplace_back("method", method);
        params.emplace_back("access_token", Token(Network::Ok, user));
        return Json::parse(network.Handle("GET", "/ok/fb.do", params).body);
    }

    Answer Graph(const std::string& path, Params params, const std::string& user = "9001") {
        params.emplace_back("access_token", Token(Network::Fb, user));
        return network.Handle("GET", "/fb" + path, params);
    }

    std::int64_t now = 1'000'000;
    SocialNetwork network;
};

TEST_F(SocialNetworkTest, VkAnswersTheLoginRoutinesCalls) {
    const Json me = Vk("users.get", {{"fields", "photo_50,city,verified"}});
    EXPECT_EQ(me["response"][0]["id"], 1001);
    EXPECT_EQ(me["response"][0]["first_name"], "Lena");
    EXPECT_EQ(me["response"][0]["photo_50"], "http://social.test/avatars/vk/1001.png");

    // Of the friends 1002, 1003 and 1004, 1003 does not play: the app users and the ones to invite split.
    EXPECT_EQ(Vk("friends.getAppUsers", {})["response"], Json::parse("[1002, 1004]"));
    const Json profiles = Vk("users.get", {{"user_ids", "1002,1004"}, {"fields", "photo_50, last_name, first_name"}});
    ASSERT_EQ(profiles["response"].size(), 2u);
    EXPECT_EQ(profiles["response"][1]["last_name"], "Stone");
    const Json invite =
        Vk("apps.getFriendsList", {{"fields", "photo_50"}, {"extended", "1"}, {"count", "500"}, {"type", "invite"}});
    ASSERT_EQ(invite["response"]["items"].size(), 1u);
    EXPECT_EQ(invite["response"]["items"][0]["id"], 1003);
    EXPECT_EQ(invite["response"]["items"][0]["first_name"], "Nina");

    const Json groups = Vk("groups.getById", {{"group_ids", "70001,70002"}});
    ASSERT_EQ(groups["response"].size(), 2u);
    EXPECT_EQ(groups["response"][0]["gid"], 70001);
    EXPECT_EQ(groups["response"][0]["screen_name"], "deepreign");
    EXPECT_EQ(groups["response"][0]["is_member"], false);
    EXPECT_EQ(groups["response"][1]["is_member"], true);

    // Joining is kept: the next look at the group shows the membership.
    EXPECT_EQ(Vk("groups.join", {{"group_id", "70001"}})["response"], 1);
    EXPECT_EQ(Vk("groups.getById", {{"group_ids", "70001"}})["response"][0]["is_member"], true);
}

TEST_F(SocialNetworkTest, VkRefusesInTheNetworksErrorForm) {
    const std::string token = Token(Network::Vk, "1001");
    const std::string okToken = Token(Network::Ok, "5001");
    struct Case {
        const char* what;
        std::string method;
        Params params;
        int code;
    };
    const std::vector<Case> cases{
        {"no token", "users.get", {{"v", "5.73"}}, 5},
        {"an unknown token", "users.get", {{"v", "5.73"}, {"access_token", "feed"}}, 5},
        {"another network's token", "users.get", {{"v", "5.73"}, {"access_token", okToken}}, 5},
        {"no version", "users.get", {{"access_token", token}}, 8},
        {"another version", "users.get", {{"v", "5.131"}, {"access_token", token}}, 8},
        {"an unknown method", "wall.post", {{"v", "5.73"}, {"access_token", token}}, 3},
        {"an id that is no number", "users.get", {{"v", "5.73"}, {"access_token", token}, {"user_ids", "1,x"}}, 100},
        {"an empty id", "users.get", {{"v", "5.73"}, {"access_token", token}, {"user_ids", "1,,2"}}, 100},
        {"an id past 64 bits", "users.get",
         {{"v", "5.73"}, {"access_token", token}, {"user_ids", "99999999999999999999"}}, 100},
        {"a count past the bound", "apps.getFriendsList", {{"v", "5.73"}, {"access_token", token}, {"count", "5001"}}, 100},
        {"an unknown group", "groups.join", {{"v", "5.73"}, {"access_token", token}, {"group_id", "1"}}, 100},
        {"two groups to join", "groups.join", {{"v", "5.73"}, {"access_token", token}, {"group_id", "70001,70002"}}, 100},
        {"a request to a stranger", "apps.sendRequest", {{"v", "5.73"}, {"access_token", token}, {"user_id", "5001"}}, 100},
    };
    for (const Case& c : cases) {
        const Json answer = Json::parse(network.Handle("POST", "/vk/method/" + c.method, c.params).body);
        EXPECT_EQ(answer["error"]["error_code"], c.code) << c.what;
        EXPECT_FALSE(answer.contains("response")) << c.what;
    }
    // A refused join leaves the group as it was.
    EXPECT_EQ(Vk("groups.getById", {{"group_ids", "70001"}})["response"][0]["is_member"], false);

    std::string ids;
    for (int i = 0; i <= static_cast<int>(SocialNetwork::maxIdsPerRequest); ++i)
        ids += (i ? "," : "") + std::to_string(i + 1);
    EXPECT_EQ(Vk("users.get", {{"user_ids", ids}})["error"]["error_code"], 100) << "more ids than the bound";
}

TEST_F(SocialNetworkTest, OkAnswersTheLibrarysCallsAndRefreshesTokens) {
    const Json me = Ok("users.getCurrentUser", {});
    EXPECT_EQ(me["uid"], "5001");
    EXPECT_EQ(me["pic_1"], "http://social.test/avatars/ok/5001.png");
    EXPECT_EQ(Ok("users.hasAppPermission", {{"ext_perm", "VALUABLE_ACCESS"}}), true);
    EXPECT_EQ(Ok("users.hasAppPermission", {{"ext_perm", "VALUABLE_ACCESS"}}, "5002"), false);
    EXPECT_EQ(Ok("friends.get", {}), Json::parse(R"(["5002", "5003"])"));
    EXPECT_EQ(Ok("friends.getAppUsers", {})["uids"], Json::parse(R"(["5002"])"));
    const Json group = Ok("group.getInfo", {{"uids", "50501"}, {"fields", "uid,name,shortname"}});
    EXPECT_EQ(group[0]["shortname"], "deepreign");
    EXPECT_EQ(Ok("group.getUserGroupsByIds", {{"uids", "5001"}, {"group_id", "50501"}})[0]["status"], "ACTIVE");
    EXPECT_TRUE(Ok("group.getUserGroupsByIds", {{"uids", "5002"}, {"group_id", "50501"}}).empty());
    EXPECT_EQ(Ok("group.getInfo", {})["error_code"], 100);
    EXPECT_EQ(Ok("photos.upload", {})["error_code"], 3);

    // An expired token is refused as OK refuses it; the refresh token gives a new one.
    const Grant grant = network.Issue(Network::Ok, "5001").value();
    now += 100;
    EXPECT_EQ(Json::parse(network.Handle("GET", "/ok/fb.do",
                                         {{"method", "friends.get"}, {"access_token", grant.accessToken}})
                              .body)["error_code"],
              102);
    const Answer refreshed = network.Handle("POST", "/ok/oauth/token",
                                            {{"grant_type", "refresh_token"}, {"refresh_token", grant.refreshToken}});
    ASSERT_EQ(refreshed.status, 200);
    const std::string fresh = Json::parse(refreshed.body)["access_token"];
    EXPECT_TRUE(network.Verify(Network::Ok, "5001", fresh));
    EXPECT_EQ(network.Handle("POST", "/ok/oauth/token", {{"grant_type", "refresh_token"}, {"refresh_token", "x"}}).status,
              400);
    EXPECT_EQ(network.Handle("POST", "/ok/oauth/token", {{"grant_type", "refresh_token"}, {"refresh_token", fresh}}).status,
              400) << "an access token is no refresh token";
}

TEST_F(SocialNetworkTest, GraphAnswersItsPathsAndPictures) {
    const Json me = Json::parse(Graph("/me", {{"fields", "first_name,last_name"}}).body);
    EXPECT_EQ(me, Json::parse(R"({"first_name": "Sam", "last_name": "Harbor", "id": "9001"})"));
    const Json friends = Json::parse(Graph("/me/friends", {}).body);
    ASSERT_EQ(friends["data"].size(), 1u);
    EXPECT_EQ(friends["data"][0]["id"], "9002");
    EXPECT_TRUE(Json::parse(Graph("/me/likes/90501", {}).body)["data"].empty());
    EXPECT_EQ(Json::parse(Graph("/me/likes/90501", {}, "9002").body)["data"][0]["id"], "90501");

    const Answer picture = network.Handle("GET", "/fb/9001/picture", {{"type", "square"}});
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.body.substr(1, 3), "PNG");
    EXPECT_EQ(network.Handle("GET", "/avatars/vk/1003.png", {}).body.substr(1, 3), "PNG");

    struct Case {
        const char* what;
        std::string path;
        Params params;
        int status;
        int code;
    };
    const std::vector<Case> cases{
        {"no token", "/fb/me", {}, 400, 190},
        {"a VK token", "/fb/me", {{"access_token", Token(Network::Vk, "1001")}}, 400, 190},
        {"an unknown field", "/fb/me", {{"access_token", Token(Network::Fb, "9001")}, {"fields", "email"}}, 400, 100},
        {"a path of its own", "/fb/me/photos", {{"access_token", Token(Network::Fb, "9001")}}, 400, 2500},
        {"another user's page", "/fb/9002", {{"access_token", Token(Network::Fb, "9001")}}, 400, 2500},
        {"a page id with a dot", "/fb/me/likes/..", {{"access_token", Token(Network::Fb, "9001")}}, 400, 100},
    };
    for (const Case& c : cases) {
        const Answer answer = network.Handle("GET", c.path, c.params);
        EXPECT_EQ(answer.status, c.status) << c.what;
        EXPECT_EQ(Json::parse(answer.body)["error"]["code"], c.code) << c.what;
    }
    EXPECT_EQ(network.Handle("GET", "/fb/7777/picture", {}).status, 404);
    EXPECT_EQ(network.Handle("GET", "/avatars/vk/../../network.json.png", {}).status, 404);
}

TEST_F(SocialNetworkTest, TokensBelongToOneUserOfOneNetworkUntilTheyExpire) {
    // A login needs the user's password; the token it gives vouches for that user alone.
    EXPECT_FALSE(network.Login(Network::Vk, "1001", "sea-1002"));
    EXPECT_FALSE(network.Login(Network::Vk, "9999", "sea-9999"));
    const std::optional<Grant> grant = network.Login(Network::Vk, "1001", "sea-1001");
    ASSERT_TRUE(grant);
    EXPECT_EQ(grant->expiresAt, now + 100);
    EXPECT_TRUE(network.Verify(Network::Vk, "1001", grant->accessToken));
    EXPECT_FALSE(network.Verify(Network::Vk, "1002", grant->accessToken)) << "another player's id";
    EXPECT_FALSE(network.Verify(Network::Ok, "1001", grant->accessToken)) << "another network";
    EXPECT_FALSE(network.Verify(Network::Vk, "1001", "")) << "no token";
    EXPECT_FALSE(network.Verify(Network::Vk, "1001", grant->refreshToken)) << "a refresh token";
    now += 99;
    EXPECT_TRUE(network.Verify(Network::Vk, "1001", grant->accessToken));
    now += 1;
    EXPECT_FALSE(network.Verify(Network::Vk, "1001", grant->accessToken)) << "expired";

    const Answer login = network.Handle("POST", "/login", {{"network", "fb"}, {"user_id", "9001"}, {"password", "x"}});
    EXPECT_EQ(login.status, 403);
    const Answer verdict = network.Handle("POST", "/verify", {{"network", "vk"}, {"user_id", "1001"}, {"access_token", "x"}});
    EXPECT_EQ(Json::parse(verdict.body)["valid"], false);
}

TEST_F(SocialNetworkTest, TheTokenTableStaysWithinItsBound) {
    const std::string first = Token(Network::Vk, "1001");
    for (std::size_t i = 0; i < SocialNetwork::maxTokens; ++i)
        Token(Network::Vk, "1002");
    // The oldest gave way; the newest still vouch.
    EXPECT_FALSE(network.Verify(Network::Vk, "1001", first));
    EXPECT_TRUE(network.Verify(Network::Vk, "1002", Token(Network::Vk, "1002")));
}

TEST_F(SocialNetworkTest, RefusesOversizeRequestsAndBadSeeds) {
    EXPECT_EQ(network.Handle("POST", "/vk/method/users.get", {{"user_ids", std::string(SocialNetwork::maxParamBytes + 1, '1')}})
                  .status,
              413);
    EXPECT_EQ(network.Handle("POST", "/vk/method/users.get", Params(SocialNetwork::maxParams + 1, {"a", "b"})).status, 413);
    EXPECT_EQ(network.Handle("GET", "/nothing", {}).status, 404);

    SocialNetwork other;
    std::string error;
    EXPECT_FALSE(other.Load({.seedFile = DefaultAvatarsDir() / "missing.json"}, error));
    EXPECT_NE(error.find("cannot read the seed"), std::string::npos);
    EXPECT_EQ(other.UserCount(), 0u);
}

}  // namespace
}  // namespace socialserver
