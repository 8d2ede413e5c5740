/*
 * Pins the culture table and its formatters to literal texts: lookup by name, the order of the
 * specific cultures, and number, currency, fixed and short-date output. Amounts pass through
 * core::Decimal first, so a double is cut to 15 significant digits before the culture rounds it to
 * its places. The table tests assert that a culture was found before they dereference it, since
 * Find gives null for an unknown name. No test here changes the current culture, so they can run
 * in any order.
 */
#include "game/core/text/Culture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/time/DateTime.h"
#include "game/core/text/Decimal.h"
#include "game/core/text/DecimalDigits.h"

namespace {

using core::Culture;

TEST(CultureTest, FindsByNameIgnoringCase) {
    ASSERT_NE(Culture::Find("ru-RU"), nullptr);
    EXPECT_EQ(Culture::Find("RU-ru"), Culture::Find("ru-RU"));
    EXPECT_EQ(Culture::Find("ru-RU")->EnglishName, "Russian (Russia)");
    EXPECT_EQ(Culture::Find(""), &Culture::Invariant());
    // A language alone, a dangling hyphen and a trailing space all miss: the whole name has to
    // match, with no trimming and no fallback to a related culture.
    for (const char* unknown : {"Error", "ru", "ru-", "xx-YY", "ru-RU "})
        EXPECT_EQ(Culture::Find(unknown), nullptr) << unknown;
}

TEST(CultureTest, TitleLanguagesHaveSpecificCulturesSortedByName) {
    std::set<std::string> names;
    std::string previous;
    for (const Culture& culture : Culture::SpecificCultures()) {
        // Strictly less also rules out duplicates, and since the first comparison is against an
        // empty string, the invariant culture's empty name cannot be in the span.
        EXPECT_LT(previous, culture.Name);
        previous = culture.Name;
        names.insert(std::string(culture.Name));
        EXPECT_EQ(culture.ISOCurrencySymbol.size(), 3U) << culture.Name;
    }
    for (const char* name : {"en-US", "en-GB", "ru-RU", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "pl-PL",
                             "tr-TR", "uk-UA", "ja-JP", "ko-KR", "zh-CN", "zh-TW", "ar-SA", "vi-VN"}) {
        EXPECT_EQ(names.count(name), 1U) << name;
    }
}

TEST(CultureTest, NumbersWithGroupsDecimalsAndNegativePatterns) {
    struct Case {
        const char* culture;
        double value;
        int decimals;
        const char* expected;
    };
    // 0.125 is exact in binary, so it shows a true half going away from zero. 999.996 carries
    // through all its nines into a fourth integer digit, which then needs a group separator.
    for (Case c : {Case{"", 1234567.891, 2, "1,234,567.89"}, Case{"de-DE", 1234567.891, 2, "1.234.567,89"},
                   Case{"ru-RU", -1234.5, 1, "-1\u00A0234,5"}, Case{"ar-SA", -1234.5, 0, "1,235-"},
                   Case{"en-US", 0.125, 2, "0.13"}, Case{"en-US", 999.996, 2, "1,000.00"},
                   Case{"pl-PL", 100, 0, "100"}}) {
        const Culture* culture = Culture::Find(c.culture);
        ASSERT_NE(culture, nullptr) << c.culture;
        EXPECT_EQ(culture->FormatNumber(core::Decimal(c.value).Digits(), c.decimals), c.expected)
            << c.culture;
    }
}

TEST(CultureTest, CurrencyPatternsPlaceSymbolAndSign) {
    struct Case {
        const char* culture;
        double value;
        const char* expected;
    };
    // Yen and won have no decimal places, so 1234.5 becomes 1,235 and 999.4 becomes 999. The
    // negative amounts cover a sign before the symbol, between symbol and digits, after the
    // digits, and parentheses.
    for (Case c : {Case{"en-US", 1234.5, "$1,234.50"}, Case{"en-US", -1234.5, "($1,234.50)"},
                   Case{"en-GB", -0.5, "-\u00A30.50"}, Case{"de-DE", 1234.5, "1.234,50 \u20AC"},
                   Case{"de-DE", -2, "-2,00 \u20AC"}, Case{"pt-BR", 9.99, "R$ 9,99"},
                   Case{"pt-BR", -9.99, "-R$ 9,99"}, Case{"ja-JP", 1234.5, "\u00A51,235"},
                   Case{"ko-KR", 999.4, "\u20A9999"}, Case{"ru-RU", 75, "75,00 \u20BD"},
                   Case{"zh-CN", -3, "\u00A5-3.00"}, Case{"ar-SA", -3.75, "\u0631.\u0633.\u200F3.75-"}}) {
        const Culture* culture = Culture::Find(c.culture);
        ASSERT_NE(culture, nullptr) << c.culture;
        EXPECT_EQ(culture->FormatCurrency(core::Decimal(c.value).Digits()), c.expected) << c.culture;
    }
}

TEST(CultureTest, FixedPatternHasNoGroupsAndNoSignForZero) {
    const Culture& invariant = Culture::Invariant();
    // Ten significant digits fit in the 15 that Decimal keeps, so the half survives the conversion
    // and rounds up to .13.
    EXPECT_EQ(invariant.FormatFixed(core::Decimal(1234567.125).Digits(), 2), "1234567.13");
    EXPECT_EQ(invariant.FormatFixed(core::Decimal(5).Digits(), 2), "5.00");
    EXPECT_EQ(invariant.FormatFixed(core::Decimal(0.5).Digits(), 2), "0.50");
    // 0.004 is 0.4 x 10^-2, so two places leave no digits to keep and the 4 rounds down to
    // nothing, taking the sign with it. The 5 of -0.005 rounds up to 0.01, so there the sign
    // stays.
    EXPECT_EQ(invariant.FormatFixed(core::Decimal(-0.004).Digits(), 2), "0.00");
    EXPECT_EQ(invariant.FormatFixed(core::Decimal(-0.005).Digits(), 2), "-0.01");
    EXPECT_EQ(Culture::Find("fr-FR")->FormatFixed(core::Decimal(12345.6).Digits(), 2), "12345,60");
}

TEST(CultureTest, ShortDatesFollowEachPattern) {
    // One minute before midnight: the time of day must neither show in the text nor move the date.
    core::DateTime date(2024, 3, 5, 23, 59, 0);
    // Year 7 shows the padding of years: four digits give 0007, and the two-digit pattern of ar-SA
    // gives 07.
    core::DateTime early(7, 11, 21);
    struct Case {
        const char* culture;
        const char* expected;
        const char* earlyExpected;
    };
    for (Case c : {Case{"", "03/05/2024", "11/21/0007"}, Case{"en-US", "3/5/2024", "11/21/0007"},
                   Case{"en-GB", "05/03/2024", "21/11/0007"}, Case{"ru-RU", "05.03.2024", "21.11.0007"},
                   Case{"tr-TR", "5.03.2024", "21.11.0007"}, Case{"ja-JP", "2024/03/05", "0007/11/21"},
                   Case{"ko-KR", "2024-03-05", "0007-11-21"}, Case{"zh-CN", "2024/3/5", "0007/11/21"},
                   Case{"ar-SA", "05/03/24", "21/11/07"}}) {
        const Culture* culture = Culture::Find(c.culture);
        ASSERT_NE(culture, nullptr) << c.culture;
        EXPECT_EQ(culture->FormatShortDate(date), c.expected) << c.culture;
        EXPECT_EQ(culture->FormatShortDate(early), c.earlyExpected) << c.culture;
    }
}

}  // namespace
