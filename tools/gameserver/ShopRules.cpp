/*
 * Reads ids, flags, levels, currencies and prices out of JSON of uncertain shape. Members are
 * looked up through At, which answers null instead of failing, so a missing or misshapen value
 * falls through to the default of the function that asked.
 */
#include "tools/gameserver/ShopRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "tools/gameserver/Numbers.h"

namespace gameserver::shop {

using Json = nlohmann::ordered_json;

namespace {
// The client's highest level.
constexpr std::int64_t maxLevel = 50;
}  // namespace

const Json& At(const Json& object, const char* name) {
    // Static, so that the reference returned for a missing member stays valid after the call.
    static const Json none;
    if (!object.is_object())
        return none;
    auto member = object.find(name);
    return member == object.end() ? none : *member;
}

std::optional<std::int64_t> Whole(const Json& value) {
    return WholeNumber(value);
}

std::optional<std::int64_t> Id(const std::string& text) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops at the first character it cannot use, so the end is compared too: "12a" is
    // refused. Ten characters are enough for the largest id, 2147483647.
    if (text.empty() || text.size() > 10 || error != std::errc() || end != text.data() + text.size() ||
        id <= 0 || id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return id;
}

bool Flag(const Json& record, const char* name, const char* otherName) {
    // The second name counts when the first is missing or null; a false under the first name
    // stands.
    const Json& value = At(record, name).is_null() ? At(record, otherName) : At(record, name);
    if (value.is_boolean())
        return value.get<bool>();
    return Whole(value).value_or(0) != 0;
}

std::int64_t Level(const Json& profile) {
    const double experience =
        static_cast<double>(std::max<std::int64_t>(Whole(At(profile, "Experience")).value_or(0), 0));
    // Experience 1500 gives log2(2) + 1 = 2, doubled to level 4. Experience 0 gives 0, which the
    // clamp lifts to 1.
    const auto level = static_cast<std::int64_t>(2 * (std::log2((experience + 500) / 1000) + 1));
    return std::clamp<std::int64_t>(level, 1, maxLevel);
}

bool IsVip(const Json& profile, std::int64_t clientNow) {
    return Whole(At(profile, "VipExpiration")).value_or(0) > clientNow + clientClockOffset;
}

ShopVerdict Refuse(int code, std::string reason) {
    return ShopVerdict{Json(), code, std::move(reason)};
}

const Json* FindById(const Json& list, std::int64_t id) {
    if (!list.is_array())
        return nullptr;
    // A record without a whole "id" yields an empty optional, which equals no id. The pointer
    // returned points into the list and lasts no longer than it.
    for (const Json& record : list)
        if (record.is_object() && Whole(At(record, "id")) == id)
            return &record;
    return nullptr;
}

std::string Currency(const Json& price) {
    const Json& value = At(price, "currency");
    if (value.is_number())
        return Whole(value) == 1 ? "Gold" : "Silver";
    std::string name = value.is_string() ? value.get<std::string>() : "Silver";
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "gold" ? "Gold" : "Silver";
}

std::int64_t OfferPrice(const Json& offers, std::int64_t id, std::int64_t cost, std::int64_t unixNow) {
    const Json* offer = FindById(offers, id);
    if (!offer)
        return cost;
    const std::int64_t discount = Whole(At(*offer, "discount")).value_or(-1);
    // An offer with less than a second left counts as over.
    if (discount <= 0 || FiniteNumber(At(*offer, "endTime"), -1) - static_cast<double>(unixNow) < 1)
        return cost;
    // The float steps are part of the result: in double, the truncated price could differ by a
    // unit. A cost of 1000 at 25 off becomes 750; a discount above 100 makes the factor negative,
    // and the price ends at 0.
    const float factor = 1.0F - static_cast<float>(discount) / 100.0F;
    const double discounted = static_cast<double>(static_cast<float>(cost) * factor);
    return std::max<std::int64_t>(Truncated(discounted).value_or(cost), 0);
}

}  // namespace gameserver::shop
