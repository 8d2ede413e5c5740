#include "engine/testing/TempContent.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/Content.h"

namespace engine::testing {

TempContent::TempContent() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("deepreign-content-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    root_ = dir.string();
    previousRoot_ = Content::Root();
    Content::SetRoot(root_);
}

TempContent::~TempContent() {
    Content::SetRoot(previousRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    auto path = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace engine::testing
