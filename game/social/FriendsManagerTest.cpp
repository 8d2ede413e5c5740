#include "game/social/FriendsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"
#include "game/social/FriendsForTests.h"

namespace {

using FriendsManagerTest = testing_support::FriendsOnAServer;

// B asks A; A accepts, after which both see each other as friends; a second answer, and one to a request
// that never came, are refused: the fail callback runs and the server's error is logged.
TEST_F(FriendsManagerTest, AnAcceptedRequestMakesFriendsAndARefusedAnswerCallsTheFailCallback) {
    As("dev-b", idB);
    bool added = false;
    friends->AddToFriends(HV::Models::Player(idA, "Alpha"), [&] { added = true; });
    ASSERT_TRUE(Answered("/player/addFriend", 1));
    EXPECT_TRUE(added);
    ASSERT_TRUE(friends->Friends());
    EXPECT_EQ(friends->Friends()->at(idA).Status(), HV::Models::FriendStatus::STATUS_PENDING);
    EXPECT_FALSE(friends->CheckIfAlreadyFriends(idA));
    EXPECT_FALSE(friends->CanShowAddToFriendsButton(idA));
    EXPECT_TRUE(friends->CanShowRemoveFromFriendsButton(idA)) << "a pending request can be taken back";

    As("dev-a", idA);
    int taken = 0, refused = 0;
    friends->AcceptFriendshipRequest(
        idB, [&] { ++taken; }, [&] { ++refused; });
    ASSERT_TRUE(Answered("/player/acceptFriend", 1));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(friends->CheckIfAlreadyFriends(idB));
    EXPECT_TRUE(friends->HasAcceptedFriends());

    friends->AcceptFriendshipRequest(
        idB, [&] { ++taken; }, [&] { ++refused; });
    ASSERT_TRUE(Answered("/player/acceptFriend", 2));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(log.Contains("Can't accept request to add as friend. Error: "));
    EXPECT_TRUE(friends->CheckIfAlreadyFriends(idB)) << "a refusal leaves the list";

    friends->DeclineFriendshipRequest(
        idB + 100, [&] { ++taken; }, [&] { ++refused; });
    ASSERT_TRUE(Answered("/player/declineFriend", 1));
    EXPECT_EQ(refused, 2);
    EXPECT_TRUE(log.Contains("Can't reject request to add as friend. Error: "));
}

// The four requests carry the player's id; the network friends and their network go beside it only when
// both are known.
TEST_F(FriendsManagerTest, RequestsCarryTheNetworkFriendsOnlyWhenBothAreKnown) {
    As("dev-b", idB);
    struct Case {
        std::vector<std::string> uids;
        std::string network;
        bool sent;
    };
    int removes = 0;
    for (const Case& c : {Case{{}, "", false}, Case{{"501"}, "", false}, Case{{}, "vkontakte", false},
                          Case{{"501", "502"}, "vkontakte", true}}) {
        friends->socialFriendsUids = c.uids;
        friends->social = c.network;
        friends->RemoveFromFriends(idA);
        ASSERT_TRUE(Answered("/player/removeFriend", ++removes));
        const std::string body = LastBody("/player/removeFriend");
        EXPECT_NE(body.find("playerId=" + std::to_string(idA)), std::string::npos) << body;
        EXPECT_EQ(body.find("social=vkontakte") != std::string::npos, c.sent) << body;
        EXPECT_EQ(body.find("friends=") != std::string::npos, c.sent) << body;
    }
}

// The button rules, first matching row first: none before a list or for the own player or a network friend;
// add for a player not listed or blocked; remove for one pending, accepted or declined.
TEST_F(FriendsManagerTest, TheButtonRulesFollowTheListAndTheNetworkFriends) {
    ProfileInfo::profileId = 1;
    EXPECT_FALSE(friends->CanShowAddToFriendsButton(7)) << "before the first list";
    EXPECT_FALSE(friends->HasAcceptedFriends());
    friends->SetFriendsScoresData(core::JsonNode::parse(R"([{"id": 1, "status": 1},
        {"id": 10, "status": 0}, {"id": 11, "status": 1}, {"id": 12, "status": 2}, {"id": 13, "status": 3},
        {"id": 20, "status": 1, "vkontakte": "501"}, {"id": 21, "status": 3, "vkontakte": "777"}])"));
    friends->socialFriendsUids = {"501", "777"};
    struct Case {
        int32_t id;
        bool add;
        bool remove;
        bool friendsAlready;
    };
    for (const Case& c :
         {Case{1, false, false, true}, Case{7, true, false, false}, Case{10, false, true, false},
          Case{11, false, true, true}, Case{12, false, true, false}, Case{13, true, false, false},
          Case{20, false, false, true}, Case{21, false, false, false}}) {
        EXPECT_EQ(friends->CanShowAddToFriendsButton(c.id), c.add) << c.id;
        EXPECT_EQ(friends->CanShowRemoveFromFriendsButton(c.id), c.remove) << c.id;
        EXPECT_EQ(friends->CheckIfAlreadyFriends(c.id), c.friendsAlready) << c.id;
    }
    EXPECT_TRUE(friends->IsSocialFriend(20));
    EXPECT_FALSE(friends->IsSocialFriend(11)) << "no network identity";
    EXPECT_TRUE(friends->HasAcceptedFriends());
    friends->socialFriendsUids.clear();
    EXPECT_FALSE(friends->IsSocialFriend(20)) << "with no network friends nobody is one";
    EXPECT_FALSE(friends->CanShowAddToFriendsButton(20));
    EXPECT_TRUE(friends->CanShowRemoveFromFriendsButton(20));
    friends->SetFriendsScoresData(core::JsonNode::parse(R"([{"id": 1, "status": 1}, {"id": 10, "status": 0}])"));
    EXPECT_FALSE(friends->HasAcceptedFriends()) << "the own row and a pending request are no friendship";
}

}  // namespace
