#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The first `count` characters (code points) of a UTF-8 text, so a cut never splits a sequence; the whole
// text when it has no more.
std::string FirstCharacters(std::string_view text, std::size_t count);

}  // namespace core
