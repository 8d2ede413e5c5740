#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gameserver {

// Replaces `file` whole with `text`: written to a fresh file beside it, flushed, renamed over it and the
// folder flushed, so a crash leaves the old file or the new one, never a mix.
bool ReplaceDurably(const std::filesystem::path& file, std::string_view text, std::string& error);

}  // namespace gameserver
