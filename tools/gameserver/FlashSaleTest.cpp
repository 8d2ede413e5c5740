/*
 * Tests the flash sale rules by direct calls at chosen times, then through a running server over
 * HTTP. The direct tests merge the returned changes into the profile themselves, because the next
 * call depends on them. The server tests use a temporary folder, signed requests and a clock that
 * the test moves by hand, so nothing waits for real time. The same start time and 600-second sale
 * underlie both.
 */
#include "tools/gameserver/FlashSale.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/BankShop.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/Signature.h"

namespace {

using Json = nlohmann::ordered_json;
namespace flash_sale = gameserver::flash_sale;

// A fixed start keeps the expected values literal: 1700000000 + 600 gives the lifetimeEnd
// 1700000600 used below.
constexpr std::int64_t unixNow = 1'700'000'000;

// The default sale price of 900 differs from the catalogue's 550, so a test can tell which one was
// credited. An argument replaces the whole "FlashSale" section and leaves the catalogue alone.
Json Options(const char* sale = R"({"enabled": true, "id": "gold.medium", "lifetime": 600,
                                    "price": {"currency": "Gold", "value": 900}})") {
    Json options = Json::parse(R"({"DonateCatalog": [
        {"id": "gold.small", "price": {"currency": "Gold", "value": 100}},
        {"id": "gold.medium", "price": {"currency": "Gold", "value": 550}}]})");
    options["FlashSale"] = Json::parse(sale);
    return options;
}

TEST(FlashSaleTest, APlayerIsOfferedEachSaleOnceAndItEndsOnTheServerClock) {
    Json profile = Json::object();
    std::optional<Json> started = flash_sale::Settle(Options(), profile, unixNow);
    ASSERT_TRUE(started);
    EXPECT_EQ((*started)["FlashSale"], Json::parse(R"({"id": "gold.medium", "lifetimeEnd": 1700000600})"));
    // update overwrites whole top-level keys, which is how the changes are meant to be applied;
    // without it the calls below would see a player who was never offered anything.
    profile.update(*started);

    // 599 is the last second of the sale and 600 the first one after it, so the two times pin the
    // exclusive end from both sides.
    EXPECT_FALSE(flash_sale::Settle(Options(), profile, unixNow + 599)) << "the running sale stays";
    EXPECT_EQ(flash_sale::Price(Options(), profile, "gold.medium", unixNow + 599),
              Json::parse(R"({"currency": "Gold", "value": 900})"));
    EXPECT_FALSE(flash_sale::Price(Options(), profile, "gold.small", unixNow + 599)) << "another product";

    EXPECT_FALSE(flash_sale::Price(Options(), profile, "gold.medium", unixNow + 600)) << "its time is over";
    std::optional<Json> ended = flash_sale::Settle(Options(), profile, unixNow + 600);
    ASSERT_TRUE(ended);
    EXPECT_TRUE((*ended)["FlashSale"].is_null());
    profile.update(*ended);
    // The sale is now null, but "FlashSalesOffered" still names the product, so there is neither
    // an offer nor anything to end.
    EXPECT_FALSE(flash_sale::Settle(Options(), profile, unixNow + 601)) << "nor is it offered again";
}

TEST(FlashSaleTest, AnOptionsSaleThatIsOffOrNotWholeOffersNothing) {
    // Each row breaks one condition: switched off, a product outside the catalogue, an id that is
    // no string, a lifetime too short, one longer than a week, a price value that is no number, no
    // price, and a section that is no object. The profile is empty, so a result could only be an
    // offer, not the end of an old sale.
    for (const char* sale : {
             R"({"enabled": false, "id": "gold.medium", "lifetime": 600, "price": {"value": 900}})",
             R"({"enabled": true, "id": "gold.huge", "lifetime": 600, "price": {"value": 900}})",
             R"({"enabled": true, "id": 2, "lifetime": 600, "price": {"value": 900}})",
             R"({"enabled": true, "id": "gold.medium", "lifetime": 0, "price": {"value": 900}})",
             R"({"enabled": true, "id": "gold.medium", "lifetime": 999999999, "price": {"value": 900}})",
             R"({"enabled": true, "id": "gold.medium", "lifetime": 600, "price": {"value": "lots"}})",
             R"({"enabled": true, "id": "gold.medium", "lifetime": 600})",
             R"("on")",
         })
        EXPECT_FALSE(flash_sale::Settle(Options(sale), Json::object(), unixNow)) << sale;
    // This sale would run until 1800000000, well past the test's time, so only the options can be
    // the reason that no price is given.
    const Json forged = Json::parse(R"({"FlashSale": {"id": "gold.medium", "lifetimeEnd": 1800000000}})");
    EXPECT_FALSE(flash_sale::Price(Options(R"({"enabled": false})"), forged, "gold.medium", unixNow))
        << "a sale the options no longer hold credits nothing more";
}

