/*
 * Checks the reading of player records, the choice of the social identity, the online limit and
 * the comparison of friend requests. Most tests feed a short JSON record through the public
 * constructors and look at the accessors. The online test also needs a running test engine with a
 * GameData component, because IsOnline takes its time from there.
 */
#include "game/social/Player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/Conversions.h"
#include "game/data/GameData.h"

namespace {

using HV::Models::FriendStatus;
using HV::Models::Player;
using HV::Models::RequestToAddAsFriend;
using HV::Models::ScoresFriend;
using HV::Models::Social;

TEST(PlayerTest, ReadsAPlayerRecordWithItsClanAndSocialIdentity) {
    const Player player = Player::Create(JsonPrefs(R"({"id": 1000004, "nickName": "Marlin", "score": 420,
        "lastActiveTime": 1830297600, "isVip": true, "facebook": "77", "clan": {"id": 3, "name": "Reef"}})"));
    EXPECT_EQ(player.Id(), 1000004);
    EXPECT_EQ(player.NickName(), "Marlin");
    EXPECT_EQ(player.Score(), 420);
    EXPECT_EQ(player.LastActivityTimestamp(), 1830297600);
    EXPECT_TRUE(player.IsVip());
    ASSERT_TRUE(player.Social());
    EXPECT_EQ(player.Social()->Platform(), SocialPlatform::Facebook);
    EXPECT_EQ(player.Social()->Uid(), "77");
    ASSERT_TRUE(player.Clan());
    EXPECT_EQ(player.Clan()->name, "Reef");
    // The whole line is compared, so a changed label, order or spelling of the flag shows up here.
    EXPECT_EQ(player.ToString(),
              "[Player: Id=1000004, NickName=Marlin, Score=420, Social=[Social: Platform=Facebook, Uid=77], "
              "LastActivityTimestamp=1830297600, Vip=True, Clan=Reef]");
}

TEST(PlayerTest, UnreadableValuesTakeTheirDefaults) {
    // Each value checked below has the wrong type for its key: a word for a number, a null name,
    // an array as score, a word for the flag and a number as clan. One bad value must not spoil
    // the rest of the record.
    const Player player = Player::Create(
        JsonPrefs(R"({"id": "x", "nickName": null, "score": [], "isVip": "no", "clan": 4, "vkontakte": 5})"));
    EXPECT_EQ(player.Id(), 0);
    EXPECT_EQ(player.NickName(), "");
    EXPECT_EQ(player.Score(), 0);
    EXPECT_FALSE(player.IsVip());
    EXPECT_FALSE(player.Clan());
    // Text made of digits is still read as a number, unlike the "x" above.
    EXPECT_EQ(Player::Create(JsonPrefs(R"({"id": "17", "score": "9"})")).Id(), 17)
        << "numbers as decimal text";
}

// The first network, in the networks' order, with a non-empty uid names the identity.
TEST(PlayerTest, TheSocialIdentityIsTheFirstNetworkWithAUid) {
    struct Case {
        const char* record;
        std::optional<Social> social;
    };
    // In order: an empty uid is passed over; Facebook wins although "mail" stands first in the
    // record; "undefined" outranks a real network; a null uid counts as none and the capitalised
    // key does not match; a record without any network key has no identity.
    const Case cases[] = {
        {R"({"vkontakte": "", "odnoklassniki": "123"})", Social(SocialPlatform::Odnoklassniki, "123")},
        {R"({"mail": "m1", "facebook": "f1"})", Social(SocialPlatform::Facebook, "f1")},
        {R"({"undefined": "u", "vkontakte": "v"})", Social(SocialPlatform::Undefined, "u")},
        {R"({"vkontakte": null, "Vkontakte": "7"})", std::nullopt},
        {R"({"id": 5})", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Player::Create(JsonPrefs(c.record)).Social(), c.social) << c.record;
}

TEST(PlayerTest, TheConstructorsOfTheSocialLayer) {
    // This constructor sets the identity alone, so the id keeps its default of 0.
    const Player own(SocialPlatform::Vkontakte, "42", "Ivan", "Petrov", "https://vk.example/a.png");
    ASSERT_TRUE(own.Social());
    EXPECT_EQ(own.Social()->FirstName, "Ivan");
    EXPECT_EQ(own.Social()->AvatarURL, "https://vk.example/a.png");
    EXPECT_EQ(own.Id(), 0);
    const Player full(9, "Wahoo", 300, SocialPlatform::Undefined, "", 0, false, std::nullopt);
    ASSERT_TRUE(full.Social()) << "an identity is always made, also without a network";
    EXPECT_EQ(full.Social()->ToString(), "[Social: Platform=Undefined, Uid=]");
}

TEST(PlayerTest, OnlineIsActivityWithinFiveMinutesOfTheServerClock) {
    // Declared ahead of the engine so that they are destroyed after it, since locals go in reverse
    // order.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    auto* data = engine::GameObject::Create("GameData")->AddComponent<GameData>();
    data->currentTimeStamp = 1'700'000'000.4 - 31'536'000;
    // The clock is set with a fraction, so the test rounds it just as IsOnline does and can then
    // count back in whole seconds.
    const auto now = static_cast<int64_t>(core::RoundHalfToEven(GameData::CorrectedCurrentTimeStamp()));
    Player player;
    // A new player's timestamp is 0, which IsOnline turns down before it looks at the clock.
    EXPECT_FALSE(player.IsOnline()) << "no recorded activity";
    // 299 and 300 sit on either side of the strict comparison: 299 is below the limit, 300 no
    // longer is.
    for (auto [ago, online] : {std::pair{299, true}, std::pair{300, false}, std::pair{0, true}}) {
        player.SetLastActivityTimestamp(now - ago);
        EXPECT_EQ(player.IsOnline(), online) << ago << " seconds ago";
    }
}

TEST(PlayerTest, AFriendRowCarriesItsStatusAndRequestsCompareBySender) {
    const ScoresFriend row(
        JsonPrefs(R"({"id": 12, "nickName": "Skate", "status": 1, "odnoklassniki": "9"})"));
    EXPECT_EQ(row.Status(), FriendStatus::STATUS_ACCEPTED);
    EXPECT_EQ(row.Id(), 12);
    // A missing "status" reads as 0, the value of STATUS_PENDING.
    EXPECT_EQ(ScoresFriend(JsonPrefs(R"({"id": 12})")).Status(), FriendStatus::STATUS_PENDING);
    // The first two share an id but not a name, the third shares a name but not the id, so a
    // comparison that looked at names would fail in both directions.
    const RequestToAddAsFriend a(JsonPrefs(R"({"id": 12, "nickName": "Skate"})"));
    const RequestToAddAsFriend b(JsonPrefs(R"({"id": 12, "nickName": "Renamed"})"));
    const RequestToAddAsFriend c(JsonPrefs(R"({"id": 13, "nickName": "Skate"})"));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
}

}  // namespace
