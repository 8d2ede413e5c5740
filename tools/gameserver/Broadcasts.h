#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/gameserver/RateLimit.h"

// The broadcast messenger's messages: a player's small keyed message, held in memory until its lifetime
// ends and handed once to each of its recipients inside their later replies.
namespace gameserver {

class Broadcasts {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::size_t maxPayloadBytes = 2048;
    static constexpr std::size_t maxUidBytes = 64;
    // Messages live at most this long, whatever the options say.
    static constexpr std::int64_t maxLifetimeSeconds = 3600;
    // Live messages of all senders at once, and of one sender.
    static constexpr std::size_t maxMessages = 1000;
    static constexpr std::size_t maxMessagesOfSender = 20;
    // One sender's pace: a few at once, then one each two seconds (a failed send is tried again after two).
    static constexpr int burst = 5;
    static constexpr std::chrono::seconds interval{2};
    static constexpr std::size_t sendersKept = 4096;

    // The channels by number, as the client counts them.
    static constexpr int countryChannel = 0;
    static constexpr int friendsChannel = 1;
    static constexpr int clanChannel = 2;

    // A send as the client posts it, judged before anything is kept.
    struct Send {
        int actionArea = 0;
        std::vector<int> channels;
        std::string payload;
        std::string uid;
        std::int64_t lifetimeEnd = 0;
    };

    // Reads the form's "actionArea", "channels" and "payload" against the options section
    // "BroadcastMessenger"; none with `refusal` when the request is not one an honest client sends or the
    // area may not use a channel. `senderId` and `senderNick` must be what the payload says of its
    // sender, when it says anything.
    static std::optional<Send> Judge(const std::string* actionArea, const std::string* channels,
                                     const std::string* payload, const Json& options, std::int64_t senderId,
                                     const std::string& senderNick, std::int64_t now, std::string& refusal);

    // Keeps the message for its recipients: on the country channel every other player of the sender's
    // country (every player of this server, those who come later included), on the friends channel the
    // sender's accepted friends. The clan channel reaches no one here. Refused when the sender sends too
    // fast or too many, or the server holds too many.
    bool Keep(const Send& send, const std::string& senderDevice, const std::set<std::string>& friendDevices,
              std::int64_t now, std::string& refusal);

    // The section "BroadcastMessages" of the messages not yet handed to the device, marked as handed; null
    // when there are none.
    Json TakeFor(const std::string& device, std::int64_t now);

    std::size_t Count() const { return messages_.size(); }

private:
    struct Message {
        std::string senderDevice;
        std::string uid;
        std::string payload;
        std::int64_t lifetimeEnd = 0;
        std::vector<int> channels;
        std::set<std::string> friendDevices;
        // Who was handed it, by channel number.
        std::set<std::string> handed[3];
    };

    void Forget(std::int64_t now);

    std::vector<Message> messages_;
    KeyedRateLimit senders_{burst, interval, sendersKept};
};

}  // namespace gameserver