TEST(FlashSaleTest, APackOnTheFlashSaleIsCreditedAtTheSalePriceOnlyWhileItRuns) {
    Json options = Options();
    // Index 1 is "gold.medium", the product on sale.
    options["DonateCatalog"][1]["type"] = "Gold";
    options["DonateCatalog"][1]["isActive"] = true;
    const Json profile = Json::parse(R"({"Gold": 5, "FlashSale": {"id": "gold.medium", "lifetimeEnd": 1700000600}})");
    // During the sale 5 + 900 = 905; at its end second the catalogue price applies again, 5 + 550
    // = 555.
    EXPECT_EQ(gameserver::bank_shop::Credit(options, profile, "gold.medium", unixNow).changes,
              Json::parse(R"({"Gold": 905})"));
    EXPECT_EQ(gameserver::bank_shop::Credit(options, profile, "gold.medium", unixNow + 600).changes,
              Json::parse(R"({"Gold": 555})"))
        << "the sale is over";
}

class FlashSaleServerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the folder has to be declared before the server,
    // which keeps its data there until it is gone.
    engine::testing::TempFolder folder{"flash-sale-test"};
    std::unique_ptr<gameserver::GameServer> server;
    // Shared with the server's clock function, which holds its own copy of the pointer; atomic, so
    // that the test can store a new time while the server reads it.
    std::shared_ptr<std::atomic<std::int64_t>> clock = std::make_shared<std::atomic<std::int64_t>>(unixNow);
    int requestNum = 0;

    void SetUp() override {
        // The temporary stream closes at the end of this statement, so the options file is
        // complete before the server starts.
        std::ofstream(folder.path() / "options.json") << Options().dump();
        gameserver::ServerOptions options;
        options.authKey = "flash-sale-test-key";
        options.dataDir = folder.path() / "data";
        options.optionsFile = folder.path() / "options.json";
        options.clock = [c = clock] { return c->load(); };
        options.log = [](const std::string&) {};
        server = std::make_unique<gameserver::GameServer>(std::move(options));
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }
    // Sends one signed form as the device "dev-f", under a request number one higher than the
    // last. Values go into the body without URL encoding, so they must not hold '&', '+' or '%'.
    Json Post(const std::string& path, std::vector<std::pair<std::string, std::string>> fields) {
        fields.emplace_back("device", "dev-f");
        fields.emplace_back("requestNum", std::to_string(++requestNum));
        std::string body;
        for (const auto& [name, value] : fields)
            body += (body.empty() ? "" : "&") + name + "=" + value;
        httplib::Client client("127.0.0.1", server->Port());
        // The signature covers the key followed by the exact body, so every field has to be in
        // place before this line.
        httplib::Headers headers{{"X-SIGNATURE", gameserver::Sha512Hex("flash-sale-test-key" + body)}};
        auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        // No reply gives null, and a body that is not JSON gives a discarded value instead of an
        // exception from the parser.
        return result ? Json::parse(result->body, nullptr, false) : Json();
    }
    Json Save(const Json& document) {
        return Post("/player/save", {{"data", document.dump()}, {"timestamp", "9000000000"}, {"lastTimestamp", "9000000000"}});
    }
};

// The client forgets its sale at every set of changes without it, so each carries it while it runs.
TEST_F(FlashSaleServerTest, EveryAnswerWithChangesCarriesTheRunningSaleAndAClientCannotSaveOne) {
    Post("/player/eula/accept", {});
    const Json changed = Post("/player/changeNickName", {{"nick", "Captain"}});
    ASSERT_EQ(changed.value("status", 0), 1) << changed.dump();
    // The clock has not moved since the server started, so the end is the same whichever request
    // began the sale.
    EXPECT_EQ(changed["profileChanges"]["FlashSale"],
              Json::parse(R"({"id": "gold.medium", "lifetimeEnd": 1700000600})"));

    // The save names another product and a later end. It is accepted, yet the answer and the
    // stored profile must both keep the server's sale; the answer alone would not show what was
    // stored.
    const Json forged = Save(Json::parse(R"({"FlashSale": {"id": "gold.small", "lifetimeEnd": 1800000000}})"));
    ASSERT_EQ(forged.value("status", 0), 1) << forged.dump();
    EXPECT_EQ(forged["profileChanges"]["FlashSale"]["id"], "gold.medium") << "the server's sale stands";
    EXPECT_EQ(server->StoredProfile("dev-f").value_or(Json())["data"]["FlashSale"]["id"], "gold.medium");

    // Moves the server to the first second after the sale.
    clock->store(unixNow + 600);
    const Json ended = Post("/player/eula/accept", {});
    ASSERT_EQ(ended.value("status", 0), 1) << ended.dump();
    // The key must be there with a null value; leaving it out is not enough for this test.
    EXPECT_TRUE(ended["profileChanges"].contains("FlashSale"));
    EXPECT_TRUE(ended["profileChanges"]["FlashSale"].is_null());
}

}  // namespace
