#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/base/EnumNames.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/OrdinalIgnoreCase.h"

namespace core {

// The system's parse of an enumeration text: trimmed, it is a decimal number (any value of the underlying
// type, named or not), a member name, or member names separated by commas, combined by bitwise OR.
template <engine::NamedEnum E>
std::optional<E> ParseEnumText(std::string_view text, bool ignoreCase) {
    using Underlying = std::underlying_type_t<E>;
    text = TrimBlanks(text);
    if (text.empty())
        return std::nullopt;
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+') {
        if constexpr (std::is_signed_v<Underlying>) {
            auto number = ParseInt64(text);
            if (!number || *number < std::numeric_limits<Underlying>::min() ||
                *number > std::numeric_limits<Underlying>::max()) {
                return std::nullopt;
            }
            return static_cast<E>(static_cast<Underlying>(*number));
        } else {
            auto number = ParseUInt64(text);
            if (!number || *number > std::numeric_limits<Underlying>::max())
                return std::nullopt;
            return static_cast<E>(static_cast<Underlying>(*number));
        }
    }
    constexpr auto table = EnumNameTable(E{});
    std::make_unsigned_t<Underlying> bits = 0;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view name = TrimBlanks(text.substr(0, comma));
        const engine::EnumEntry<E>* found = nullptr;
        for (const auto& entry : table) {
            if (ignoreCase ? EqualsOrdinalIgnoreCase(entry.name, name) : entry.name == name) {
                found = &entry;
                break;
            }
        }
        if (found == nullptr)
            return std::nullopt;
        bits |= static_cast<std::make_unsigned_t<Underlying>>(found->value);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return static_cast<E>(static_cast<Underlying>(bits));
}

}  // namespace core
