/*
 * Decides whether a posted message may be sent, holds it in memory and hands it out to the devices
 * it is meant for. A request passes through Judge, which touches no stored state, and the
 * resulting Send goes to Keep; TakeFor later collects what a device has not had yet. Keep and
 * TakeFor first drop the messages that have ended, so expiry needs no timer. Keep does not check
 * the channel numbers again, and TakeFor uses them as array indexes, so a Send must come from
 * Judge.
 */
#include "tools/gameserver/Broadcasts.h"

#include <algorithm>

#include "tools/gameserver/Numbers.h"

namespace gameserver {

namespace {

// Indexed by channel number, so the order must follow the channel constants. The same words are
// the option keys of an area and the keys of the reply section.
constexpr const char* channelKeys[3] = {"country", "friends", "clan"};
constexpr const char* areaKeys[3] = {"battle", "hangar", "account"};

}  // namespace

std::optional<Broadcasts::Send> Broadcasts::Judge(const std::string* actionArea, const std::string* channels,
                                                  const std::string* payload, const Json& options,
                                                  std::int64_t senderId, const std::string& senderNick,
                                                  std::int64_t now, std::string& refusal) {
    // `options` must be a JSON object, as value() throws on other types. Comparing with Json(true)
    // makes a 1 or a "true" count as not enabled, where reading it as a bool would throw.
    const Json section = options.value("BroadcastMessenger", Json::object());
    if (!section.is_object() || section.value("isEnabled", Json(false)) != Json(true)) {
        refusal = "the messenger is not enabled";
        return std::nullopt;
    }
    Send send;
    if (!actionArea || actionArea->size() != 1 || (*actionArea)[0] < '0' || (*actionArea)[0] > '2') {
        refusal = "\"actionArea\" is not an action area";
        return std::nullopt;
    }
    send.actionArea = (*actionArea)[0] - '0';
    const Json area = section.value(areaKeys[send.actionArea], Json::object());
    // The length is bounded before parsing; "[0,1,2]" needs 7 bytes. A missing field becomes null
    // and broken JSON a discarded value, and neither is an array.
    const Json numbers = channels && channels->size() <= 16 ? Json::parse(*channels, nullptr, false) : Json();
    if (!numbers.is_array() || numbers.size() > 3) {
        refusal = "\"channels\" is not a list of channels";
        return std::nullopt;
    }
    for (const Json& number : numbers) {
        // Type and range are tested at 64 bits before the number is narrowed: 4294967296 would
        // turn into channel 0 as a 32-bit int.
        if (!number.is_number_integer() || number.get<std::int64_t>() < 0 || number.get<std::int64_t>() > 2 ||
            std::find(send.channels.begin(), send.channels.end(), number.get<int>()) != send.channels.end()) {
            refusal = "\"channels\" is not a list of channels";
            return std::nullopt;
        }
        const int channel = number.get<int>();
        // An area missing from the options comes as an empty object and so may use no channel. An
        // empty channel list never gets here and is accepted.
        if (!area.is_object() || area.value(channelKeys[channel], Json(false)) != Json(true)) {
            refusal = std::string("the ") + areaKeys[send.actionArea] + " area may not send on the " +
                      channelKeys[channel] + " channel";
            return std::nullopt;
        }
        send.channels.push_back(channel);
    }
    if (!payload || payload->size() > maxPayloadBytes) {
        refusal = "\"payload\" is missing or longer than " + std::to_string(maxPayloadBytes) + " bytes";
        return std::nullopt;
    }
    const Json document = Json::parse(*payload, nullptr, false);
    // The order matters: contains() must come before the lookup, because operator[] on a const
    // object requires that the key exists.
    if (!document.is_object() || !document.contains("uid") || !document["uid"].is_string() ||
        document["uid"].get<std::string>().empty() ||
        document["uid"].get<std::string>().size() > maxUidBytes) {
        refusal = "\"payload\" is not an object with a \"uid\" of at most " + std::to_string(maxUidBytes) +
                  " bytes";
        return std::nullopt;
    }
    // What a message says of its sender is the signed requester's own.
    if (document.contains("playerId") &&
        WholeNumber(document["playerId"]) != std::optional<std::int64_t>(senderId)) {
        refusal = "the payload names another player than the sender";
        return std::nullopt;
    }
    if (document.contains("playerNickName") && document["playerNickName"] != Json(senderNick)) {
        refusal = "the payload names another nickname than the sender's";
        return std::nullopt;
    }
    // 55 stands in for an absent or unusable lifetime. The clamp then bounds it: at now = 1000, a
    // lifetime of 99999 ends at 4600, and one of 0 at 1001.
    const std::int64_t lifetime =
        area.is_object() ? WholeNumber(area.value("lifetime", Json(55))).value_or(55) : 55;
    send.lifetimeEnd = now + std::clamp<std::int64_t>(lifetime, 1, maxLifetimeSeconds);
    send.uid = document["uid"].get<std::string>();
    send.payload = *payload;
    return send;
}

bool Broadcasts::Keep(const Send& send, const std::string& senderDevice,
                      const std::set<std::string>& friendDevices, std::int64_t now, std::string& refusal) {
    // Ended messages go first, so that they neither block their uid nor count against the limits
    // below.
    Forget(now);
    if (std::any_of(messages_.begin(), messages_.end(),
                    [&](const Message& m) { return m.uid == send.uid; })) {
        refusal = "a message with uid " + send.uid + " is kept already";
        return false;
    }
    const auto ofSender = std::count_if(messages_.begin(), messages_.end(),
                                        [&](const Message& m) { return m.senderDevice == senderDevice; });
    if (static_cast<std::size_t>(ofSender) >= maxMessagesOfSender || messages_.size() >= maxMessages) {
        refusal = "too many messages are waiting";
        return false;
    }
    // Asked last, so a message refused for its uid or for lack of room never reaches the rate
    // limit. A true answer means refused. The pace runs on the limiter's own clock, not on `now`.
    if (senders_.Admit(senderDevice, RateLimit::Clock::now())) {
        refusal = "the sender sends faster than one message each " + std::to_string(interval.count()) + " s";
        return false;
    }
    // The friends are copied as they stand now; one accepted later does not get this message on
    // the friends channel. The values follow the field order of Message.
    messages_.push_back(
        {senderDevice, send.uid, send.payload, send.lifetimeEnd, send.channels, friendDevices, {}});
    return true;
}

Broadcasts::Json Broadcasts::TakeFor(const std::string& device, std::int64_t now) {
    Forget(now);
    // Starts as null and turns into an object with the first entry, which is how the caller sees
    // that there is nothing to hand out.
    Json section;
    for (Message& message : messages_) {
        if (message.senderDevice == device)
            continue;
        for (int channel : message.channels) {
            // The clan channel matches neither test, so a message on it is kept but handed to no
            // one.
            const bool recipient = channel == countryChannel ||
                                   (channel == friendsChannel && message.friendDevices.contains(device));
            // The insert both tests and marks, and runs only for a recipient. Marks are per
            // channel, so a friend gets a message sent on two channels under both keys.
            if (!recipient || !message.handed[channel].insert(device).second)
                continue;
            section[channelKeys[channel]].push_back(
                Json{{"payload", message.payload}, {"lifetime", message.lifetimeEnd}});
        }
    }
    return section;
}

void Broadcasts::Forget(std::int64_t now) {
    // The end is exclusive: a message with the end 1055 is gone at 1055.
    std::erase_if(messages_, [now](const Message& m) { return m.lifetimeEnd <= now; });
}

}  // namespace gameserver
