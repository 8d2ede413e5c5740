/*
 * Checks how FriendMessageManager keeps its map of last seen messages and marks friends who wrote,
 * with answers and rooms built by the small helpers below. Each test works on a preferences file
 * in a temporary folder; Store plants what the device remembers and Stored reads back what was
 * saved. Store has to come before the tracker is made, because only the constructor reads the map.
 */
#include "game/social/FriendMessageManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"
#include "game/data/ProfileInfo.h"

namespace {

using HV::Models::Friend;
using HV::Models::FriendRoom;
using HV::Models::FriendsChat;
using HV::Models::Message;
using HV::Models::Player;

// The player's own id, set in SetUp; messages from this sender must not count as a friend's.
constexpr int32_t kOwnId = 1;

// The nickname is just filler; the tests turn on the sender's id and the message id.
Message From(int32_t sender, int32_t id) {
    return Message(Player(sender, "p" + std::to_string(sender)), id);
}

// A friend-room answer: each friend with the ids of his messages, oldest first.
FriendsChat Answer(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& friends) {
    FriendsChat chat;
    for (const auto& [id, messageIds] : friends) {
        std::vector<Message> messages;
        for (int32_t messageId : messageIds)
            messages.push_back(From(id, messageId));
        chat.Friends.emplace_back(Friend(Player(id, "f" + std::to_string(id)), std::move(messages)));
    }
    return chat;
}

// The private room as it looks once opened. Every message in it is from the friend, so its last id
// is the one that becomes seen.
FriendRoom Private(int32_t friendId, const std::vector<int32_t>& messageIds) {
    std::vector<Message> messages;
    for (int32_t id : messageIds)
        messages.push_back(From(friendId, id));
    return FriendRoom(friendId, std::move(messages));
}

class FriendMessageManagerTest : public ::testing::Test {
protected:
    // The file path is set before any test body runs, so the trackers made there read and write
    // this folder's file.
    void SetUp() override {
        engine::PlayerPrefs::SetFilePath((folder.path() / "prefs.json").string());
        ProfileInfo::profileId = kOwnId;
    }
    static std::string Stored() {
        return engine::PlayerPrefs::GetString(FriendMessageManager::LAST_MESSAGE_IDS_PREFS_KEY, "<none>");
    }
    static void Store(const std::string& text) {
        engine::PlayerPrefs::SetString(FriendMessageManager::LAST_MESSAGE_IDS_PREFS_KEY, text);
    }

