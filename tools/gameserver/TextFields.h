#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Utf8.h"

namespace gameserver {

// Why a text a player typed cannot be kept as `what` ("the message"): not one line of UTF-8 text without
// control characters, empty, or longer than `maxCharacters`; empty when it can.
inline std::string TypedTextRefusal(std::string_view text, std::size_t maxCharacters, std::string_view what) {
    const std::optional<std::size_t> characters = engine::PrintableCharacterCount(text);
    if (!characters)
        return std::string(what) + " is not UTF-8 text without control characters";
    if (*characters == 0)
        return std::string(what) + " is empty";
    if (*characters > maxCharacters)
        return std::string(what) + " is longer than " + std::to_string(maxCharacters) + " characters";
    return {};
}

}  // namespace gameserver
