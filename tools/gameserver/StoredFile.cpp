/*
 * Loads a stored file through checks in a fixed order: existence, size, content, bracket depth. An
 * oversized file is therefore rejected before memory is allocated for it. The result is reset
 * first and set last, so a failed read leaves it empty.
 */
#include "tools/gameserver/StoredFile.h"

#include <fstream>
#include <string>
#include <system_error>

namespace gameserver {

bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and brackets behind it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 2, "[[" passes and the third "[" fails at once.
            if (++depth > limit)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

bool ReadStoredFile(const std::filesystem::path& file, std::size_t maxBytes, int maxDepth,
                    std::optional<std::string>& stored, std::string& error) {
    stored.reset();
    std::error_code failure;
    // A failed existence check is not taken for a missing file; it goes on to the size check.
    if (!std::filesystem::exists(file, failure) && !failure)
        return true;
    const auto size = std::filesystem::file_size(file, failure);
    if (failure || size > maxBytes) {
        error = file.string() + " cannot be read or is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read " + file.string();
        return false;
    }
    if (!NestingWithin(text, maxDepth)) {
        error = file.string() + " is nested deeper than " + std::to_string(maxDepth);
        return false;
    }
    stored = std::move(text);
    return true;
}

}  // namespace gameserver
