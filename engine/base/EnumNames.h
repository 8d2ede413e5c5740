#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// An enumeration gets names from a constexpr function beside it, found by argument-dependent lookup:
//     constexpr auto EnumNameTable(Weather) {
//         using enum Weather;
//         return std::to_array<engine::EnumEntry<Weather>>({{Sunny, "Sunny"}, {Rain, "Rain"}});
//     }
// Where two names share a value, the first one listed is the one printed.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    EnumNameTable(value);
};

template <NamedEnum E>
constexpr std::string_view FindEnumName(E value) {
    constexpr auto table = EnumNameTable(E{});
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry.name;
    }
    return {};
}

// The name of the value, or its number when the table has no name for it.
template <NamedEnum E>
std::string EnumName(E value) {
    std::string_view name = FindEnumName(value);
    if (!name.empty())
        return std::string(name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Exact, case-sensitive match of a name in the table.
template <NamedEnum E>
constexpr std::optional<E> EnumParse(std::string_view name) {
    constexpr auto table = EnumNameTable(E{});
    for (const auto& entry : table) {
        if (entry.name == name)
            return entry.value;
    }
    return std::nullopt;
}

}  // namespace engine
