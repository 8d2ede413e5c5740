/*
 * Turns JSON answers into chat rooms, messages and friend conversations. IsReplyOfRoom tells
 * whether an answer has the shape a room expects; the constructors are lenient and skip whatever
 * is not of the expected kind. The two friend rooms go through FriendsChat, which builds one
 * Friend per conversation, and they take senders from the list loaded by FriendsManager. While
 * that list is not loaded, conversations hold no messages.
 */
#include "game/social/ChatModels.h"

#include <algorithm>
#include <functional>

#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"
#include "game/social/FriendMessageManager.h"
#include "game/social/FriendsManager.h"
#include "game/social/ISocialService.h"
#include "game/social/SocialSettings.h"
#include "game/ui/Localizer.h"
#include "game/ui/TextCase.h"

namespace HV::Models {

namespace {

JsonPrefs Reader(const core::JsonNode& node) {
    // The node is copied, so the reader owns its data and does not depend on the parsed answer
    // staying alive.
    return JsonPrefs(std::make_shared<const core::JsonNode>(node));
}

// The objects of a list, in order; anything that is not a list has none.
template <class Make>
void ForEachObject(const core::JsonNode* list, Make make) {
    if (list == nullptr || !list->is_array())
        return;
    for (const auto& element : *list)
        if (element.is_object())
            make(Reader(element));
}

// The local player as the friend conversations show him.
Player OwnPlayer() {
    // The conditional yields an optional of its own, a copy of the friends list that lives as long
    // as this reference.
    const auto& friends = FriendsManager::Instance() ? FriendsManager::Instance()->Friends() : std::nullopt;
    if (friends) {
        if (auto own = friends->find(ProfileInfo::profileId); own != friends->end())
            return own->second;
    }
    // Without an own row in the list the player is put together from the profile; a missing
    // service gives an undefined platform and an empty uid, a missing clan gives none.
    const ISocialService* service = SocialSettings::GetSocialService();
    const Clan* clan = ProfileInfo::Clan();
    return Player(ProfileInfo::profileId, ProfileInfo::PlayerName(), ProfileInfo::Experience(),
                  service ? service->Platform() : SocialPlatform::Undefined, service ? service->Uid() : std::string(),
                  0, ProfileInfo::IsPlayerVIP(), clan ? std::optional<Clan>(*clan) : std::nullopt);
}

// A missing key and a null both pass; only a value of another kind fails.
bool IsOptional(const core::JsonNode& data, const char* key, bool (core::JsonNode::*kind)() const noexcept) {
    auto found = data.find(key);
    return found == data.end() || found->is_null() || ((*found).*kind)();
}

}  // namespace

// These are the keys Chat looks up under "messages", so changing a room's name in the enum's table
// also changes the key that is read.
std::string RoomKey(ChatRoom room) {
    return TextCase::ToLower(engine::EnumName(room));
}

// The sender's fields lie in the same object as the message's; the Create overloads replace that
// sender when a better one is known.
Message::Message(const JsonPrefs& prefs)
    : sender_(Player::Create(prefs)),
      id_(prefs.ValueInt("messageId")),
      content_(prefs.ValueString("message")),
      createTime_(prefs.ValueLong("createTime")),
      isModerator_(prefs.ValueBool("isModerator")) {}

Message Message::Create(Player sender, const JsonPrefs& prefs) {
    Message message(prefs);
    message.sender_ = std::move(sender);
    return message;
}

Message Message::Create(Player sender, Message message) {
    message.sender_ = std::move(sender);
    return message;
}

// Only sender and text are set; id, time and moderator flag keep their defaults.
Message Message::Create(Player sender, std::string text) {
    Message message;
    message.sender_ = std::move(sender);
    message.content_ = std::move(text);
    return message;
}

Room::Room(const JsonPrefs& prefs) : Name(prefs.ValueString("name")), Code(prefs.ValueString("code")) {
    // Only a list is read here. In the friend rooms "messages" is an object, so this adds nothing
    // and the derived constructors fill Messages.
    ForEachObject(prefs.Value("messages"), [&](const JsonPrefs& message) { Messages.emplace_back(message); });
}

RequestToJoinClan::RequestToJoinClan(const JsonPrefs& prefs)
    : id_(prefs.ValueInt("requestId")), createTime_(prefs.ValueLong("createTime")), applicant_(Player::Create(prefs)) {}

size_t RequestToJoinClan::GetHashCode() const {
    return std::hash<int32_t>{}(id_);
}

ClansRoom::ClansRoom(const JsonPrefs& prefs) : Room(prefs) {
    type = ChatRoom::Clan;
    ForEachObject(prefs.Value("requests"), [&](const JsonPrefs& request) { ClanJoinRequests.emplace_back(request); });
}

Friend::Friend(const JsonPrefs& entry) : Player(entry) {
    const FriendsManager* manager = FriendsManager::Instance();
    if (manager == nullptr || !manager->Friends())
        return;
    const auto& friends = *manager->Friends();
    const Player own = OwnPlayer();
    const auto row = friends.find(Id());
    const core::JsonNode* list = entry.Value("messages");
    if (list == nullptr || !list->is_array())
        return;
    // Walked from the back, so [m3, m2, m1] is stored as m1, m2, m3. FriendsRoom relies on this
    // when it takes the last message as the newest.
    for (auto message = list->rbegin(); message != list->rend(); ++message) {
        if (!message->is_object())
            continue;
        const JsonPrefs prefs = Reader(*message);
        const int32_t senderId = prefs.ValueInt("senderId");
        // The sender is the local player if the ids match, else the friend's row in the loaded
        // list, else the player data of this entry. The casts give all branches the type Player.
        Player sender = senderId == own.Id() ? own
                        : row != friends.end() ? static_cast<const Player&>(row->second)
                                               : static_cast<const Player&>(*this);
        Messages.push_back(Message::Create(std::move(sender), prefs));
    }
}

FriendsChat::FriendsChat(const JsonPrefs& answer) {
    const core::JsonNode* messages = answer.Value("messages");
    if (messages == nullptr || !messages->is_object())
        return;
    for (const auto& [key, entry] : messages->items())
        if (entry.is_object())
            Friends.emplace_back(Friend(Reader(entry)));
}

FriendRoom::FriendRoom(const JsonPrefs& answer, FriendMessageManager* tracker) : Room(answer) {
    type = ChatRoom::Friend;
    const FriendsChat chat(answer);
    if (chat.Friends.empty())
        return;
    // `chat` ends with this constructor, so the tracker can use the pointer only during the call.
    if (tracker != nullptr)
        tracker->CheckNewMessages(&chat);
    if (const auto& first = chat.Friends.front()) {
        Messages.insert(Messages.end(), first->Messages.begin(), first->Messages.end());
        friendId = first->Id();
    }
}

FriendsRoom::FriendsRoom(const JsonPrefs& answer) : Room(answer) {
    type = ChatRoom::Friends;
    const FriendsManager* manager = FriendsManager::Instance();
    if (manager == nullptr || !manager->Friends())
        return;
    const FriendsChat chat(answer);
    std::vector<Message> newest;
    // Goes through the friends, not the conversations: each accepted friend gets exactly one line,
    // with a placeholder text if nothing was written, and a conversation with anyone else is left
    // out.
    for (const auto& entry : *manager->Friends()) {
        const auto id = entry.first;
        const auto& row = entry.second;
        if (id == ProfileInfo::profileId || row.Status() != FriendStatus::STATUS_ACCEPTED)
            continue;
        auto conversation = std::find_if(chat.Friends.begin(), chat.Friends.end(),
                                         [&](const auto& friendRoom) { return friendRoom && friendRoom->Id() == id; });
        if (conversation != chat.Friends.end() && !(*conversation)->Messages.empty())
            newest.push_back(Message::Create(row, (*conversation)->Messages.back()));
        else
            newest.push_back(Message::Create(row, Localizer::GetText("ChatNoMessagesYet")));
    }
    // Ascending by message id. Placeholders share the default id, and the stable sort keeps them
    // in the order of the friends list.
    std::stable_sort(newest.begin(), newest.end(), [](const Message& a, const Message& b) { return a.Id() < b.Id(); });
    Messages = std::move(newest);
    ForEachObject(answer.Value("requests"), [&](const JsonPrefs& request) { AddAsFriendRequests.emplace_back(request); });
}

Chat::Chat(const JsonPrefs& prefs) : Ban(prefs.ValueLong("ban")) {
    const core::JsonNode* messages = prefs.Value("messages");
    if (messages == nullptr || !messages->is_object())
        return;
    for (ChatRoom kind : CHAT_ROOMS) {
        auto entry = messages->find(RoomKey(kind));
        if (entry == messages->end() || !entry->is_object())
            continue;
        // Every kind becomes a plain Room here, so the join requests of a clan are not read on
        // this path.
        auto room = std::make_shared<Room>(Reader(*entry));
        room->type = kind;
        Rooms[kind] = std::move(room);
    }
}

Chat::Chat(ChatRoom kind, std::shared_ptr<Room> room, int64_t ban) : Ban(ban) {
    if (room)
        room->type = kind;
    // A null room is stored too, so an entry in Rooms does not by itself mean there is a room.
    Rooms[kind] = std::move(room);
}

bool IsReplyOfRoom(const core::JsonNode& data, ChatRoom room) {
    using Node = core::JsonNode;
    if (!data.is_object())
        return false;
    // The shape of "messages" differs by room: {"messages":[]} passes for Clan but not for the
    // other three, while an empty object passes for all four.
    switch (room) {
    case ChatRoom::Country:
        return IsOptional(data, "ban", &Node::is_number_integer) && IsOptional(data, "messages", &Node::is_object);
    case ChatRoom::Clan:
        return IsOptional(data, "messages", &Node::is_array) && IsOptional(data, "requests", &Node::is_array);
    case ChatRoom::Friends:
    case ChatRoom::Friend:
        return IsOptional(data, "messages", &Node::is_object) && IsOptional(data, "requests", &Node::is_array);
    }
    return false;
}

}  // namespace HV::Models
