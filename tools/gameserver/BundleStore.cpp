/*
 * Answers a relative path with an HTTP status and the bytes of a file below the store's folder, or
 * with a size list built on request. Paths go through Resolve before a file is opened, and `body`
 * is written only when the answer is 200.
 */
#include "tools/gameserver/BundleStore.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace gameserver {

bool BundleStore::Resolve(const std::string& relative, std::filesystem::path& file) const {
    // An empty folder means no store. Any ".." is refused, even inside a name such as "a..b".
    if (folder_.empty() || relative.empty() || relative.find("..") != std::string::npos ||
        relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos ||
        relative.front() == '/')
        return false;
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(folder_, ec);
    if (ec)
        return false;
    // Links are followed here, so one that leads outside gives a path the next check refuses.
    file = std::filesystem::weakly_canonical(root / relative, ec);
    if (ec)
        return false;
    // Compares whole path components, so "/store2" does not pass for "/store"; the second test
    // refuses the root itself.
    auto [end, at] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return end == root.end() && at != file.end();
}

int BundleStore::Sizes(const std::string& manifest, std::string& body) const {
    nlohmann::ordered_json sizes = nlohmann::ordered_json::object();
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(folder_, ec);
    std::size_t files = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        const std::string name = it->path().lexically_relative(root).generic_string();
        // The manifest asked for and any ".json" file are no bundles and get no size.
        if (name == manifest || name.ends_with(".json"))
            continue;
        if (++files > maxFiles)
            return 413;
        sizes[name] = {{"size", static_cast<std::int64_t>(it->file_size(ec))}};
    }
    body = sizes.dump();
    return 200;
}

int BundleStore::Answer(const std::string& relative, std::string& body) const {
    std::filesystem::path file;
    std::error_code ec;
    if (relative.ends_with(".json")) {
        const std::string manifest = relative.substr(0, relative.size() - 5);
        // Without a top-level file of that name, the request falls through and is tried as an
        // ordinary ".json" file.
        if (manifest.find('/') == std::string::npos && Resolve(manifest, file) &&
            std::filesystem::is_regular_file(file, ec))
            return Sizes(manifest, body);
    }
    if (!Resolve(relative, file) || !std::filesystem::is_regular_file(file, ec))
        return 404;
    const auto size = std::filesystem::file_size(file, ec);
    // Checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > maxFileBytes)
        return 413;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 404;
    std::ostringstream text;
    text << in.rdbuf();
    body = text.str();
    return 200;
}

}  // namespace gameserver
