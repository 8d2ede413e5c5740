#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

// True when the JSON brackets in `text` nest at most `limit` deep: the parser recurses once per level, so
// outside input is checked before it is parsed.
bool NestingWithin(std::string_view text, int limit);

// Reads a stored file back as outside input: at most `maxBytes`, and its JSON nested at most `maxDepth`
// deep (a deeper document would exhaust the parser's stack). A missing file leaves `text` empty (none).
bool ReadStoredFile(const std::filesystem::path& file, std::size_t maxBytes, int maxDepth,
                    std::optional<std::string>& text, std::string& error);

}  // namespace gameserver
