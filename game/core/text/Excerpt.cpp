#include "game/core/text/Excerpt.h"

#include "engine/base/Utf8.h"

namespace core {

std::string Excerpt(std::string_view text) {
    if (text.size() <= maxQuotedBytes)
        return std::string(text);
    return engine::CutAtCharacter(text, maxQuotedBytes) + "... (" + std::to_string(text.size()) +
           " bytes in all)";
}

}  // namespace core
