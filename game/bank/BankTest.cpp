/*
 * Checks which tab each currency leads to, including a value outside the enumeration.
 */
#include "game/bank/Bank.h"

#include <gtest/gtest.h>

#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

TEST(BankCurrencyToTab, GoldAndSilverSwapTheirNumbersAndAnythingElseFallsBackToGold) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    EXPECT_EQ(Bank::CurrencyToTab(ProfileInfo::PriceCurrency::Gold), Bank::Tab::Gold);
    EXPECT_EQ(Bank::CurrencyToTab(ProfileInfo::PriceCurrency::Silver), Bank::Tab::Silver);
    // Must come before the cast below, since the capture keeps the message once it is logged.
    EXPECT_FALSE(log.Contains("Unknown currency!"));
    EXPECT_EQ(Bank::CurrencyToTab(static_cast<ProfileInfo::PriceCurrency>(7)), Bank::Tab::Gold);
    EXPECT_TRUE(log.Contains("Unknown currency!"));
}

}  // namespace
