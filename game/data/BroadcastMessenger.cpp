/*
 * Receives broadcast messages from the profile, keeps them per channel until a timer removes them,
 * and sends new ones to the server. ParseBroadcastSettings has to run first, because its enabled
 * flag gates receiving, sending and subscribing, and its area masks limit the channels a message
 * goes out on. ParseBroadcastMessages then stores each new message, sets its timer and calls the
 * channel's subscribers. Handlers and queries read a message through typed getters, which log a
 * failed conversion instead of throwing. The uid links the two directions: SendMessage writes it
 * into the payload, and the receiving side uses it to drop duplicates.
 */
#include "game/data/BroadcastMessenger.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <type_traits>

#include "engine/base/Debug.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"

namespace HV::Broadcast {

namespace {

// Changes only A to Z, so the keys do not depend on the locale. Taking the character as unsigned
// keeps bytes above 127 from turning negative.
std::string Lower(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return key;
}

// The names appear only in the log lines of failed conversions; anything not listed is reported as
// String.
template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, int>)
        return "Int32";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<T, float>)
        return "Single";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else
        return "String";
}

// Integers and floating point convert into each other; text and booleans only from their own kind.
template <class T>
T Convert(const core::JsonNode& node) {
    // The boolean branch must come first, because bool also counts as arithmetic and would
    // otherwise be read as a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!node.is_boolean())
            throw std::invalid_argument("the value " + core::WriteJson(node) + " is not a boolean");
        return node.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!node.is_number())
            throw std::invalid_argument("the value " + core::WriteJson(node) + " is not a number");
        if constexpr (std::is_integral_v<T>) {
            // Serves numbers written with a fraction or an exponent, which are cut toward zero:
            // 2.9 read as an int gives 2. NaN needs its own test, value != value, since it passes
            // both range comparisons.
            const double value = node.get<double>();
            if (!node.is_number_integer() &&
                (value != value || value < static_cast<double>(std::numeric_limits<T>::min()) ||
                 value > static_cast<double>(std::numeric_limits<T>::max())))
                throw std::out_of_range("the value " + core::WriteJson(node) + " is out of range");
            if (node.is_number_integer()) {
                // Whole numbers avoid the detour through double, which is exact only up to 2^53.
                // An unsigned value above INT64_MAX is held at that limit before the cast, so that
                // it cannot turn negative; as an int it then fails the range test below.
                const std::int64_t whole = node.is_number_unsigned()
                                               ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                     node.get<std::uint64_t>(), INT64_MAX))
                                               : node.get<std::int64_t>();
                if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max())
                    throw std::out_of_range("the value " + core::WriteJson(node) + " is out of range");
                return static_cast<T>(whole);
            }
            return static_cast<T>(value);
        } else {
            return node.get<T>();
        }
    } else {
        if (!node.is_string())
            throw std::invalid_argument("the value " + core::WriteJson(node) + " is not a text");
        return node.get<std::string>();
    }
}

// JSON object keys are always texts, so a key of another type is parsed as a JSON value of its
// own: "7" becomes the int 7, and "abc" throws. A string key is taken as it is, without parsing.
template <class T>
T KeyOf(const std::string& key) {
    if constexpr (std::is_same_v<T, std::string>)
        return key;
    else {
        core::JsonNode parsed;
        std::string error;
        if (!core::ParseJson(key, parsed, error))
            throw std::invalid_argument("the key " + key + " is no JSON value: " + error);
        return Convert<T>(parsed);
    }
}

// Writes two error lines, first what was attempted and then the reason.
void LogFailure(const std::string& what, const std::exception& failure) {
    engine::Debug::LogError(what);
    engine::Debug::LogError(failure.what());
}

}  // namespace

// Gives the lower-case form of the enumerator's name, under which the options file an area;
// renaming an enumerator changes the key that is looked up.
std::string JsonKey(ActionArea area) {
    return Lower(engine::EnumName(area));
}

std::string JsonKey(Channel channel) {
    return Lower(engine::EnumName(channel));
}

// The area argument is a path prefix such as "BroadcastMessenger/" followed by the area's key. A
// channel missing from the options stays off, and a missing lifetime reads as 55.
BroadcastActionAreaSettings::BroadcastActionAreaSettings(const JsonPrefs& options, const std::string& area)
    : LifeTime(options.ValueInt(area + "/lifetime", 55)) {
    for (Channel channel : allChannels)
        if (options.ValueBool(area + "/" + JsonKey(channel), false))
            ChannelsActivityMask |= ChannelBit(channel);
}

// The result follows the order of allChannels, whatever order the options had.
std::vector<Channel> BroadcastActionAreaSettings::GetActiveChannelsList() const {
    std::vector<Channel> active;
    for (Channel channel : allChannels)
        if (ChannelsActivityMask & ChannelBit(channel))
            active.push_back(channel);
    return active;
}

