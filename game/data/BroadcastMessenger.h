#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Event.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/json/fwd.h"
#include "game/core/tools/Hook.h"

namespace HV::Broadcast {

enum class ActionArea : int32_t { Battle = 0, Hangar = 1, Account = 2 };
enum class Channel : int32_t { Country = 0, Friends = 1, Clan = 2 };

constexpr auto EnumNameTable(ActionArea) {
    using enum ActionArea;
    return std::to_array<engine::EnumEntry<ActionArea>>(
        {{Battle, "Battle"}, {Hangar, "Hangar"}, {Account, "Account"}});
}
constexpr auto EnumNameTable(Channel) {
    using enum Channel;
    return std::to_array<engine::EnumEntry<Channel>>(
        {{Country, "Country"}, {Friends, "Friends"}, {Clan, "Clan"}});
}

constexpr std::array<ActionArea, 3> allActionAreas{ActionArea::Battle, ActionArea::Hangar,
                                                   ActionArea::Account};
constexpr std::array<Channel, 3> allChannels{Channel::Country, Channel::Friends, Channel::Clan};

// The key of an area or a channel in the options and the profile: its name in lower case.
std::string JsonKey(ActionArea area);
std::string JsonKey(Channel channel);

constexpr int ChannelBit(Channel channel) {
    return 1 << static_cast<int>(channel);
}

// What one action area may send: the messages' lifetime and the channels it may use.
class BroadcastActionAreaSettings {
public:
    BroadcastActionAreaSettings() = default;
    // From the options' object at the path `area` (a missing one reads as empty).
    BroadcastActionAreaSettings(const JsonPrefs& options, const std::string& area);

    int LifeTime = 55;
    int ChannelsActivityMask = 0;

    std::vector<Channel> GetActiveChannelsList() const;
    std::vector<Channel> GetActiveChannelsArray() const { return GetActiveChannelsList(); }
    std::string ToString() const;
};

// One received message: a keyed payload with the uid that tells deliveries of it apart.
class BroadcastMessage {
public:
    // Without a text "uid" in the payload the message gets a new random one.
    explicit BroadcastMessage(const core::JsonNode& payload);
    BroadcastMessage(const core::JsonNode& payload, std::string uid);

    const core::JsonNode& Payload() const { return *payload_; }
    const std::string& UId() const { return uid_; }

    bool HasKey(std::string_view key) const;
    // The value converted to T (int, std::int64_t, double, float, bool, std::string); on failure two
    // errors are logged and T's default comes back.
    template <class T>
    T GetValue(std::string_view key) const;
    template <class T>
    std::optional<std::vector<T>> GetList(std::string_view key) const;
    template <class K, class V>
    std::optional<std::map<K, V>> GetDict(std::string_view key) const;
    template <class T>
    bool HasKeyWithValue(std::string_view key, const T& value) const {
        return HasKey(key) && GetValue<T>(key) == value;
    }

    bool operator==(const BroadcastMessage& other) const { return uid_ == other.uid_; }
    std::string ToString() const;

    // A new GUID, 36 characters of lower-case hexadecimal and hyphens.
    static std::string NewUId();

private:
    std::shared_ptr<const core::JsonNode> payload_;
    std::string uid_;
};

// Small keyed messages to other players through the game server, which hands them to the recipients inside
// their later profile data. One per client, kept by the profile store.
class BroadcastMessenger {
public:
    using Handler = engine::Delegate<void(const BroadcastMessage&)>;
    // A send's outcome for its caller; either may be empty.
    using Result = std::function<void()>;

    static constexpr const char* MESSENGER_ROUTE = "/messenger/broadcast";

    // Where the server link connects: posts the form fields, in order, to the path and calls one of the
    // two afterwards (on the main thread).
    static inline core::Hook<void(const std::string& path,
                                  std::vector<std::pair<std::string, std::string>> fields, Result onSuccess,
                                  Result onFailure)>
        post{"BroadcastMessenger::post"};
    // Where the delayed ends of received messages are set: runs the action once, on the main thread,
    // `seconds` from now (at the next frame when not positive).
    static inline core::Hook<void(double seconds, std::function<void()> action)> startTimer{
        "BroadcastMessenger::startTimer"};
    // The server clock in Unix seconds.
    static inline core::Hook<double()> serverNow{"BroadcastMessenger::serverNow"};

    bool IsEnabled() const { return isEnabled_; }
    const std::optional<std::map<ActionArea, BroadcastActionAreaSettings>>& ActionAreaSettings() const {
        return actionAreaSettings_;
    }

    void ParseBroadcastSettings(const JsonPrefs& options);
    void ParseBroadcastMessages(const JsonPrefs& profile);
    void SendMessage(Result onSuccess, Result onFailure, const core::JsonNode& info, ActionArea area,
                     const std::vector<Channel>& channels);
    void Subscribe(const Handler& handler, const std::vector<Channel>& channels);
    void Unsubscribe(const Handler& handler, const std::vector<Channel>& channels);

    bool IsChannelActive(ActionArea area, Channel channel) const;
    std::vector<Channel> GetActiveActionAreaChannelsList(ActionArea area) const;

    // None, not an empty list, when no stored message of the channel holds the key.
    std::optional<std::vector<BroadcastMessage>> GetMessagesWithKey(Channel channel,
                                                                    std::string_view key) const;
    template <class T>
    std::optional<std::vector<BroadcastMessage>> GetMessagesWithValue(Channel channel, std::string_view key,
                                                                      const T& value) const {
        std::optional<std::vector<BroadcastMessage>> withKey = GetMessagesWithKey(channel, key);
        if (!withKey)
            return std::nullopt;
        std::vector<BroadcastMessage> matching;
        for (const BroadcastMessage& message : *withKey)
            if (message.GetValue<T>(key) == value)
                matching.push_back(message);
        return matching;
    }
    std::optional<BroadcastMessage> GetFirstMessageWithKey(Channel channel, std::string_view key) const;
    template <class T>
    std::optional<BroadcastMessage> GetFirstMessageWithValue(Channel channel, std::string_view key,
                                                             const T& value) const {
        std::optional<std::vector<BroadcastMessage>> matching = GetMessagesWithValue(channel, key, value);
        if (!matching || matching->empty())
            return std::nullopt;
        return matching->front();
    }

    std::string GetAllChannelsMessagesString() const;
    std::string GetChannelMessagesString(Channel channel) const;

private:
    struct Stored {
        BroadcastMessage message;
        // Which delivery the pending end belongs to, so that the end of a forgotten delivery spares a
        // later one of the same uid.
        std::uint64_t delivery = 0;
    };
    // Received messages by uid, in the order they came.
    using Store = std::vector<std::pair<std::string, Stored>>;
    using Stores = std::array<Store, 3>;

    Store& StoreOf(Channel channel) { return (*stores_)[static_cast<std::size_t>(channel)]; }
    const Store& StoreOf(Channel channel) const { return (*stores_)[static_cast<std::size_t>(channel)]; }

    bool isEnabled_ = false;
    std::optional<std::map<ActionArea, BroadcastActionAreaSettings>> actionAreaSettings_;
    // Shared with the pending ends, which may outlive the messenger.
    std::shared_ptr<Stores> stores_ = std::make_shared<Stores>();
    std::array<engine::Event<const BroadcastMessage&>, 3> subscribers_;
    std::uint64_t deliveries_ = 0;
};

}  // namespace HV::Broadcast
