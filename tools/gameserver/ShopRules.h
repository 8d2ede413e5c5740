#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gameserver {

// What a purchase or installation does to a profile: the changes to store and answer, or the code to refuse
// it with and why.
struct ShopVerdict {
    nlohmann::ordered_json changes;
    int refusal = 0;
    std::string reason;
};

// What the server's shops read alike from the options and stored profiles, neither of whose shape is trusted.
namespace shop {

// The refusal code of a request whose fields or the player's state do not allow it.
inline constexpr int invalidParameters = 1000;
inline constexpr std::int64_t secondsADay = 24 * 60 * 60;

// The profile's clock runs a year behind Unix time: its times are seconds since 1971.
inline constexpr std::int64_t clientClockOffset = 31'536'000;
constexpr std::int64_t ClientNow(std::int64_t unixNow) {
    return unixNow - clientClockOffset;
}

// The member, or null when there is none or `object` is not an object.
const nlohmann::ordered_json& At(const nlohmann::ordered_json& object, const char* name);
std::optional<std::int64_t> Whole(const nlohmann::ordered_json& value);
// A decimal id as the client sends it, positive and within 32 bits; none for anything else.
std::optional<std::int64_t> Id(const std::string& text);
// A flag stored as a boolean or a number, under either of its two names.
bool Flag(const nlohmann::ordered_json& record, const char* name, const char* otherName);
// The client's level of the profile's experience.
std::int64_t Level(const nlohmann::ordered_json& profile);
// VIP while the stored expiry, in Unix seconds, lies ahead of `clientNow` (the profile's clock, Unix seconds
// less a year) on the server's clock; no flag the profile holds makes a player VIP.
bool IsVip(const nlohmann::ordered_json& profile, std::int64_t clientNow);
ShopVerdict Refuse(int code, std::string reason);
// The first record of `list` whose "id" is `id`.
const nlohmann::ordered_json* FindById(const nlohmann::ordered_json& list, std::int64_t id);
// A price's currency by name in any case or by number (1 is gold); silver for anything else.
std::string Currency(const nlohmann::ordered_json& price);
// `cost` lowered by the offer of `offers` for `id` while it runs, by the client's arithmetic, so both sides
// agree on the amount to the unit.
std::int64_t OfferPrice(const nlohmann::ordered_json& offers, std::int64_t id, std::int64_t cost,
                        std::int64_t unixNow);

}  // namespace shop
}  // namespace gameserver
