#include "engine/assets/Content.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    if (drive) return false;
    const std::filesystem::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

const std::string& Content::Root() { return RootValue(); }
void Content::SetRoot(std::string root) { RootValue() = std::move(root); }

bool Content::ReadFile(const std::string& relative, std::string& out) {
    if (!Safe(relative)) return false;
    std::ifstream in(std::filesystem::path(Root()) / relative, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool Content::Exists(const std::string& relative) {
    std::error_code ec;
    return Safe(relative) && std::filesystem::is_regular_file(std::filesystem::path(Root()) / relative, ec);
}

}  // namespace engine
