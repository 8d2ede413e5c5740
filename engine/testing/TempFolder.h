#pragma once

#include <filesystem>
#include <string>

namespace engine::testing {

// A folder of its own for a test (made with a unique name under the system's temporary folder), removed
// with everything in it when the helper ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "deepreign-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder, making the folders on its way.
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace engine::testing
