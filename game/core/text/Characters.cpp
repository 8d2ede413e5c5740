/*
 * Cuts UTF-8 text by counting the bytes that start a character rather than all bytes.
 */
#include "game/core/text/Characters.h"

namespace core {

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Continuation bytes have the form 10xxxxxx.
        if ((byte & 0xC0) == 0x80)
            continue;
        if (seen == count)
            return std::string(text.substr(0, at));
        ++seen;
    }
    return std::string(text);
}

}  // namespace core