    // The scope refers to the device's state, so it is declared after it and is destroyed first.
    engine::ClientStates device;
    engine::ClientStatesScope scope{device};
    engine::testing::TestEngine t;
    engine::testing::TempFolder folder;
    engine::testing::LogCapture log;
};

TEST_F(FriendMessageManagerTest, TheFirstAnswerOnADeviceOnlySetsWhatCountsAsSeen) {
    FriendMessageManager tracker;
    const FriendsChat answer = Answer({{7, {3, 10}}, {9, {}}, {12, {40}}});
    tracker.CheckNewMessages(&answer);
    EXPECT_FALSE(tracker.IsNewMessage());
    EXPECT_TRUE(tracker.ListIdFriend().empty());
    // Only the last id of each conversation is kept, 10 out of 3 and 10, and friend 9, who has no
    // messages, gets no entry.
    EXPECT_EQ(Stored(), R"({"7":10,"12":40})");

    // The next tracker reads it back and compares against it.
    FriendMessageManager next;
    EXPECT_EQ(next.LastMessageIds(), (std::map<int32_t, int32_t>{{7, 10}, {12, 40}}));
}

TEST_F(FriendMessageManagerTest, AFriendWhoWroteIsMarkedUntilHisPrivatePageIsOpened) {
    Store(R"({"7":10})");
    FriendMessageManager tracker;
    // Friend 7 goes from 10 to 12 and is marked. Friend 8 has messages but no entry in the stored
    // map, so he is passed over.
    const FriendsChat answer = Answer({{7, {10, 12}}, {8, {1, 2, 3}}});
    tracker.CheckNewMessages(&answer);
    EXPECT_TRUE(tracker.IsNewMessage());
    EXPECT_EQ(tracker.ListIdFriend(), std::vector<int32_t>{7}) << "a friend never seen does not count";
    const Message fromSeven = From(7, 12);
    const Message fromEight = From(8, 3);
    EXPECT_TRUE(tracker.ContainsFriendId(&fromSeven));
    EXPECT_FALSE(tracker.ContainsFriendId(&fromEight));
    EXPECT_FALSE(tracker.ContainsFriendId(nullptr));

    const FriendRoom opened = Private(7, {10, 12});
    tracker.UpdateListIdFriend(&opened);
    EXPECT_FALSE(tracker.IsNewMessage());
    EXPECT_TRUE(tracker.ListIdFriend().empty());
    // Opening the room moves the seen id from 10 to 12, and friend 8, whose room was not opened,
    // is still not stored.
    EXPECT_EQ(Stored(), R"({"7":12})");

    // Only an opened page adds a friend; then any other last id, also a smaller one, counts.
    const FriendRoom empty = Private(8, {});
    tracker.UpdateListIdFriend(&empty);
    EXPECT_EQ(Stored(), R"({"7":12,"8":0})");
    // Friend 7 now ends at 11 against 12 seen, and friend 8 at 4 against the 0 stored for his
    // empty room, so both differ.
    const FriendsChat later = Answer({{7, {11}}, {8, {4}}});
    tracker.CheckNewMessages(&later);
    EXPECT_EQ(tracker.ListIdFriend(), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(Stored(), R"({"7":12,"8":0})") << "checking never changes what was seen";
}

TEST_F(FriendMessageManagerTest, WhatIsNotAFriendRoomChangesNothing) {
    Store(R"({"7":10})");
    FriendMessageManager tracker;
    const FriendsChat answer = Answer({{7, {12}}});
    tracker.CheckNewMessages(&answer);
    ASSERT_TRUE(tracker.IsNewMessage());
    // A plain Room fails the cast to FriendRoom, as does a null pointer, so neither touches the
    // mark or the map.
    const HV::Models::Room plain(std::vector<Message>{From(7, 20)});
    tracker.UpdateListIdFriend(&plain);
    tracker.UpdateListIdFriend(nullptr);
    EXPECT_TRUE(tracker.IsNewMessage());
    EXPECT_EQ(Stored(), R"({"7":10})");

    // An answer with no message at all is reported and keeps the mark as it was.
    const FriendsChat silent = Answer({{7, {}}});
    tracker.CheckNewMessages(&silent);
    EXPECT_TRUE(tracker.IsNewMessage());
    // The list is emptied before the answer is found to be silent, while the flag is left alone,
    // so the two differ here on purpose.
    EXPECT_TRUE(tracker.ListIdFriend().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "<color=yellow> Error: ")) << log.Text();
    tracker.CheckNewMessages(nullptr);
}

TEST_F(FriendMessageManagerTest, ADamagedStoredMapReadsAsEmptyWithAWarning) {
    // The bool tells whether a warning is due. Text that is no JSON, or no object, is dropped
    // quietly before any entry is read; an object with a bad key or value throws while being read
    // and is warned of. An id written as text, "10", is good.
    const std::pair<const char*, bool> cases[] = {
        {R"({"7":"10","12":3})", false}, {R"({"x":1})", true},     {R"({"7":1.5})", true},
        {R"({"7":99999999999})", true},  {R"([1,2])", false},       {"not json", false},
    };
    for (const auto& [text, warned] : cases) {
        Store(text);
        log.Clear();
        FriendMessageManager tracker;
        const bool readable = std::string(text) == R"({"7":"10","12":3})";
        // Just the first case leaves a map; all the others must end empty, warned of or not.
        EXPECT_EQ(tracker.LastMessageIds().empty(), !readable) << text;
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "<color=yellow> Error: "), warned) << text;
    }
}

TEST_F(FriendMessageManagerTest, OnlyAnotherPlayersLaterMessageSoundsAsNew) {
    FriendMessageManager tracker;
    // After id 5 there is only message 6, the player's own, so nothing is new until friend 7 adds
    // message 7. Asked again with 7 as the last id, that one no longer counts.
    HV::Models::Room room(std::vector<Message>{From(7, 4), From(kOwnId, 6)});
    EXPECT_FALSE(tracker.IsAnyMessageFromFriend(&room, std::nullopt));
    EXPECT_FALSE(tracker.IsAnyMessageFromFriend(&room, 5));
    room.Messages.push_back(From(7, 7));
    EXPECT_TRUE(tracker.IsAnyMessageFromFriend(&room, 5));
    EXPECT_FALSE(tracker.IsAnyMessageFromFriend(&room, 7));
    EXPECT_FALSE(tracker.IsAnyMessageFromFriend(nullptr, 0));
}

}  // namespace
