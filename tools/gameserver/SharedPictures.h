#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

// Whether `bytes` decode whole as a JPEG picture of at most `maxSide` pixels a side; else why not.
bool IsJpeg(std::string_view bytes, int maxSide, std::string& reason);

// The JPEG bytes a player sends as "image" (standard base64) when they are a whole picture within the
// bounds of SharedPictures; else none, with why not.
std::optional<std::string> SentPicture(std::string_view base64, std::string& refusal);

// The pictures players send for the networks to share ("image": the JPEG bytes in standard base64), kept
// in a folder of the server's data folder under names the server makes, and the page address of each.
class SharedPictures {
public:
    static constexpr std::size_t maxPictureBytes = 2 * 1024 * 1024;
    // Pictures kept at once; the oldest go as new ones come, so no sender fills the disk.
    static constexpr std::size_t maxKeptPictures = 500;
    static constexpr int maxSide = 4096;
    static constexpr const char* folderName = "shared";
    // Where a kept picture's page is: https://HOST/shared/NAME.jpg.
    static constexpr const char* pagePath = "/shared/";

    SharedPictures(std::filesystem::path dataDir, std::string host,
                   std::size_t keptPictures = maxKeptPictures);

    // Keeps the picture and gives its page address; none, with `refusal` (the sender's fault) or `error`
    // (the server's), when it is no picture of the bounds or cannot be kept. A refusal keeps nothing. The
    // oldest pictures past the folder's bound are dropped.
    std::optional<std::string> Keep(std::string_view base64, std::string& refusal, std::string& error) const;

    std::filesystem::path Folder() const { return dataDir_ / folderName; }

private:
    void DropOldest() const;

    std::filesystem::path dataDir_;
    std::string host_;
    std::size_t keptPictures_;
};

}  // namespace gameserver
