/*
 * Tests conversion between float and byte colors, then interpolation and the per-channel
 * operators. Color32 results are compared exactly, so a rounding error of one byte fails, while
 * Color results are compared within the tolerance of its operator.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ColorTest, Color32ToColorAndBackIsLossless) {
    // Goes through every byte value, rising in red and blue and falling in green, so each must
    // survive the division by 255 and the rounding back.
    for (int value = 0; value <= 255; ++value) {
        auto byte = static_cast<std::uint8_t>(value);
        Color32 original(byte, static_cast<std::uint8_t>(255 - value), byte, 255);
        EXPECT_EQ(Color32(Color(original)), original) << value;
    }
}

TEST(ColorTest, ColorToColor32RoundsHalvesToEvenAndClamps) {
    // 0.5 * 255 is 127.5, which goes to the even 128.
    EXPECT_EQ(Color32(Color(0.5F, 1.0F, 0.0F, 0.2F)), Color32(128, 255, 0, 51));
    // x * 255 lands exactly on 2.5 and 12.5: halves go to the even byte.
    EXPECT_EQ(Color32(Color(2.5F / 255.0F, 12.5F / 255.0F, 3.5F / 255.0F, 1.0F)), Color32(2, 12, 4, 255));
    // Covers below range, above range, rounding up from 254.745, and NaN, which becomes 0.
    EXPECT_EQ(Color32(Color(-0.5F, 1.7F, 0.999F, std::numeric_limits<float>::quiet_NaN())),
              Color32(0, 255, 255, 0));
    EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1.0F, 0.0F, 0.2F, 1.0F));
}

TEST(ColorTest, LerpClampsAndOperatorsWorkPerChannel) {
    Color a = Color::black();
    Color b = Color::white();
    EXPECT_EQ(Color::Lerp(a, b, 0.25F), Color(0.25F, 0.25F, 0.25F, 1.0F));
    EXPECT_EQ(Color::Lerp(a, b, 3.0F), b);
    // Nothing clamps here, so red and alpha both run past 1 to 2.
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color::red(), 2.0F), Color(2.0F, 0.0F, 0.0F, 2.0F));
    EXPECT_EQ(Color::red() * Color(0.5F, 1.0F, 1.0F, 0.5F), Color(0.5F, 0.0F, 0.0F, 0.5F));
    EXPECT_EQ(Color::gray() * 2.0F, Color(1.0F, 1.0F, 1.0F, 2.0F));
    EXPECT_EQ(Color::red() + Color::green(), Color(1.0F, 1.0F, 0.0F, 2.0F));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_NE(Color::yellow(), Color(1.0F, 1.0F, 0.0F, 1.0F));
    EXPECT_EQ(Color32(Color::yellow()), Color32(255, 235, 4, 255));
}

}  // namespace
}  // namespace engine
