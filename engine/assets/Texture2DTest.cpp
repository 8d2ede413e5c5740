/*
 * Exercises textures from creation to decoding: size limits, default sampling, pixel layout, JSON
 * documents and the reuse of decoded pictures, with a JPEG header check at the end. Where a
 * refusal should be logged, a fresh LogCapture per case counts exactly one error, which also
 * catches a fault reported twice. The picture test takes real PNG files from the content and
 * serves them again from temporary content, where it can change them.
 */
#include "engine/assets/Texture2D.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "engine/assets/Content.h"
#include "engine/assets/JpegWriter.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"

namespace engine {
namespace {

TEST(Texture2DTest, SidesOutsideOneToTheLimitAreRefused) {
    for (auto [width, height] :
         {std::pair{0, 8}, {8, 0}, {-8, 8}, {Texture2D::kMaxSide + 1, 8}, {8, 20000}}) {
        testing::LogCapture log;
        EXPECT_EQ(Texture2D::Create(width, height), nullptr) << width << "x" << height;
        EXPECT_EQ(log.Count(LogType::Error), 1) << width << "x" << height;
    }
    // The limit itself is still allowed; the loop above tried one more than it.
    EXPECT_NE(Texture2D::Create(Texture2D::kMaxSide, 1), nullptr);
}

TEST(Texture2DTest, ANewTextureHasTheDefaultSamplingAndItsMipmapChain) {
    const auto texture = Texture2D::Create(300, 20);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->name().empty());
    EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
    EXPECT_EQ(texture->mipmapCount(), 9) << "300, 150, 75, 37, 18, 9, 4, 2, 1";
    EXPECT_EQ(texture->filterMode(), FilterMode::Bilinear);
    EXPECT_EQ(texture->anisoLevel(), 1);
    EXPECT_EQ(texture->wrapMode(), TextureWrapMode::Repeat);
    EXPECT_EQ(texture->mipMapBias(), 0.0F);
    // Room for the full-size picture only, although the texture reports nine mipmap levels.
    EXPECT_EQ(texture->rawTextureData().size(), 300U * 20U * 4U);
    EXPECT_EQ(Texture2D::Create(300, 20, TextureFormat::RGB24, false)->mipmapCount(), 1);
}

TEST(Texture2DTest, PixelsKeepTheirPlaceAndTheFormatsChannels) {
    const auto rgb = Texture2D::Create(4, 3, TextureFormat::RGB24, false);
    const auto rgba = Texture2D::Create(4, 3, TextureFormat::RGBA32, false);
    ASSERT_EQ(rgb->rawTextureData().size(), 36U);
    for (Texture2D* texture : {rgb.get(), rgba.get()}) {
        // The top right corner, which is the last pixel in memory.
        texture->SetPixel(3, 2, Color(1, 0.5F, 0, 0.25F));
        // Both writes lie just outside. Without the bounds check, (4, 0) would land on (0, 1), the
        // start of the next row.
        texture->SetPixel(4, 0, Color::white());
        texture->SetPixel(0, -1, Color::white());
        // An untouched RGB24 pixel is opaque black, while outside the texture even RGB24 reads
        // alpha 0.
        EXPECT_EQ(texture->GetPixel(0, 0), Color(0, 0, 0, texture == rgb.get() ? 1 : 0));
        EXPECT_EQ(texture->GetPixel(4, 0), Color(0, 0, 0, 0)) << "outside reads clear";
        const Color corner = texture->GetPixel(3, 2);
        EXPECT_FLOAT_EQ(corner.r, 1);
        // 0.5 is stored as 128 and reads back as 128/255, hence a tolerance of one byte step.
        EXPECT_NEAR(corner.g, 0.5F, 1.0F / 255);
        EXPECT_FLOAT_EQ(corner.b, 0);
        EXPECT_NEAR(corner.a, texture == rgb.get() ? 1.0F : 0.25F, 1.0F / 255);
        // Rows run from the bottom: (3, 2) is the last pixel, and nothing else was written.
        const auto& bytes = texture->rawTextureData();
        EXPECT_EQ(bytes[bytes.size() - static_cast<size_t>(texture->bytesPerPixel())], 255);
        int written = 0;
        for (uint8_t byte : bytes)
            written += byte != 0 ? 1 : 0;
        // Red 255 and green 128 are not zero and blue is; RGBA32 adds alpha 64, from 0.25.
        EXPECT_EQ(written, texture == rgb.get() ? 2 : 3);
    }
}

TEST(Texture2DTest, TextureDocumentsFillTheirPictureAndMalformedOnesAreRefused) {
    const auto white =
        Texture2D::Parse("white", R"({"texture": {"width": 2, "height": 3, "fill": [1, 1, 1, 1]}})");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->name(), "white");
    EXPECT_EQ(white->width(), 2);
    EXPECT_EQ(white->height(), 3);
    EXPECT_EQ(white->GetPixel(1, 2).a, 1.0F);
    EXPECT_EQ(white->GetPixel(1, 2).g, 1.0F);

    testing::LogCapture quiet;
    for (const char* other : {"not json", "[1]", R"({"name": "Root"})"})
        EXPECT_EQ(Texture2D::Parse("x", other), nullptr) << other;
    EXPECT_EQ(quiet.Count(LogType::Error), 0) << "texts that are no texture document are simply not textures";

