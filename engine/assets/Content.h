#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The folder that holds the title's content (scenes, resources, texts). Set by the program;
// tests and tools take DEEPREIGN_CONTENT_DIR, else the source tree's content/.
class Content {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Reads content/<relative>; false when there is no such file.
    static bool ReadFile(const std::string& relative, std::string& out);
    // Reads the file at `path` whole, block by block into `out`, but no more than `maxBytes` and one byte
    // past them, so that a caller can tell a file that outgrew its bound; false when it cannot be opened.
    static bool ReadPath(const std::string& path, std::string& out,
                         std::size_t maxBytes = static_cast<std::size_t>(-1) - 1);
    static bool Exists(const std::string& relative);
    // The path of content/<relative> when the name is safe and a regular file lies there.
    static std::optional<std::filesystem::path> Locate(const std::string& relative);
    // Whether a name from a document or a server stays inside the folder it is read from.
    static bool Safe(const std::string& relative);
};

}  // namespace engine
