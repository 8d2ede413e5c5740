/*
 * Feeds small hand-written JSON texts to the chat models and compares the parsed objects with the
 * values in those texts. The parsing tests go through JsonPrefs into Chat, Room, ClansRoom or
 * Message, while the shape test hands a raw JsonNode to IsReplyOfRoom. The tests share no state,
 * so they can run in any order. Table cases print their JSON on failure, which tells which row
 * broke.
 */
#include "game/social/ChatModels.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"

namespace {

using namespace HV::Models;

// A text that does not parse fails the running test with the parser's error, yet the node is still
// returned, so the test goes on.
core::JsonNode Parse(const char* text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// A message and its sender share one dictionary: "messageId" 5 is the message's id, while "id" 9
// is the sender's. The second message leaves out its text and moderator flag to pin the defaults.
TEST(ChatModelsTest, ACountryReplyReadsItsBanRoomAndMessagesWithTheirSenders) {
    const Chat chat(JsonPrefs(R"({"ban": 1700000000, "messages": {"country": {"name": "Ruritania", "code": "ru",
        "messages": [{"messageId": 5, "message": "hi", "createTime": 100, "isModerator": true, "id": 9,
                      "nickName": "Nine", "score": 40, "clan": {"id": 3, "name": "Reef"}},
                     {"messageId": 6, "id": 2}]}}})"));
    EXPECT_EQ(chat.Ban, 1700000000);
    // Asserted rather than expected, because the at() below would throw if the room were absent.
    ASSERT_EQ(chat.Rooms.size(), 1u);
    const Room& room = *chat.Rooms.at(ChatRoom::Country);
    EXPECT_EQ(room.Name, "Ruritania");
    EXPECT_EQ(room.Code, "ru");
    EXPECT_EQ(room.type, ChatRoom::Country);
    ASSERT_EQ(room.Messages.size(), 2u);
    const Message& first = room.Messages[0];
    EXPECT_EQ(first.Id(), 5);
    EXPECT_EQ(first.Content(), "hi");
    EXPECT_EQ(first.CreateTime(), 100);
    EXPECT_TRUE(first.IsModerator());
    EXPECT_EQ(first.Sender().Id(), 9);
    EXPECT_EQ(first.Sender().NickName(), "Nine");
    ASSERT_TRUE(first.Sender().Clan());
    EXPECT_EQ(first.Sender().Clan()->name, "Reef");
    EXPECT_EQ(room.Messages[1].Content(), "") << "a message without text has the empty text";
    EXPECT_FALSE(room.Messages[1].IsModerator());
}

// An empty dictionary still makes a room, but an array or a number under a room's key makes none.
// In the third case "country" is an array and "friend" is 3, so only Clan remains.
TEST(ChatModelsTest, RoomsAreOnlyWhatTheReplyHoldsAsDictionaries) {
    struct Case {
        const char* json;
        std::vector<ChatRoom> rooms;
    };
    const Case cases[] = {
        {R"({"ban": 0})", {}},
        {R"({"messages": {"country": {}}})", {ChatRoom::Country}},
        {R"({"messages": {"country": [], "clan": {"name": "c"}, "friend": 3}})", {ChatRoom::Clan}},
        {R"({"messages": []})", {}},
    };
    for (const Case& c : cases) {
        const Chat chat{JsonPrefs(c.json)};
        std::vector<ChatRoom> rooms;
        // The map iterates in the enum's order, so a case expecting several rooms must list them
        // in that order.
        for (const auto& [kind, room] : chat.Rooms) {
            rooms.push_back(kind);
            EXPECT_EQ(room->type, kind) << c.json;
        }
        EXPECT_EQ(rooms, c.rooms) << c.json;
    }
    EXPECT_TRUE(Room(JsonPrefs(R"({"messages": {"5": {"messageId": 5}}})")).Messages.empty())
        << "messages as an object are none";
    EXPECT_EQ(Room(JsonPrefs(R"({"name": null})")).Name, "");
}