    // In order: no object, no height, a fractional side, a side beyond kMaxSide, too many pixels
    // though both sides are allowed, a fill of two numbers, and a fill holding a string.
    for (const char* malformed :
         {R"({"texture": 1})", R"({"texture": {"width": 2}})", R"({"texture": {"width": 2.5, "height": 2}})",
          R"({"texture": {"width": 20000, "height": 1}})", R"({"texture": {"width": 8192, "height": 8192}})",
          R"({"texture": {"width": 2, "height": 2, "fill": [1, 1]}})",
          R"({"texture": {"width": 2, "height": 2, "fill": [1, "a", 1, 1]}})"}) {
        testing::LogCapture log;
        EXPECT_EQ(Texture2D::Parse("bad", malformed), nullptr) << malformed;
        EXPECT_EQ(log.Count(LogType::Error), 1) << malformed;
    }
}

TEST(Texture2DTest, DrawnRowsPaintFromTheTopDownOverTheFillAndBadRowsAreRefused) {
    // The first row is one character short of the width, so its last pixel shows the fill.
    const auto mask = Texture2D::Parse("mask", R"({"texture": {"width": 3, "height": 2, "fill": [0, 0, 0, 1],
        "palette": {"r": [1, 0, 0, 1], "b": [0, 0, 1, 1]}, "rows": ["rb", "bbr"]}})");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetPixel(0, 1), Color(1, 0, 0, 1)) << "the first row is the top";
    EXPECT_EQ(mask->GetPixel(1, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(mask->GetPixel(2, 1), Color(0, 0, 0, 1)) << "a short row keeps the fill";
    EXPECT_EQ(mask->GetPixel(2, 0), Color(1, 0, 0, 1));
    // In order: a row longer than the width, more rows than the height, a character missing from
    // the palette, a palette key of two characters, and no palette at all.
    for (const char* malformed :
         {R"({"texture": {"width": 2, "height": 1, "palette": {"r": [1, 0, 0, 1]}, "rows": ["rrr"]}})",
          R"({"texture": {"width": 2, "height": 1, "palette": {"r": [1, 0, 0, 1]}, "rows": ["r", "r"]}})",
          R"({"texture": {"width": 2, "height": 1, "palette": {"r": [1, 0, 0, 1]}, "rows": ["rx"]}})",
          R"({"texture": {"width": 2, "height": 1, "palette": {"rg": [1, 0, 0, 1]}, "rows": ["r"]}})",
          R"({"texture": {"width": 2, "height": 1, "rows": ["r"]}})"}) {
        testing::LogCapture log;
        EXPECT_EQ(Texture2D::Parse("bad", malformed), nullptr) << malformed;
        EXPECT_EQ(log.Count(LogType::Error), 1) << malformed;
    }
}

// Returns an empty string when the file cannot be opened, which the caller has to check.
std::string ContentFile(const std::string& relative) {
    std::ifstream in(Content::Root() + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Texture2DTest, APictureDecodedOnceIsCopiedAndAChangedFileIsDecodedAnew) {
    // Both pictures are read through Content::Root() before the temporary content is set up, then
    // written into it under new names.
    const std::string first = ContentFile("resources/DeepReign/Textures/Images/Maps/minimap_scnb_dr_map_01.png");
    const std::string second = ContentFile("resources/DeepReign/Textures/Images/Maps/minimap_scnb_dr_map_02.png");
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    testing::TempContent content;
    content.Write("resources/pictures/map.png", first);
    content.Write("resources/pictures/other.png", second);

    const auto decoded = Texture2D::FromImage("map", "pictures/map");
    ASSERT_NE(decoded, nullptr);
    // Same path and same bytes, so this call can be answered from the kept picture; the name must
    // still be the one asked for.
    auto copy = Texture2D::FromImage("copy", "pictures/map");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "copy");
    EXPECT_EQ(copy->width(), decoded->width());
    EXPECT_EQ(copy->mipmapCount(), 1);
    EXPECT_EQ(copy->rawTextureData(), decoded->rawTextureData());
    // Paints on the copy before loading once more: if the copy shared its pixels with the kept
    // picture, the next load would show the change.
    copy->SetPixel(0, 0, {0.25F, 0.5F, 0.75F, 1.0F});
    EXPECT_EQ(Texture2D::FromImage("again", "pictures/map")->rawTextureData(), decoded->rawTextureData())
        << "a copy painted over leaves the picture as decoded";

    const auto other = Texture2D::FromImage("other", "pictures/other");
    ASSERT_NE(other, nullptr);
    // The two pictures must differ once decoded, or the last check would also pass with a stale
    // picture.
    ASSERT_NE(other->rawTextureData(), decoded->rawTextureData());
    // The path stays and the bytes change, so the entry kept for "pictures/map" no longer matches
    // and must be replaced.
    content.Write("resources/pictures/map.png", second);
    EXPECT_EQ(Texture2D::FromImage("changed", "pictures/map")->rawTextureData(), other->rawTextureData())
        << "the same path with other bytes is another picture";
}

}  // namespace
}  // namespace engine

namespace {

TEST(JpegWriterTest, EncodeToJPGWritesABaselineJpegOfThePicturesSize) {
    std::unique_ptr<engine::Texture2D> texture = engine::Texture2D::Create(5, 3, engine::TextureFormat::RGB24, false);
    ASSERT_TRUE(texture);
    texture->SetPixel(0, 0, engine::Color(1, 0, 0, 1));
    std::string error;
    // A failed encoding becomes an empty string, so the size check below fails and prints `error`.
    const std::string jpeg = engine::EncodeToJPG(*texture, 75, error).value_or("");
    ASSERT_GT(jpeg.size(), 4U) << error;
    // A JPEG starts with the marker FF D8 and ends with FF D9.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
    // FF C0 opens the frame header of a baseline JPEG.
    const std::size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Precision, then height and width, big-endian.
    EXPECT_EQ(jpeg.substr(frame + 5, 4), std::string("\x00\x03\x00\x05", 4));
}

}  // namespace
