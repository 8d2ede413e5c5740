#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "game/core/json/JsonFwd.h"
#include "game/social/Player.h"

class FriendMessageManager;

namespace HV::Models {

// The chat rooms; their lower-case names are the rooms' keys in the server's requests and replies.
enum class ChatRoom : int32_t { Country = 0, Clan = 1, Friends = 2, Friend = 3 };

constexpr auto EnumNameTable(ChatRoom) {
    using enum ChatRoom;
    return std::to_array<engine::EnumEntry<ChatRoom>>(
        {{Country, "Country"}, {Clan, "Clan"}, {Friends, "Friends"}, {Friend, "Friend"}});
}

constexpr std::array<ChatRoom, 4> CHAT_ROOMS = {ChatRoom::Country, ChatRoom::Clan, ChatRoom::Friends,
                                                ChatRoom::Friend};

// "country", "clan", "friends", "friend".
std::string RoomKey(ChatRoom room);

// One chat message; its sender's player keys sit beside the message's own keys.
class Message {
public:
    Message() = default;
    explicit Message(const JsonPrefs& prefs);
    Message(Player sender, int32_t id, std::string content = {}, int64_t createTime = 0, bool isModerator = false)
        : sender_(std::move(sender)),
          id_(id),
          content_(std::move(content)),
          createTime_(createTime),
          isModerator_(isModerator) {}

    // The message read from the dictionary, with another sender.
    static Message Create(Player sender, const JsonPrefs& prefs);
    static Message Create(Player sender, Message message);
    // A message that exists only on this device: a placeholder or a help call.
    static Message Create(Player sender, std::string text);

    const Player& Sender() const { return sender_; }
    int32_t Id() const { return id_; }
    const std::string& Content() const { return content_; }
    int64_t CreateTime() const { return createTime_; }
    bool IsModerator() const { return isModerator_; }

private:
    Player sender_;
    int32_t id_ = 0;
    std::string content_;
    int64_t createTime_ = 0;
    bool isModerator_ = false;
};

// One chat room: its messages in the reply's order, which is oldest first.
class Room {
public:
    Room() = default;
    explicit Room(std::vector<Message> messages) : Messages(std::move(messages)) {}
    explicit Room(const JsonPrefs& prefs);
    Room(std::string name, std::string code, ChatRoom type) : Name(std::move(name)), Code(std::move(code)), type(type) {}
    virtual ~Room() = default;

    std::string Name;
    std::string Code;
    std::vector<Message> Messages;
    // The kind under which the room arrived.
    ChatRoom type = ChatRoom::Country;
};

// A player's request to join the player's clan; one request per id.
class RequestToJoinClan {
public:
    explicit RequestToJoinClan(const JsonPrefs& prefs);
    RequestToJoinClan(int32_t id, int64_t createTime, Player applicant)
        : id_(id), createTime_(createTime), applicant_(std::move(applicant)) {}

    int32_t Id() const { return id_; }
    int64_t CreateTime() const { return createTime_; }
    const Player& Applicant() const { return applicant_; }
    size_t GetHashCode() const;
    friend bool operator==(const RequestToJoinClan& a, const RequestToJoinClan& b) { return a.id_ == b.id_; }

private:
    int32_t id_ = 0;
    int64_t createTime_ = 0;
    Player applicant_;
};

// The clan room with the join requests waiting for the clan's commander.
class ClansRoom : public Room {
public:
    explicit ClansRoom(const JsonPrefs& prefs);
    std::vector<RequestToJoinClan> ClanJoinRequests;
};

// One friend's private conversation, newest message first.
class Friend : public Player {
public:
    Friend(Player player, std::vector<Message> messages) : Player(std::move(player)), Messages(std::move(messages)) {}
    // One entry of a friends answer's "messages"; empty while the friend list has not arrived.
    explicit Friend(const JsonPrefs& entry);
    std::vector<Message> Messages;
};

// The friends' conversations of one friends answer, in the answer's order.
class FriendsChat {
public:
    FriendsChat() = default;
    explicit FriendsChat(const JsonPrefs& answer);
    std::vector<std::optional<Friend>> Friends;
};

// The private room with one friend; friendId is -1 when the answer named none.
class FriendRoom : public Room {
public:
    FriendRoom(int32_t friendId, std::vector<Message> messages) : Room(std::move(messages)), friendId(friendId) {}
    // A tracker, when given, is asked whether the answer holds unseen messages.
    FriendRoom(const JsonPrefs& answer, FriendMessageManager* tracker);
    int32_t friendId = -1;
};

// The friends room: the newest message of each accepted friend, ordered by id, and the friend requests.
class FriendsRoom : public Room {
public:
    explicit FriendsRoom(const JsonPrefs& answer);
    std::vector<RequestToAddAsFriend> AddAsFriendRequests;
};

// One parsed chat reply: its rooms and the end of the player's ban.
class Chat {
public:
    Chat() = default;
    explicit Chat(const JsonPrefs& prefs);
    Chat(ChatRoom kind, std::shared_ptr<Room> room, int64_t ban);

    std::map<ChatRoom, std::shared_ptr<Room>> Rooms;
    // Unix seconds until which the player may not write; not above 0 means no ban.
    int64_t Ban = 0;
};

// Whether a reply body has the shape its room's reply takes; anything else is dropped before it is read.
bool IsReplyOfRoom(const core::JsonNode& data, ChatRoom room);

}  // namespace HV::Models

template <>
struct std::hash<HV::Models::RequestToJoinClan> {
    size_t operator()(const HV::Models::RequestToJoinClan& request) const { return request.GetHashCode(); }
};
