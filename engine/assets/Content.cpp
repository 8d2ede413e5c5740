#include "engine/assets/Content.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#ifndef DEEPREIGN_CONTENT_DIR
#define DEEPREIGN_CONTENT_DIR "content"
#endif

namespace engine {
namespace {
std::string& RootValue() {
    static std::string root = [] {
        const char* env = std::getenv("DEEPREIGN_CONTENT_DIR");
        return std::string(env && *env ? env : DEEPREIGN_CONTENT_DIR);
    }();
    return root;
}

}  // namespace

bool Content::Safe(const std::string& relative) {
    // Content names come from documents and servers; they stay inside the content folder.
    // A backslash or a drive name would leave it on systems that read them as separators or roots.
    if (relative.empty() || relative.find('\\') != std::string::npos) return false;
    const bool drive = relative.size() >= 2 && std::isalpha(static_cast<unsigned char>(relative[0])) &&
                       relative[1] == ':';
    if (drive || relative.front() == '/') return false;
    // Read at every load: the parts between slashes are looked at in place.
    const std::string_view all(relative);
    for (size_t from = 0; from <= all.size();) {
        const size_t slash = std::min(all.find('/', from), all.size());
        if (all.substr(from, slash - from) == "..") return false;
        from = slash + 1;
    }
    return true;
}

const std::string& Content::Root() { return RootValue(); }
void Content::SetRoot(std::string root) { RootValue() = std::move(root); }

bool Content::ReadFile(const std::string& relative, std::string& out) {
    if (!Safe(relative)) return false;
    return ReadPath(Root().empty() ? relative : Root() + "/" + relative, out);
}

bool Content::ReadPath(const std::string& path, std::string& out, std::size_t maxBytes) {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) return false;
    // Read straight into the text, a block at a time: most files are read whole at every load.
    out.clear();
    char block[65536];
    for (size_t got; out.size() <= maxBytes &&
                     (got = std::fread(block, 1, std::min(sizeof block, maxBytes + 1 - out.size()), in.get())) > 0;)
        out.append(block, got);
    // A read that failed part-way leaves a cut text, which is no file's content.
    return !std::ferror(in.get());
}

bool Content::Exists(const std::string& relative) { return Locate(relative).has_value(); }

std::optional<std::filesystem::path> Content::Locate(const std::string& relative) {
    if (!Safe(relative))
        return std::nullopt;
    std::error_code ec;
    std::filesystem::path path = std::filesystem::path(Root()) / relative;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    return path;
}

}  // namespace engine
