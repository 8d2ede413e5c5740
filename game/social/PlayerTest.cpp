#include "game/social/Player.h"

#include <gtest/gtest.h>

#include "game/core/json/JsonPrefs.h"

namespace {

using HV::Models::Player;

TEST(PlayerTest, ReadsABoardRowWithItsClanAndSocialAccount) {
    const Player player = Player::Create(JsonPrefs(R"({"id": 1000004, "nickName": "Marlin", "score": 420,
        "lastActiveTime": 1830297600, "isVip": true, "uid": "77", "socialPlatform": "facebook",
        "clan": {"id": 3, "name": "Reef"}})"));
    EXPECT_EQ(player.Id(), 1000004);
    EXPECT_EQ(player.NickName(), "Marlin");
    EXPECT_EQ(player.Score(), 420);
    EXPECT_EQ(player.LastActivityTimestamp(), 1830297600);
    EXPECT_TRUE(player.IsVip());
    ASSERT_TRUE(player.Social());
    EXPECT_EQ(player.Social()->platform, SocialPlatform::Facebook);
    EXPECT_EQ(player.Social()->uid, "77");
    ASSERT_TRUE(player.Clan());
    EXPECT_EQ(player.Clan()->name, "Reef");
}

TEST(PlayerTest, UnreadableValuesTakeTheirDefaults) {
    const Player player =
        Player::Create(JsonPrefs(R"({"id": "x", "nickName": null, "score": [], "isVip": "no", "clan": 4})"));
    EXPECT_EQ(player.Id(), 0);
    EXPECT_EQ(player.NickName(), "");
    EXPECT_EQ(player.Score(), 0);
    EXPECT_FALSE(player.IsVip());
    EXPECT_FALSE(player.Social());
    EXPECT_FALSE(player.Clan());
}

}  // namespace
