#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace gameserver {

// Numbers read from a request or a stored document are checked into range here before any conversion: a
// float converted to an integer it does not fit is undefined behaviour.

// The whole part of a finite double that fits 64 bits; none otherwise.
std::optional<std::int64_t> Truncated(double value);
// A decimal integer text that fits 64 bits, with nothing around it.
std::optional<std::int64_t> ParseWhole(std::string_view text);
// An integer, a finite number (truncated) or a decimal text that fits 64 bits; none for anything else.
std::optional<std::int64_t> WholeNumber(const nlohmann::ordered_json& value);
// A finite number; `fallback` for anything else.
double FiniteNumber(const nlohmann::ordered_json& value, double fallback = 0.0);
// The most a balance may hold: the client keeps balances in 32 bits.
inline constexpr std::int64_t maxBalance = 2'147'483'647;
// A stored balance (a member of the profile, as "Gold"), read into 0 to `maxBalance`; 0 when it holds none.
std::int64_t Balance(const nlohmann::ordered_json& profile, std::string_view currency);

// The double as a float, within the float's range (the nearest bound beyond it); 0 for a value that is not
// finite.
float BoundedFloat(double value);

}  // namespace gameserver
