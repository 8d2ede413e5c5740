#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/social/Player.h"

namespace HV::Models {

// A chat message as the unread-message tracker reads it: its id and its writer.
class Message {
public:
    Message(std::optional<Player> sender, int32_t id) : sender_(std::move(sender)), id_(id) {}
    int32_t Id() const { return id_; }
    const std::optional<Player>& Sender() const { return sender_; }

private:
    std::optional<Player> sender_;
    int32_t id_;
};

// A chat room and its messages, oldest first; a list that is missing is not an empty one.
class Room {
public:
    explicit Room(std::optional<std::vector<Message>> messages = std::vector<Message>{})
        : Messages(std::move(messages)) {}
    virtual ~Room() = default;
    std::optional<std::vector<Message>> Messages;
};

// The private room with one friend; friendId is -1 when the answer named none.
class FriendRoom : public Room {
public:
    FriendRoom(int32_t friendId, std::optional<std::vector<Message>> messages)
        : Room(std::move(messages)), friendId(friendId) {}
    int32_t friendId = -1;
};

// One friend's conversation, oldest message first.
class Friend : public Player {
public:
    Friend(Player player, std::vector<Message> messages) : Player(std::move(player)), Messages(std::move(messages)) {}
    std::vector<Message> Messages;
};

// The friends' conversations of one friend-room answer, in the answer's order.
class FriendsChat {
public:
    std::vector<std::optional<Friend>> Friends;
};

}  // namespace HV::Models

// Remembers on the device the last message seen of each friend, and which friends wrote since.
class FriendMessageManager {
public:
    static constexpr const char* LAST_MESSAGE_IDS_PREFS_KEY = "LastMessageIds";

    // Loads what the device remembers.
    FriendMessageManager();

    bool IsNewMessage() const { return isNewMessage_; }
    void SetIsNewMessage(bool value) { isNewMessage_ = value; }

    // Compares each friend's last message in a friend-room answer with the one last seen.
    void CheckNewMessages(const HV::Models::FriendsChat* friendsChat);
    // The private room's last message counts as seen.
    void UpdateListIdFriend(const HV::Models::Room* room);
    // Whether somebody other than the player wrote a message after lastId.
    bool IsAnyMessageFromFriend(const HV::Models::Room* room, std::optional<int32_t> lastId) const;
    // Whether the message's writer is a friend with unseen messages.
    bool ContainsFriendId(const HV::Models::Message* message) const;
    void SaveLastMessageIds();

    const std::map<int32_t, int32_t>& LastMessageIds() const { return lastMessageIds; }
    const std::vector<int32_t>& ListIdFriend() const { return listIdFriend; }

private:
    bool isNewMessage_ = false;
    std::map<int32_t, int32_t> lastMessageIds;
    std::vector<int32_t> listIdFriend;
};
