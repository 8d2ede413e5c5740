#include "game/core/text/Excerpt.h"

namespace core {

std::string Excerpt(std::string_view text) {
    if (text.size() <= maxQuotedBytes)
        return std::string(text);
    std::size_t end = maxQuotedBytes;
    // Back to the start of the sequence the cut falls in; a run of stray continuation bytes is cut as it is.
    for (std::size_t back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
         ++back)
        --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end = maxQuotedBytes;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

}  // namespace core
