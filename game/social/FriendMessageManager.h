#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/social/ChatModels.h"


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
