#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/EnumNames.h"
#include "game/core/text/EnumText.h"
#include "game/core/text/StringFormat.h"

class EnumExtensions {
public:
    // The name with spaces between its words: TutorialStep gives "Tutorial Step", VIPStatus "VIP Status",
    // Step2Done "Step 2 Done".
    template <engine::NamedEnum E>
    static std::string ToFriendlyString(E value) {
        return FriendlyText(engine::EnumName(value));
    }
    // The first character of the name when it is a word character, then every capital: VIPStatus gives
    // "VIPS".
    template <engine::NamedEnum E>
    static std::string ToAbbreviationString(E value) {
        return AbbreviationText(engine::EnumName(value));
    }
    // True when the flags share a bit.
    template <class E>
    requires std::is_enum_v<E>
    static bool IsGame(E game, E required) {
        using Underlying = std::underlying_type_t<E>;
        return (static_cast<Underlying>(game) & static_cast<Underlying>(required)) != 0;
    }
    // The value's text parsed as E ignoring letter case; throws std::invalid_argument when it does not parse.
    template <engine::NamedEnum E, class Value>
    static E ToEnum(const Value& value) {
        std::string text = core::Format("{0}", value);
        if (auto parsed = core::ParseEnumText<E>(text, true))
            return *parsed;
        throw std::invalid_argument("Requested value '" + text + "' was not found.");
    }

private:
    static std::string FriendlyText(std::string_view name);
    static std::string AbbreviationText(std::string_view name);
};
