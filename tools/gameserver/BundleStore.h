#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace gameserver {

// The remote bundle store of the bundle downloader: the files below a folder, by their relative path (the
// platform manifest bundle named as its platform, one file per bundle named as the bundle), and the size
// file "<platform>.json", made from the store's files: {"<bundle>": {"size": <bytes>}, ...}.
class BundleStore {
public:
    static constexpr std::size_t maxFileBytes = std::size_t{64} << 20;
    static constexpr std::size_t maxFiles = 10'000;

    explicit BundleStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The HTTP status and body for a path below the store; 404 for anything that is not a file of the store
    // (a path that would leave it among them), 413 for a file above the limit.
    int Answer(const std::string& relative, std::string& body) const;

private:
    bool Resolve(const std::string& relative, std::filesystem::path& file) const;
    int Sizes(const std::string& manifest, std::string& body) const;

    std::filesystem::path folder_;
};

}  // namespace gameserver
