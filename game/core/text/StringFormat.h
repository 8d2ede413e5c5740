#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/EnumNames.h"

namespace core {

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// One argument of Format, formatted as the system's runtime formats it in the invariant culture: numbers
// with standard formats (D, F, N, G, R, X with an optional precision) or custom patterns of 0, #, '.', ','
// and literals; bools as True and False; enumerations by name (D gives the number); texts as they are.
class FormatArg {
public:
    FormatArg(bool value) : kind_(Kind::Bool), unsigned_(value ? 1 : 0) {}
    FormatArg(char value) : kind_(Kind::Text), ownedText_(1, value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !CharacterType<T>) FormatArg(T value)
        : kind_(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned),
          signed_(static_cast<std::int64_t>(value)),
          unsigned_(static_cast<std::uint64_t>(value)),
          bits_(static_cast<int>(sizeof(T) * 8)) {}
    FormatArg(float value) : kind_(Kind::Single), double_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(std::string_view value) : kind_(Kind::TextView), text_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::TextView), text_(value) {}
    FormatArg(const char* value)
        : kind_(Kind::TextView), text_(value ? std::string_view(value) : std::string_view()) {}
    // A static member that stands for a client's field (engine::LiveField) formats as its value.
    template <class Field>
        requires requires(const Field& field) { field.live(); }
    FormatArg(const Field& field) : FormatArg(field.live()) {}
    template <engine::NamedEnum E>
    FormatArg(E value)
        : kind_(Kind::Enum),
          signed_(static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value))),
          ownedText_(engine::EnumName(value)) {}

    // The value formatted with a format string such as "F2" or "0.00"; none when it does not suit the
    // value (as D for a float does not).
    std::optional<std::string> ToString(std::string_view format) const;

private:
    enum class Kind { Bool, Signed, Unsigned, Single, Double, TextView, Text, Enum };

    std::optional<std::string> FormatInteger(std::string_view format) const;
    std::optional<std::string> FormatFloating(std::string_view format) const;

    Kind kind_;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double double_ = 0;
    int bits_ = 0;
    std::string_view text_;
    std::string ownedText_;
};

// The system's composite formatting: "{index[,alignment][:format]}" items, "{{" and "}}" for braces.
// A malformed format or an item without an argument logs an error and gives the format unchanged.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    std::initializer_list<FormatArg> list{FormatArg(args)...};
    return FormatArgs(format, std::span<const FormatArg>(list.begin(), list.size()));
}

}  // namespace core