std::string BroadcastActionAreaSettings::ToString() const {
    std::string text = "BroadcastActionAreaSettings\n" + core::Format("{0} : {1}", "LifeTime", LifeTime);
    for (Channel channel : allChannels)
        text += "\n" + core::Format("{0} : {1}", engine::EnumName(channel),
                                    (ChannelsActivityMask & ChannelBit(channel)) ? "True" : "False");
    return text;
}

// Keeps the sender's uid when the payload has one as a text, and otherwise makes a new one. The
// new uid lives only in uid_ and is not written into the payload, so HasKey("uid") stays false for
// such a message.
BroadcastMessage::BroadcastMessage(const core::JsonNode& payload)
    : BroadcastMessage(payload, payload.is_object() && payload.contains("uid") && payload["uid"].is_string()
                                    ? payload["uid"].get<std::string>()
                                    : NewUId()) {}

// The payload is held as a shared constant, so copies of a message share one tree and cannot
// change it for each other. Anything but an object is replaced by an empty object, which the
// getters rely on when they search by key.
BroadcastMessage::BroadcastMessage(const core::JsonNode& payload, std::string uid)
    : payload_(
          std::make_shared<const core::JsonNode>(payload.is_object() ? payload : core::JsonNode::object())),
      uid_(std::move(uid)) {}

// Builds a random version 4 UUID in lower-case hex.
std::string BroadcastMessage::NewUId() {
    std::random_device device;
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 4) {
        // Each 32-bit word from the device fills four bytes, lowest byte first.
        const std::uint32_t word = device();
        for (int b = 0; b < 4; ++b)
            bytes[i + b] = static_cast<unsigned char>(word >> (8 * b));
    }
    // These two bytes carry the fixed bits of the format. The high half of byte 6 becomes the
    // version, so 0xAB turns into 0x4B; the top two bits of byte 8 become 10, so 0xFF turns into
    // 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    char digits[3];
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        // Two digits with a leading zero keep the length fixed; the third character of the buffer
        // is the terminator.
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// A key whose value is null counts as present, although GetValue then fails to convert it.
bool BroadcastMessage::HasKey(std::string_view key) const {
    return payload_->contains(key);
}

// No conversion error leaves this method: a missing key or a wrong type is logged and gives T{},
// that is 0, false or an empty text. A caller that must tell a stored 0 from a missing one asks
// HasKey first.
template <class T>
T BroadcastMessage::GetValue(std::string_view key) const {
    try {
        auto found = payload_->find(key);
        if (found == payload_->end())
            throw std::out_of_range("the key " + std::string(key) + " is not in the payload");
        return Convert<T>(*found);
    } catch (const std::exception& failure) {
        LogFailure("Cannot convert value of " + std::string(key) + " to " + TypeName<T>(), failure);
        return T{};
    }
}

// All or nothing: one element that does not convert discards the whole list, so [1, "x"] read as
// ints gives none. An empty array is a valid, empty list.
template <class T>
std::optional<std::vector<T>> BroadcastMessage::GetList(std::string_view key) const {
    try {
        auto found = payload_->find(key);
        if (found == payload_->end() || !found->is_array())
            throw std::invalid_argument("the key " + std::string(key) + " holds no list");
        std::vector<T> list;
        for (const core::JsonNode& element : *found)
            list.push_back(Convert<T>(element));
        return list;
    } catch (const std::exception& failure) {
        LogFailure("Cannot convert value of " + std::string(key) + " to List of " + TypeName<T>(), failure);
        return std::nullopt;
    }
}

// As with GetList, one bad key or value discards the whole result.
template <class K, class V>
std::optional<std::map<K, V>> BroadcastMessage::GetDict(std::string_view key) const {
    try {
        auto found = payload_->find(key);
        if (found == payload_->end() || !found->is_object())
            throw std::invalid_argument("the key " + std::string(key) + " holds no dictionary");
        std::map<K, V> dict;
        // emplace keeps the first entry when two texts convert to the same key, as "1" and "1.0"
        // do for int keys.
        for (const auto& [name, value] : found->items())
            dict.emplace(KeyOf<K>(name), Convert<V>(value));
        return dict;
    } catch (const std::exception& failure) {
        LogFailure("Cannot convert value of " + std::string(key) + " to Dict with KeyValuePair with Key " +
                       TypeName<K>() + " and Value " + TypeName<V>(),
                   failure);
        return std::nullopt;
    }
}

// The getter templates are defined in this source file, so other files can link only against the
// instantiations listed here. A new value type needs its own line, and a new pair for GetDict does
// too.
#define BROADCAST_READERS(T)                                          \
    template T BroadcastMessage::GetValue<T>(std::string_view) const; \
    template std::optional<std::vector<T>> BroadcastMessage::GetList<T>(std::string_view) const;
