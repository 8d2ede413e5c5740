#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/json/JsonFwd.h"

namespace core {

// Documents nested deeper are rejected: writing and copying a tree recurse once per level.
inline constexpr int MaxJsonDepth = 512;

// Parses one JSON document. A number written without a decimal point becomes a 64-bit integer when its
// value is whole and fits (so 1e3 is 1000); every other number is a 64-bit float.
bool ParseJson(std::string_view text, JsonNode& result, std::string& error);

// Compact JSON text, members in their order. A double is written as the shortest text that reads back as the
// same value (".0" added to a whole one); one that is not finite as null. Texts that are not valid UTF-8
// have the bad bytes replaced instead of failing.
std::string WriteJson(const JsonNode& node);

}  // namespace core
