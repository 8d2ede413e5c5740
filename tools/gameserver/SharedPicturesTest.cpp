/*
 * Checks which bytes count as a picture, what Keep stores or refuses, and which files go when the
 * folder is full. The tests that write use a temporary folder of their own and look at the disk
 * through Kept, so they compare the files themselves with what Keep answered.
 */
#include "tools/gameserver/SharedPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/TestPicture.h"

namespace gameserver {
namespace {

using testing_picture::Base64;
using testing_picture::jpeg;

// Lists whatever lies in the folder, .part files included, so a leftover would upset the counts.
// Keep makes the folder after it has accepted a picture; a missing one therefore means nothing was
// kept.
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
    // 0xFF 0xD9 is JPEG's end marker: put in the middle, it ends the data early while the length
    // stays the same.
    damaged[damaged.size() / 2] = '\xFF';
    damaged[damaged.size() / 2 + 1] = '\xD9';
    // The four-byte case has a start and an end marker and so passes IsJpeg's first check; the
    // decoder has to find that no picture lies between them.
    const std::vector<std::pair<std::string, bool>> cases{{jpeg, true},
                                                          {png, false},
                                                          {cut, false},
                                                          {damaged, false},
                                                          {std::string("\xFF\xD8\xFF\xD9", 4), false},
                                                          {std::string(), false}};
    for (const auto& [bytes, picture] : cases) {
        std::string reason;
        EXPECT_EQ(IsJpeg(bytes, 4096, reason), picture) << bytes.size() << " bytes: " << reason;
        // A reason must be given exactly when the bytes are refused.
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
    // The last text has (699050 + 2) * 4 characters, which stand for 2097156 bytes. That is past
    // the 2097152 allowed plus the slack of 2, so its length alone refuses it.
    for (const std::string& refused :
         {std::string("not base64!"), std::string("iVBORw0KGgo="), Base64(jpeg.substr(0, 100)), std::string(),
          std::string((SharedPictures::maxPictureBytes / 3 + 2) * 4, 'A')}) {
        // Keep leaves the refusal as it was unless it sets one, so an old text would hide a
        // missing one.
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
    // The same bytes sent twice must give two names and two files.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->starts_with("https://share.example/shared/")) << *first;
    const std::vector<std::filesystem::path> kept = Kept(pictures);
    ASSERT_EQ(kept.size(), 2u);
    for (const std::filesystem::path& file : kept) {
        EXPECT_EQ(file.extension(), ".jpg");
        EXPECT_EQ(std::filesystem::file_size(file), jpeg.size());
    }
}

// The folder holds its bound of pictures: each new one past it drops the oldest, never the one just kept.
TEST(SharedPicturesTest, TheOldestPicturesGoWhenTheFolderIsFull) {
    engine::testing::TempFolder folder{"shared-pictures-full"};
    const SharedPictures pictures(folder.path(), "share.example", 2);
    std::vector<std::string> names;
    std::string refusal;
    std::string error;
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::string> url = pictures.Keep(Base64(jpeg), refusal, error);
        ASSERT_TRUE(url) << refusal << error;
        // The part after the last slash is the file's name in the folder.
        names.push_back(url->substr(url->rfind('/') + 1));
    }
    std::vector<std::string> kept;
    for (const std::filesystem::path& file : Kept(pictures))
        kept.push_back(file.filename().string());
    // Directory order is unspecified. Sorted names follow the time they start with, so the third
    // and fourth pictures are expected in that order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{names[2], names[3]}));
}

}  // namespace
}  // namespace gameserver
