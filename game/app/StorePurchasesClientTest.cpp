/*
 * Buys gold packs in a running client through a store whose flow the test sets, and compares the
 * client's gold with what the server has stored. The fixture brings a client into its hangar
 * before each test; Buy then starts a purchase and ticks until its answer is there. The last test
 * configures the store anew to act out a later start of the application, where a pending purchase
 * must be credited once.
 */
#include "game/services/StorePurchases.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/Content.h"
#include "engine/sdk/Store.h"
#include "engine/testing/LogCapture.h"
#include "game/app/TestClients.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"

namespace {

using engine::sdk::Store;

constexpr int kFrames = 3000;
constexpr const char* smallGold = "com.deepreign.gold.small";

class StorePurchasesClientTest : public ::testing::Test {
protected:
    // If the hangar is not reached, the fatal failure here keeps the test body from running.
    void SetUp() override {
        clients.Add();
        ASSERT_TRUE(
            clients.Clients().TickUntil([] { return HangarController::Instance() != nullptr; }, kFrames));
    }

    // The answer arrives in a callback while the client ticks. When none comes within the frames
    // the result stays empty, so callers test it before reading it.
    std::optional<StorePurchaseResult> Buy(const std::string& productId) {
        std::optional<StorePurchaseResult> result;
        StorePurchases::Buy(productId, [&result](const StorePurchaseResult& answer) { result = answer; });
        clients.Clients().TickUntil([&] { return result.has_value(); }, kFrames);
        return result;
    }

    // A stored profile without gold counts as 0; a missing player or profile throws and so fails
    // the test.
    std::int64_t StoredGold() {
        const std::string device = clients.Server().StoredDevices().at(0);
        return clients.Server().StoredProfile(device).value()["data"].value("Gold", std::int64_t{0});
    }

    // What the device's store is set to at a later start of the application.
    Store::Settings NextStart() const {
        // The store file lies in the client's persistent folder, so what it holds carries over to
        // the new configuration. The flow is Completes, whatever the test had set before.
        return {std::filesystem::path(engine::Content::Root()) / "store" / "products.json",
                clients.StoreKey(), Store::Flow::Completes,
                std::filesystem::path(engine::Application::persistentDataPath()) / "store.json"};
    }

    // GoogleTest makes a new fixture for each test, so each begins with its own server, client and
    // store file.
    deepreign::testing::TestClients clients;
};

TEST_F(StorePurchasesClientTest, APackPaidInTheStoreIsCreditedByTheServerAndTheStoreLetsGoOfIt) {
    ASSERT_TRUE(StorePurchases::Instance()) << "the installers make the service on every run";
    ASSERT_TRUE(StorePurchases::Product(smallGold));
    EXPECT_EQ(StorePurchases::Product(smallGold)->localizedPrice, "$0.99");
    const int32_t gold = ProfileInfo::Gold();

    const std::optional<StorePurchaseResult> bought = Buy(smallGold);
    ASSERT_TRUE(bought);
    EXPECT_TRUE(bought->success) << bought->message;
    EXPECT_EQ(ProfileInfo::Gold(), gold + 100) << "the answer's profile changes are in before the completion";
    EXPECT_EQ(StoredGold(), gold + 100);
    EXPECT_TRUE(StorePurchases::Pending().empty());
    EXPECT_FALSE(StorePurchases::IsBusy());
}

TEST_F(StorePurchasesClientTest, ACancelledOrUnknownPurchaseCreditsNothingAndTheRefusalIsShown) {
    const int32_t gold = ProfileInfo::Gold();
    Store::SetFlow(Store::Flow::Cancels);
    const std::optional<StorePurchaseResult> cancelled = Buy(smallGold);
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(cancelled->success);
    EXPECT_EQ(cancelled->message, "The purchase was cancelled.");

    // Back to the normal flow, so that the next refusal can only be due to the product and not to
    // a cancellation.
    Store::SetFlow(Store::Flow::Completes);
    // Begins after the cancelled purchase, so the message found below belongs to the unknown
    // product.
    engine::testing::LogCapture log;
    const std::optional<StorePurchaseResult> unknown = Buy("com.deepreign.gold.huge");
    ASSERT_TRUE(unknown);
    EXPECT_FALSE(unknown->success);
    EXPECT_EQ(unknown->message, "The store does not sell this product.");
    EXPECT_TRUE(log.Contains("The store does not sell this product.")) << "the message box shows it";
    EXPECT_EQ(ProfileInfo::Gold(), gold);
    EXPECT_EQ(StoredGold(), gold);
}

TEST_F(StorePurchasesClientTest, APurchasePendingInTheStoreIsCreditedOnceAtTheNextStart) {
    const int32_t gold = ProfileInfo::Gold();
    Store::SetFlow(Store::Flow::Pends);
    const std::optional<StorePurchaseResult> pending = Buy(smallGold);
    ASSERT_TRUE(pending);
    // Pending is an answer too, so Buy returns with a result although nothing is credited yet.
    EXPECT_TRUE(pending->pending);
    EXPECT_EQ(ProfileInfo::Gold(), gold);
    ASSERT_EQ(StorePurchases::Pending().size(), 1u);

    std::string error;
    // Only the store starts afresh; the client goes on running, which is why the gold can be
    // compared with the amount read at the top.
    ASSERT_TRUE(Store::Configure(NextStart(), error)) << error;
    int restored = 0;
    StorePurchases::Restore([&](const StorePurchaseResult& result) {
        EXPECT_TRUE(result.success) << result.message;
        ++restored;
    });
    ASSERT_TRUE(clients.Clients().TickUntil([&] { return restored == 1; }, kFrames));
    EXPECT_EQ(ProfileInfo::Gold(), gold + 100);
    EXPECT_TRUE(StorePurchases::Pending().empty());
    // Shares the counter with the first call, so a second delivery of the same purchase would
    // raise it to 2.
    StorePurchases::Restore([&](const StorePurchaseResult&) { ++restored; });
    // There is no event to wait for when nothing should happen, so a fixed 30 frames give a stray
    // answer time to arrive.
    clients.Clients().Tick(30);
    EXPECT_EQ(restored, 1) << "nothing is left to restore";
    EXPECT_EQ(StoredGold(), gold + 100);
}

}  // namespace