// Of the four entries "junk" is dropped, since it is no dictionary, and three remain with ids 7, 7
// and 8. The list keeps both entries with id 7.
TEST(ChatModelsTest, AClanRoomCarriesItsJoinRequestsOncePerId) {
    const ClansRoom room(JsonPrefs(R"({"name": "Reef", "messages": [{"messageId": 1}],
        "requests": [{"requestId": 7, "createTime": 50, "id": 11, "nickName": "Eleven"},
                     {"requestId": 7, "id": 12}, {"requestId": 8, "id": 13}, "junk"]})"));
    EXPECT_EQ(room.type, ChatRoom::Clan);
    ASSERT_EQ(room.Messages.size(), 1u);
    ASSERT_EQ(room.ClanJoinRequests.size(), 3u);
    const auto& requests = room.ClanJoinRequests;
    EXPECT_EQ(requests[0].Applicant().NickName(), "Eleven");
    EXPECT_EQ(requests[0].CreateTime(), 50);
    EXPECT_EQ(requests[0], requests[1]) << "the same id with another applicant is the same request";
    EXPECT_NE(requests[0], requests[2]);
    // The set merges the two requests with id 7 only if their hashes agree as well as operator==,
    // so the hash must not depend on the applicant or the time.
    const std::unordered_set<RequestToJoinClan> distinct(requests.begin(), requests.end());
    EXPECT_EQ(distinct.size(), 2u);
    EXPECT_TRUE(ClansRoom(JsonPrefs("{}")).ClanJoinRequests.empty());
}

// The given sender wins over the one in the dictionary: the JSON says "id" 9, but the message's
// sender is 4.
TEST(ChatModelsTest, CreatedMessagesTakeTheGivenSender) {
    const Player other(4, "Four");
    const Message read = Message::Create(other, JsonPrefs(R"({"messageId": 3, "id": 9, "message": "x"})"));
    EXPECT_EQ(read.Sender().Id(), 4);
    EXPECT_EQ(read.Id(), 3);
    const Message moved = Message::Create(Player(5, "Five"), read);
    EXPECT_EQ(moved.Sender().NickName(), "Five");
    EXPECT_EQ(moved.Content(), "x");
    const Message placeholder = Message::Create(other, std::string("none yet"));
    EXPECT_EQ(placeholder.Id(), 0);
    EXPECT_EQ(placeholder.CreateTime(), 0);
    EXPECT_EQ(placeholder.Content(), "none yet");
    EXPECT_EQ(RoomKey(ChatRoom::Friends), "friends");
}

// Absent keys are accepted, as the empty object shows, but a present key must have its room's
// type. "messages" is an object for Country and Friends and an array for Clan, so the same empty
// array passes for Clan and fails for Country and Friend.
TEST(ChatModelsTest, RepliesOfAnotherShapeAreNotTheirRoomsReply) {
    struct Case {
        const char* json;
        ChatRoom room;
        bool valid;
    };
    const Case cases[] = {
        {R"({"ban": 0, "messages": {"country": {}}})", ChatRoom::Country, true},
        {R"({})", ChatRoom::Country, true},
        {R"({"ban": "soon"})", ChatRoom::Country, false},
        {R"({"messages": []})", ChatRoom::Country, false},
        {R"([1, 2])", ChatRoom::Country, false},
        {R"("text")", ChatRoom::Clan, false},
        {R"({"messages": [], "requests": []})", ChatRoom::Clan, true},
        {R"({"messages": {}})", ChatRoom::Clan, false},
        {R"({"messages": {"7": {}}, "requests": []})", ChatRoom::Friends, true},
        {R"({"messages": [], "requests": []})", ChatRoom::Friend, false},
        {R"({"requests": {}})", ChatRoom::Friends, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReplyOfRoom(Parse(c.json), c.room), c.valid) << c.json;
}

}  // namespace
