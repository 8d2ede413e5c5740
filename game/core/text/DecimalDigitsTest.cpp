#include "game/core/text/DecimalDigits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace core {
namespace {

// The first digits, rounded to fewer of them, must round as every digit does: values with runs of nines
// and of zeros after the places kept, exact short ones, the smallest and the largest, seeded values of the
// sizes shown and seeded bit patterns of every scale.
TEST(DecimalDigitsTest, TheFirstDigitsRoundAsEveryDigitDoes) {
    std::vector<double> values = {0.5,
                                  2.5,
                                  0.125,
                                  2.675,
                                  0.15,
                                  1 - std::ldexp(1.0, -53),
                                  0.5 - std::ldexp(1.0, -54),
                                  999999.5,
                                  1e20,
                                  std::ldexp(1.0, 70),
                                  123456789.123456789,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  static_cast<double>(1.0F / 3.0F),
                                  -0.04,
                                  -1234.567};
    std::mt19937_64 random(7);
    // Places, speeds and sums as they are shown, and fractions.
    for (int i = 0; i < 500; ++i) {
        values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(random));
        values.push_back(std::uniform_real_distribution<double>(0, 1)(random));
        values.push_back(static_cast<float>(std::uniform_real_distribution<double>(-5000, 5000)(random)));
    }
    while (values.size() < 3000) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
        values.push_back(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random()))));
        if (!std::isfinite(values.back()))
            values.pop_back();
    }
    for (const double value : values) {
        const DecimalDigits every = DecimalDigits::Exact(value);
        for (const int count : {1, 2, 3, 8, 16, 17, 24, 40}) {
            const DecimalDigits first = DecimalDigits::Exact(value, count);
            for (const int kept : {-1, 0, count / 2, count - 1}) {
                DecimalDigits expected = every;
                expected.RoundTo(kept);
                DecimalDigits actual = first;
                actual.RoundTo(kept);
                ASSERT_EQ(actual.Digits, expected.Digits) << value << " " << count << " " << kept;
                ASSERT_EQ(actual.Scale, expected.Scale) << value << " " << count << " " << kept;
                ASSERT_EQ(actual.Negative, expected.Negative) << value << " " << count << " " << kept;
            }
        }
    }
}

}  // namespace
}  // namespace core
