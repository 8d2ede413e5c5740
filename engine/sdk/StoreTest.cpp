#include "engine/sdk/Store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/testing/TempFolder.h"

namespace engine::sdk {
namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Store::MakeKeyPair(privateKey, publicKey));
        folder.Write("products.json", R"({"products": [
            {"productId": "gold.small", "localizedPrice": "$0.99", "price": 0.99, "currencyCode": "USD"},
            {"productId": "vip.week", "localizedPrice": "$2.99", "price": 2.99, "currencyCode": "USD"}]})");
    }

    Store::Settings Settings(Store::Flow flow = Store::Flow::Completes) const {
        return {folder.path() / "products.json", privateKey, flow, folder.path() / "ledger.json"};
    }

    // A later start of the application on the same device.
    void Restart(Store::Flow flow = Store::Flow::Completes) {
        std::string error;
        ASSERT_TRUE(Store::Configure(Settings(flow), error)) << error;
    }

    engine::testing::TempFolder folder;
    std::string privateKey;
    std::string publicKey;
};

TEST_F(StoreTest, SignsAReceiptOfTheProductAndAccountAndKeepsItUntilFinished) {
    Restart();
    ASSERT_EQ(Store::Products().size(), 2u);
    EXPECT_EQ(Store::Products()[0].localizedPrice, "$0.99");

    const Store::Result bought = Store::Buy("gold.small", "17");
    ASSERT_EQ(bought.outcome, Store::Outcome::Purchased);
    const auto receipt = nlohmann::json::parse(bought.purchase.receipt);
    EXPECT_EQ(receipt["productId"], "gold.small");
    EXPECT_EQ(receipt["accountId"], "17");
    EXPECT_EQ(receipt["transactionId"], bought.purchase.transactionId);
    EXPECT_EQ(bought.purchase.signature.size(), 128u);

    Restart();
    ASSERT_EQ(Store::Unfinished().size(), 1u);
    EXPECT_EQ(Store::Unfinished()[0].transactionId, bought.purchase.transactionId);
    EXPECT_FALSE(Store::Unfinished()[0].signature.empty());
    EXPECT_TRUE(Store::Finish(bought.purchase.transactionId));
    EXPECT_FALSE(Store::Finish(bought.purchase.transactionId));
    Restart();
    EXPECT_TRUE(Store::Unfinished().empty());
}

TEST_F(StoreTest, APendingPurchaseHasNoReceiptUntilTheNextStartPaysIt) {
    Restart(Store::Flow::Pends);
    const Store::Result pending = Store::Buy("vip.week", "17");
    ASSERT_EQ(pending.outcome, Store::Outcome::Pending);
    EXPECT_TRUE(pending.purchase.receipt.empty());
    ASSERT_EQ(Store::Unfinished().size(), 1u);
    EXPECT_TRUE(Store::Unfinished()[0].pending);
    EXPECT_TRUE(Store::Unfinished()[0].signature.empty());

    Restart();
    ASSERT_EQ(Store::Unfinished().size(), 1u);
    EXPECT_FALSE(Store::Unfinished()[0].pending);
    EXPECT_EQ(nlohmann::json::parse(Store::Unfinished()[0].receipt)["productId"], "vip.week");
}

TEST_F(StoreTest, CancelledUnknownAndUnconfiguredPurchasesLeaveNothingOwed) {
    const struct {
        bool configured;
        Store::Flow flow;
        const char* product;
        Store::Outcome outcome;
    } cases[] = {
        {true, Store::Flow::Cancels, "gold.small", Store::Outcome::Cancelled},
        {true, Store::Flow::Completes, "gold.huge", Store::Outcome::UnknownProduct},
        {false, Store::Flow::Completes, "gold.small", Store::Outcome::Unavailable},
    };
    for (const auto& c : cases) {
        std::string error;
        Store::Settings settings = Settings(c.flow);
        if (!c.configured)
            settings.privateKeyPem = publicKey;
        EXPECT_EQ(Store::Configure(settings, error), c.configured) << c.product;
        EXPECT_EQ(Store::Buy(c.product, "17").outcome, c.outcome) << c.product;
        EXPECT_TRUE(Store::Unfinished().empty()) << c.product;
    }
}

TEST_F(StoreTest, RefusesACatalogueOrLedgerItCannotRead) {
    std::string error;
    folder.Write("ledger.json", R"([{"transactionId": 5}])");
    EXPECT_FALSE(Store::Configure(Settings(), error));
    EXPECT_NE(error.find("ledger"), std::string::npos) << error;
    folder.Write("ledger.json", "[]");
    folder.Write("products.json", R"({"products": [{"productId": "gold.small"}]})");
    EXPECT_FALSE(Store::Configure(Settings(), error));
    EXPECT_FALSE(Store::Available());
}

}  // namespace
}  // namespace engine::sdk
