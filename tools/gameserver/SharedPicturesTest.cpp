#include "tools/gameserver/SharedPictures.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/TempFolder.h"

namespace gameserver {
namespace {

// An 8 x 8 grey picture as a JPEG encoder wrote it.
const std::string jpeg(
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43"
    "\x00\x10\x0b\x0c\x0e\x0c\x0a\x10\x0e\x0d\x0e\x12\x11\x10\x13\x18\x28\x1a\x18\x16\x16\x18\x31\x23"
    "\x25\x1d\x28\x3a\x33\x3d\x3c\x39\x33\x38\x37\x40\x48\x5c\x4e\x40\x44\x57\x45\x37\x38\x50\x6d\x51"
    "\x57\x5f\x62\x67\x68\x67\x3e\x4d\x71\x79\x70\x64\x78\x5c\x65\x67\x63\xff\xc0\x00\x0b\x08\x00\x08"
    "\x00\x08\x01\x01\x11\x00\xff\xc4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x02\xff\xc4\x00\x20\x10\x00\x00\x05\x03\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x01\x02\x03\x11\x12\x00\x04\x13\x05\x06\x14\x31\x41\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00"
    "\x3b\x68\xbc\x2d\x39\x6b\xbc\x73\xc0\x91\x94\x8b\xb4\xa2\x02\x2c\xfe\x75\x5f\xff\xd9",
    189);

std::string Base64(const std::string& bytes) {
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::filesystem::path> Kept(const SharedPictures& pictures) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(pictures.Folder()))
        for (const auto& entry : std::filesystem::directory_iterator(pictures.Folder()))
            files.push_back(entry.path());
    return files;
}

TEST(SharedPicturesTest, OnlyAWholeJpegWithinTheBoundsIsAPicture) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string(64, 'x');
    std::string cut = jpeg.substr(0, jpeg.size() / 2);
    std::string damaged = jpeg;
    damaged[damaged.size() / 2] = '\xFF';
    damaged[damaged.size() / 2 + 1] = '\xD9';
    const std::vector<std::pair<std::string, bool>> cases{
        {jpeg, true}, {png, false}, {cut, false}, {damaged, false}, {std::string("\xFF\xD8\xFF\xD9", 4), false},
        {std::string(), false}};
    for (const auto& [bytes, picture] : cases) {
        std::string reason;
        EXPECT_EQ(IsJpeg(bytes, 4096, reason), picture) << bytes.size() << " bytes: " << reason;
        EXPECT_EQ(reason.empty(), picture);
    }
    std::string reason;
    EXPECT_FALSE(IsJpeg(jpeg, 4, reason)) << "8 pixels a side are more than 4";
}

TEST(SharedPicturesTest, APictureIsKeptUnderTheServersOwnNameAndARefusalKeepsNothing) {
    engine::testing::TempFolder folder{"shared-pictures"};
    const SharedPictures pictures(folder.path(), "share.example");
    std::string refusal;
    std::string error;
    for (const std::string& refused :
         {std::string("not base64!"), std::string("iVBORw0KGgo="), Base64(jpeg.substr(0, 100)),
          std::string(), std::string((SharedPictures::maxPictureBytes / 3 + 2) * 4, 'A')}) {
        refusal.clear();
        EXPECT_FALSE(pictures.Keep(refused, refusal, error)) << refused.substr(0, 20);
        EXPECT_FALSE(refusal.empty());
        EXPECT_TRUE(error.empty()) << error;
    }
    EXPECT_TRUE(Kept(pictures).empty());

    refusal.clear();
    const std::optional<std::string> first = pictures.Keep(Base64(jpeg), refusal, error);
    const std::optional<std::string> second = pictures.Keep(Base64(jpeg), refusal, error);
    ASSERT_TRUE(first && second) << refusal << error;
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->starts_with("https://share.example/shared/")) << *first;
    const std::vector<std::filesystem::path> kept = Kept(pictures);
    ASSERT_EQ(kept.size(), 2u);
    for (const std::filesystem::path& file : kept) {
        EXPECT_EQ(file.extension(), ".jpg");
        EXPECT_EQ(std::filesystem::file_size(file), jpeg.size());
    }
}

}  // namespace
}  // namespace gameserver
