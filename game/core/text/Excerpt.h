#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The most bytes of a text from outside (a server's reply) that one log line quotes.
inline constexpr std::size_t maxQuotedBytes = 2048;

// The text as a log line quotes it: whole when it fits, else its first maxQuotedBytes bytes (never ending
// inside a UTF-8 sequence) and a note of how long it was.
std::string Excerpt(std::string_view text);

}  // namespace core
