#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The start of `text` of at most `maxBytes`, cut before the start of the character the bound falls in, so
// that a cut text stays UTF-8; a run of stray continuation bytes is cut where the bound falls.
inline std::string CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return std::string(text);
    const auto continuation = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    std::size_t end = maxBytes;
    for (std::size_t back = 0; back < 3 && end > 0 && continuation(end); ++back)
        --end;
    if (continuation(end))
        end = maxBytes;
    return std::string(text.substr(0, end));
}

// The number of characters (code points) of a UTF-8 text.
inline std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The number of characters of a text that is whole UTF-8 with no control character, as a keyboard types it;
// none for anything else: a cut or stray byte, an overlong form, a surrogate, a point past U+10FFFF, or a
// C0 or C1 control or DEL, which pass for other text in what decodes them.
inline std::optional<std::size_t> PrintableCharacterCount(std::string_view text) {
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || at + length > text.size())
            return std::nullopt;
        char32_t point = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            point = point << 6U | (next & 0x3FU);
        }
        if (point < least[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF ||
            point < 0x20 || (point >= 0x7F && point <= 0x9F))
            return std::nullopt;
        at += length;
    }
    return characters;
}

}  // namespace engine
