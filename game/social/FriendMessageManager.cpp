/*
 * Tells which friends have written since the player last looked, by comparing the last message id
 * of each conversation with a map kept in PlayerPrefs as JSON. The constructor loads the map,
 * CheckNewMessages compares an answer with it and fills listIdFriend, and UpdateListIdFriend marks
 * an opened private room as seen and saves. Apart from the first answer on a device, checking
 * never writes the map, so a friend stays marked until his room is opened.
 */
#include "game/social/FriendMessageManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/json/Json.h"
#include "game/data/ProfileInfo.h"

namespace {

void Warn(const std::string& message) {
    engine::Debug::LogWarning("<color=yellow> Error: " + message + "</color>");
}

// The whole text must be the number: "10" gives 10, while "10x", "x" and an empty text throw. The
// caller in the constructor turns the throw into a warning.
int32_t TextToInt32(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::runtime_error("'" + std::string(text) + "' is not a 32-bit number");
    return value;
}

// Takes a number or its text, so 10 and "10" read alike. A fraction such as 1.5 is neither an
// integer nor a string and falls through to the last throw.
int32_t ToInt32(const core::JsonNode& value) {
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            throw std::runtime_error(value.dump() + " is not a 32-bit number");
        return static_cast<int32_t>(number);
    }
    if (value.is_string())
        return TextToInt32(value.get_ref<const std::string&>());
    throw std::runtime_error(value.dump() + " is not a number");
}

}  // namespace

FriendMessageManager::FriendMessageManager() {
    if (!engine::PlayerPrefs::HasKey(LAST_MESSAGE_IDS_PREFS_KEY))
        return;
    core::JsonNode stored;
    std::string error;
    if (!core::ParseJson(engine::PlayerPrefs::GetString(LAST_MESSAGE_IDS_PREFS_KEY), stored, error) ||
        !stored.is_object())
        return;
    try {
        // Filled apart and moved in only when every entry was read, so one bad entry discards the
        // whole map and not just itself.
        std::map<int32_t, int32_t> read;
        for (const auto& [key, value] : stored.items())
            read[TextToInt32(key)] = ToInt32(value);
        lastMessageIds = std::move(read);
    } catch (const std::exception& failure) {
        lastMessageIds.clear();
        Warn(failure.what());
    }
}

void FriendMessageManager::CheckNewMessages(const HV::Models::FriendsChat* friendsChat) {
    if (friendsChat == nullptr)
        return;
    // Each friend's last message ends his conversation.
    std::vector<std::pair<int32_t, int32_t>> answer;
    for (const auto& entry : friendsChat->Friends) {
        if (!entry || entry->Messages.empty())
            continue;
        const int32_t id = entry->Messages.back().Id();
        // A friend listed twice keeps his first place in the answer but takes the later id. The
        // order matters, since listIdFriend follows it.
        auto known = std::find_if(answer.begin(), answer.end(), [&](const auto& e) { return e.first == entry->Id(); });
        if (known == answer.end())
            answer.emplace_back(entry->Id(), id);
        else
            known->second = id;
    }
    if (!engine::PlayerPrefs::HasKey(LAST_MESSAGE_IDS_PREFS_KEY)) {
        // The first answer on this device only sets what counts as seen.
        if (!answer.empty()) {
            lastMessageIds = std::map<int32_t, int32_t>(answer.begin(), answer.end());
            SaveLastMessageIds();
        }
        return;
    }
    listIdFriend.clear();
    // The key exists but nothing usable was read from it, so there is nothing to compare with and
    // nobody counts as new.
    if (lastMessageIds.empty()) {
        isNewMessage_ = false;
        return;
    }
    if (answer.empty()) {
        Warn("the friends' answer holds no message");
        return;
    }
    for (const auto& [friendId, messageId] : answer) {
        // Any difference counts, not only a larger id: with 12 seen, both 14 and 11 mark the
        // friend. A friend missing from the map is passed over until UpdateListIdFriend enters
        // him.
        auto seen = lastMessageIds.find(friendId);
        if (seen != lastMessageIds.end() && seen->second != messageId)
            listIdFriend.push_back(friendId);
    }
    isNewMessage_ = !listIdFriend.empty();
}

void FriendMessageManager::UpdateListIdFriend(const HV::Models::Room* room) {
    const auto* friendRoom = dynamic_cast<const HV::Models::FriendRoom*>(room);
    if (friendRoom == nullptr)
        return;
    const int32_t key = friendRoom->friendId;
    // An empty room is stored as 0, which still enters the friend in the map, so that his first
    // message later differs and marks him.
    lastMessageIds[key] = friendRoom->Messages.empty() ? 0 : friendRoom->Messages.back().Id();
    std::erase(listIdFriend, key);
    SaveLastMessageIds();
    isNewMessage_ = !listIdFriend.empty();
}

bool FriendMessageManager::IsAnyMessageFromFriend(const HV::Models::Room* room, std::optional<int32_t> lastId) const {
    if (room == nullptr || !lastId)
        return false;
    const int32_t own = ProfileInfo::profileId;
    // The player's own messages are left out, and the comparison is strict, so the message with
    // lastId itself is not new.
    return std::any_of(room->Messages.begin(), room->Messages.end(), [&](const HV::Models::Message& message) {
        return message.Id() > *lastId && message.Sender().Id() != own;
    });
}

bool FriendMessageManager::ContainsFriendId(const HV::Models::Message* message) const {
    if (message == nullptr)
        return false;
    return std::find(listIdFriend.begin(), listIdFriend.end(), message->Sender().Id()) != listIdFriend.end();
}

void FriendMessageManager::SaveLastMessageIds() {
    core::JsonNode stored = core::JsonNode::object();
    // JSON object keys are strings, so the ids are written as text; the constructor turns them
    // back with TextToInt32.
    for (const auto& [friendId, messageId] : lastMessageIds)
        stored[std::to_string(friendId)] = messageId;
    engine::PlayerPrefs::SetString(LAST_MESSAGE_IDS_PREFS_KEY, core::WriteJson(stored));
    engine::PlayerPrefs::Save();
}