BROADCAST_READERS(bool)
BROADCAST_READERS(int)
BROADCAST_READERS(std::int64_t)
BROADCAST_READERS(float)
BROADCAST_READERS(double)
BROADCAST_READERS(std::string)
#undef BROADCAST_READERS
template std::optional<std::map<std::string, std::string>>
    BroadcastMessage::GetDict<std::string, std::string>(std::string_view) const;
template std::optional<std::map<std::string, int>> BroadcastMessage::GetDict<std::string, int>(
    std::string_view) const;
template std::optional<std::map<int, int>> BroadcastMessage::GetDict<int, int>(std::string_view) const;

// Texts are written bare and other values in their JSON form.
std::string BroadcastMessage::ToString() const {
    std::string text = "BroadcastMessage:\nMessage:";
    for (const auto& [key, value] : payload_->items())
        text += "\n" +
                core::Format("{0} : {1}", key, value.is_string() ? value.get<std::string>() : core::WriteJson(value));
    return text;
}

void BroadcastMessenger::ParseBroadcastSettings(const JsonPrefs& options) {
    constexpr std::string_view section = "BroadcastMessenger";
    // Options without the section leave the earlier settings and the enabled flag as they were.
    if (!options.Value(section))
        return;
    // emplace() starts from an empty map, so areas of an earlier load are gone even when the
    // section turns messaging off. The lookups by area then find nothing and report no active
    // channel.
    actionAreaSettings_.emplace();
    isEnabled_ = options.ValueBool(std::string(section) + "/isEnabled", false);
    if (!isEnabled_)
        return;
    for (ActionArea area : allActionAreas)
        actionAreaSettings_->emplace(area,
                                     BroadcastActionAreaSettings(options, std::string(section) + "/" + JsonKey(area)));
}

// May be run again on the same profile: messages still in the store are recognised by their uid
// and not announced twice. A malformed element is skipped without a log line, and the elements
// after it are still read.
void BroadcastMessenger::ParseBroadcastMessages(const JsonPrefs& profile) {
    const core::JsonNode* found = isEnabled_ ? profile.Value("BroadcastMessages") : nullptr;
    if (!found)
        return;
    const core::JsonNode& section = *found;
    if (!section.is_object())
        return;
    for (Channel channel : allChannels) {
        auto list = section.find(JsonKey(channel));
        if (list == section.end() || !list->is_array())
            continue;
        for (const core::JsonNode& element : *list) {
            if (!element.is_object())
                continue;
            auto payloadText = element.find("payload");
            if (payloadText == element.end() || !payloadText->is_string())
                continue;
            // The payload travels as a text that itself holds JSON, so it is parsed a second time
            // here. One without a text uid is skipped, since duplicates could not be recognised.
            core::JsonNode payload;
            std::string error;
            if (!core::ParseJson(payloadText->get<std::string>(), payload, error) || !payload.is_object() ||
                !payload.contains("uid") || !payload["uid"].is_string())
                continue;
            const std::string uid = payload["uid"].get<std::string>();
            Store& store = StoreOf(channel);
            // The search covers this channel's store only, so one uid may stand in several
            // channels. Once the timer has removed a message, a profile that still lists it
            // delivers it again.
            if (std::any_of(store.begin(), store.end(),
                            [&](const auto& entry) { return entry.first == uid; }))
                continue;
            // Numbers the stored entries one by one, so that a timer can tell its own entry from a
            // later one with the same uid.
            const std::uint64_t delivery = ++deliveries_;
            store.emplace_back(uid, Stored{BroadcastMessage(payload, uid), delivery});
            auto lifetime = element.find("lifetime");
            // The lifetime is a point on the server clock, not a span: 1030 read at 1000 gives a
            // due of 60, twice the 30 that remain. Without a number the end counts as 0.
            const double end =
                lifetime != element.end() && lifetime->is_number() ? lifetime->get<double>() : 0.0;
            const double due = 2.0 * (end - serverNow());
            // The timer may fire after the messenger is gone. It holds the stores weakly, so it
            // neither keeps them alive nor touches them once they are destroyed, and everything
            // else it needs is captured by value.
            startTimer(due, [weak = std::weak_ptr<Stores>(stores_), channel, uid, delivery] {
                if (const std::shared_ptr<Stores> stores = weak.lock())
                    std::erase_if((*stores)[static_cast<std::size_t>(channel)], [&](const auto& entry) {
                        return entry.first == uid && entry.second.delivery == delivery;
                    });
            });
            // The handler may change the store: it is called with a copy.
            const BroadcastMessage message = store.back().second.message;
            // Runs before the next element is read, so a handler that queries the store finds this
            // message but not yet the new ones that follow it.
            subscribers_[static_cast<std::size_t>(channel)].Invoke(message);
        }
    }
}

