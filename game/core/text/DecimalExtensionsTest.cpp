/*
 * Covers the choice between a currency's own culture and the fallback text, and the digits that
 * core::Decimal keeps from each source type. The fallback reads the shared current culture, so the
 * fixture puts the invariant one back after each test.
 */
#include "game/core/text/DecimalExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/core/text/Culture.h"
#include "game/core/text/Decimal.h"

namespace {

using core::Decimal;

class DecimalExtensionsTest : public ::testing::Test {
protected:
    void TearDown() override { core::Culture::SetCurrent(core::Culture::Invariant()); }
};

TEST_F(DecimalExtensionsTest, KnownCurrenciesUseTheirCultureWhateverTheCase) {
    struct Case {
        double amount;
        const char* code;
        const char* expected;
    };
    for (Case c :
         {Case{4.99, "USD", "$4.99"}, Case{4.99, "usd", "$4.99"}, Case{1234.5, "eur", "1.234,50 \u20AC"},
          Case{149, "RUB", "149,00 \u20BD"}, Case{0.99, "GBP", "\u00A30.99"}, Case{120, "jpy", "\u00A5120"},
          Case{-4.99, "USD", "($4.99)"}}) {
        EXPECT_EQ(DecimalExtensions::FormatCurrency(Decimal(c.amount), c.code), c.expected) << c.code;
    }
}

TEST_F(DecimalExtensionsTest, SharedCurrencyMapsToTheFirstCultureInOrder) {
    const auto& map = DecimalExtensions::ISOCurrenciesToACultureMap();
    ASSERT_TRUE(map.contains("Eur"));
    // fr-FR and other cultures also use the euro; the earliest in span order keeps the key.
    EXPECT_EQ(map.find("EUR")->second->Name, "de-DE");
    EXPECT_FALSE(map.contains("XDR"));
}

TEST_F(DecimalExtensionsTest, UnknownCurrencyGetsTwoDecimalsInTheCurrentCultureAndTheCode) {
    EXPECT_EQ(DecimalExtensions::FormatCurrency(Decimal(5), "xyz"), "5.00 XYZ");
    // Cut to 15 significant digits the amount is exactly 1234.565, so the half rounds up whatever
    // the binary error was.
    EXPECT_EQ(DecimalExtensions::FormatCurrency(Decimal(1234.565), "Abc"), "1234.57 ABC");
    // An empty code still leaves the separating space at the end.
    EXPECT_EQ(DecimalExtensions::FormatCurrency(Decimal(1), ""), "1.00 ");
    core::Culture::SetCurrent(*core::Culture::Find("ru-RU"));
    EXPECT_EQ(DecimalExtensions::FormatCurrency(Decimal(5), "xyz"), "5,00 XYZ");
}

TEST(DecimalTest, ConversionsKeepTheSignificantDigitsOfTheSource) {
    // The sum is 0.30000000000000004 as a double; the error sits in the 17th digit and 15 are
    // kept.
    Decimal fromDouble(0.1 + 0.2);
    EXPECT_EQ(fromDouble.Digits().Digits, "3");
    EXPECT_EQ(fromDouble.Digits().Scale, 0);
    Decimal fromFloat(0.99F);
    EXPECT_EQ(fromFloat.Digits().Digits, "99");
    // The magnitude is negated as an unsigned number, because 9223372036854775808 does not fit the
    // signed type.
    Decimal large(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(large.Digits().Digits, "9223372036854775808");
    EXPECT_TRUE(large.Digits().Negative);
    EXPECT_FALSE(Decimal(-0.0).Digits().Negative);
    // The first digit lies beyond the 28th place, so nothing is left and no exception is thrown;
    // only magnitudes that are too large throw.
    EXPECT_TRUE(Decimal(1e-30).Digits().Digits.empty());
    EXPECT_THROW(Decimal(std::nan("")), std::overflow_error);
    EXPECT_THROW(Decimal(1e29), std::overflow_error);
    EXPECT_THROW(Decimal(-INFINITY), std::overflow_error);
}

}  // namespace
