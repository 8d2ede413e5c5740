/*
 * Turns doubles, texts and JSON values into integers and floats, checking the range before each
 * conversion. WholeNumber picks the check by the JSON type, through Truncated for floats and
 * ParseWhole for texts, and Balance builds on it to read a currency.
 */
#include "tools/gameserver/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace gameserver {

std::optional<std::int64_t> Truncated(double value) {
    // 2^63 is exact as a double; every double below it and above -2^63 truncates into range.
    constexpr double limit = 9223372036854775808.0;
    // -2^63 itself would fit but is refused along with everything below it.
    if (!std::isfinite(value) || value >= limit || value <= -limit)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> ParseWhole(std::string_view text) {
    std::int64_t value = 0;
    // std::from_chars takes a minus but no plus or leading blanks, and stops at the first odd
    // character; the check of `end` is what refuses "12x".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> WholeNumber(const nlohmann::ordered_json& value) {
    // Has to come before the signed case, since is_number_integer holds for unsigned values too
    // and the range check would be skipped.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return Truncated(value.get<double>());
    if (value.is_string())
        return ParseWhole(value.get_ref<const std::string&>());
    return std::nullopt;
}

double FiniteNumber(const nlohmann::ordered_json& value, double fallback) {
    if (!value.is_number())
        return fallback;
    const double number = value.get<double>();
    return std::isfinite(number) ? number : fallback;
}

std::int64_t Balance(const nlohmann::ordered_json& profile, std::string_view currency) {
    if (!profile.is_object())
        return 0;
    const auto member = profile.find(currency);
    if (member == profile.end())
        return 0;
    // -5 becomes 0 and 3000000000 becomes `maxBalance`, but a value too large for 64 bits is
    // unreadable and gives 0.
    return std::clamp<std::int64_t>(WholeNumber(*member).value_or(0), 0, maxBalance);
}

float BoundedFloat(double value) {
    if (!std::isfinite(value))
        return 0.0F;
    constexpr double most = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -most, most));
}

}  // namespace gameserver