// Sends on the requested channels that are also active for the area. While messaging is off it
// returns at once and calls neither callback.
void BroadcastMessenger::SendMessage(Result onSuccess, Result onFailure, const core::JsonNode& info,
                                     ActionArea area, const std::vector<Channel>& channels) {
    if (!isEnabled_)
        return;
    // Made from an empty object just to obtain a new uid.
    const BroadcastMessage message(core::JsonNode::object());
    int mask = 0;
    for (Channel channel : channels)
        mask |= ChannelBit(channel);
    // An area without settings has no active channel, so its mask stays 0.
    int active = 0;
    if (actionAreaSettings_) {
        auto found = actionAreaSettings_->find(area);
        if (found != actionAreaSettings_->end())
            active = found->second.ChannelsActivityMask;
    }
    // With channels A and B requested and B and C active, only B is left. When nothing is left,
    // the post still goes out with an empty channel list.
    mask &= active;
    core::JsonNode numbers = core::JsonNode::array();
    // Reading the mask back in the order of allChannels removes duplicates from the caller's list.
    for (Channel channel : allChannels)
        if (mask & ChannelBit(channel))
            numbers.push_back(static_cast<int>(channel));
    core::JsonNode payload = info.is_object() ? info : core::JsonNode::object();
    // Replaces any uid that info brought along, so that a forwarded payload counts as a new
    // message for its receivers.
    payload["uid"] = message.UId();
    post(MESSENGER_ROUTE,
         {{"actionArea", std::to_string(static_cast<int>(area))},
          {"channels", core::WriteJson(numbers)},
          {"payload", core::WriteJson(payload)}},
         std::move(onSuccess), std::move(onFailure));
}

// Hands over no messages stored earlier; a late subscriber fetches those with GetMessagesWithKey.
// A call made while messaging is off is dropped and not made up for later.
void BroadcastMessenger::Subscribe(const Handler& handler, const std::vector<Channel>& channels) {
    if (!isEnabled_)
        return;
    for (Channel channel : channels)
        subscribers_[static_cast<std::size_t>(channel)].Add(handler);
}

// Does nothing while messaging is off, so handlers added before it was turned off remain
// registered.
void BroadcastMessenger::Unsubscribe(const Handler& handler, const std::vector<Channel>& channels) {
    if (!isEnabled_)
        return;
    for (Channel channel : channels)
        subscribers_[static_cast<std::size_t>(channel)].Remove(handler);
}

// Does not look at the enabled flag; it need not, because turning messaging off also empties the
// area settings.
bool BroadcastMessenger::IsChannelActive(ActionArea area, Channel channel) const {
    if (!actionAreaSettings_)
        return false;
    auto found = actionAreaSettings_->find(area);
    return found != actionAreaSettings_->end() && (found->second.ChannelsActivityMask & ChannelBit(channel));
}

std::vector<Channel> BroadcastMessenger::GetActiveActionAreaChannelsList(ActionArea area) const {
    if (!actionAreaSettings_)
        return {};
    auto found = actionAreaSettings_->find(area);
    return found != actionAreaSettings_->end() ? found->second.GetActiveChannelsList()
                                               : std::vector<Channel>{};
}

// Messages come in the order they were stored. No match gives none, never an empty list, which
// lets GetFirstMessageWithKey take front() without a further test.
std::optional<std::vector<BroadcastMessage>> BroadcastMessenger::GetMessagesWithKey(
    Channel channel, std::string_view key) const {
    std::vector<BroadcastMessage> found;
    for (const auto& [uid, stored] : StoreOf(channel))
        if (stored.message.HasKey(key))
            found.push_back(stored.message);
    if (found.empty())
        return std::nullopt;
    return found;
}

// Gives the match that was stored first, not the newest one.
std::optional<BroadcastMessage> BroadcastMessenger::GetFirstMessageWithKey(Channel channel,
                                                                           std::string_view key) const {
    std::optional<std::vector<BroadcastMessage>> found = GetMessagesWithKey(channel, key);
    if (!found)
        return std::nullopt;
    return found->front();
}

std::string BroadcastMessenger::GetAllChannelsMessagesString() const {
    std::string text;
    for (Channel channel : allChannels)
        text += engine::EnumName(channel) + ":\n" + GetChannelMessagesString(channel);
    return text;
}

// Numbers the messages from 0 within each channel; the number is a position in the store and
// shifts when an earlier message is removed.
std::string BroadcastMessenger::GetChannelMessagesString(Channel channel) const {
    std::string text;
    int index = 0;
    for (const auto& [uid, stored] : StoreOf(channel))
        text += core::Format("Message{0}:", index++) + "\n" + uid + " " + stored.message.ToString() + "\n";
    return text;
}

}  // namespace HV::Broadcast
