/*
 * Tests the bank from its parts up to the running server. Credit is checked as a plain
 * calculation, Redeem against an in-memory database, and Verify with key pairs made on the spot,
 * for which StoreReceipt plays the store and signs. BankServerTest then sends such receipts over
 * HTTP to a real server on a temporary folder and compares the replies with the stored profiles.
 * All of them share the fixed clock, and the catalogue of Options serves both the calculation and
 * the server.
 */
#include "tools/gameserver/BankShop.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/TempFolder.h"
#include "tools/gameserver/Database.h"
#include "tools/gameserver/GameServer.h"
#include "tools/gameserver/Signature.h"

namespace {

using Json = nlohmann::ordered_json;
namespace bank_shop = gameserver::bank_shop;

// The catalogue's offers end at 1,700,003,600, exactly 3,600 seconds later; a change to one number
// needs the other changed too.
constexpr std::int64_t unixNow = 1'700'000'000;
constexpr std::int64_t day = 24 * 60 * 60;

// Gold and silver packs, the medium gold pack with a bank offer, two VIP periods (the month with an offer
// of 7 more days and a renewal length), a kit, and a pack no longer on sale; the offers run for an hour.
Json Options() {
    // The renewal length is text, as Credit expects it: "864000" seconds are 10 days against the 7
    // of a first vip.week. kit.newbie lists no contents on purpose, so that its refusal can be
    // tested, and the types differ in case because they are matched without regard to it.
    return Json::parse(R"({
        "DonateCatalog": [
            {"id": "gold.small", "type": "Gold", "price": {"currency": "Gold", "value": 100}, "isActive": true},
            {"id": "gold.medium", "type": "gold", "price": {"currency": "Gold", "value": 550}, "isActive": true},
            {"id": "silver.small", "type": "Silver", "price": {"currency": "Silver", "value": 100000},
             "isActive": true},
            {"id": "vip.week", "type": "Vip", "vipSeconds": 604800, "isActive": true},
            {"id": "vip.month", "type": "Vip", "vipSeconds": 2592000, "isActive": true},
            {"id": "kit.newbie", "type": "Kit", "isActive": true},
            {"id": "gold.old", "type": "Gold", "price": {"currency": "Gold", "value": 9}, "isActive": false}],
        "DiscountOfferItems": {"endTime": 1700003600,
            "BankOffers": [{"id": "gold.medium", "price": {"currency": "Gold", "value": 650}}],
            "VIPOffers": [{"id": "vip.month", "durationDiff": 7}]},
        "VIPRenewal": {"items": {"vip.week": "864000"}}})");
}

// The changes are compared whole, so a silver pack that also touched the gold would fail. At
// unixNow + 3600 the offer's end is reached and gold.medium falls back from 650 to 550. A balance
// of 2,147,483,600 takes only 47 of the 100 gold before it meets the cap.
TEST(BankShopTest, APackCreditsItsMoneyOrVipTimeByTheServersOptionsAndClock) {
    struct Case {
        const char* product;
        Json profile;
        std::int64_t at;
        Json changes;
    };
    // Two days of VIP are left, so the renewal runs from there: 2 + 10 days from now, not 10.
    const std::int64_t later = unixNow + 2 * day;
    for (const Case& c : {
             Case{"gold.small", {{"Gold", 5}}, unixNow, {{"Gold", 105}}},
             Case{"gold.medium", {{"Gold", 5}}, unixNow, {{"Gold", 655}}},
             Case{"gold.medium", {{"Gold", 5}}, unixNow + 3600, {{"Gold", 555}}},  // the offer has ended
             Case{"gold.small", {{"Gold", 2'147'483'600}}, unixNow, {{"Gold", 2'147'483'647}}},
             Case{"silver.small", {{"Silver", 1}, {"Gold", 5}}, unixNow, {{"Silver", 100001}}},
             // From now for a player without VIP, even one whose VIP ended.
             Case{"vip.week",
                  {{"VipExpiration", unixNow - 10}},
                  unixNow,
                  {{"VipExpiration", unixNow + 7 * day}, {"IsPlayerVip", true}}},
             // From the expiry for a VIP player, with the renewal's length.
             Case{"vip.week",
                  {{"VipExpiration", later}},
                  unixNow,
                  {{"VipExpiration", later + 10 * day}, {"IsPlayerVip", true}}},
             Case{"vip.month",
                  Json::object(),
                  unixNow,
                  {{"VipExpiration", unixNow + 37 * day}, {"IsPlayerVip", true}}},
         }) {
        const gameserver::ShopVerdict verdict = bank_shop::Credit(Options(), c.profile, c.product, c.at);
        EXPECT_EQ(verdict.refusal, 0) << c.product << ": " << verdict.reason;
        EXPECT_EQ(verdict.changes, c.changes) << c.product << " for " << c.profile.dump();
    }
    // Three ways to be refused: a product that is switched off, one the catalogue does not know,
    // and a kit without contents.
    for (const char* product : {"gold.old", "gold.huge", "kit.newbie"}) {
        const gameserver::ShopVerdict verdict =
            bank_shop::Credit(Options(), Json::object(), product, unixNow);
        EXPECT_EQ(verdict.refusal, 1000) << product;
        EXPECT_TRUE(verdict.changes.is_null()) << product;
    }
}

// The receipt's use and the pack's credit stand or fall together: a credit that cannot be stored leaves the
// receipt unspent (and nothing of the credit's own writes), so the player's paid purchase is taken later.
TEST(BankShopTest, AReceiptIsSpentOnlyWithItsCreditStored) {
    gameserver::Database database;
    // Transactions keeps a reference to the database, so the database is declared first and
    // destroyed last.
    bank_shop::Transactions transactions(database);
    std::string error;
    // The && chain stops at the first step that fails, so `error` still holds that step's message.
    ASSERT_TRUE(database.Open(":memory:", std::size_t{1} << 30, error) && transactions.Prepare(error) &&
                database.Run("CREATE TABLE credits (gold INTEGER NOT NULL)", {}, error))
        << error;
    // The credit writes first and may then fail, as a profile write that the disk refuses half-way.
    const auto credit = [&database](bool stored) {
        // `stored` is captured by value because the outer call has returned by the time Redeem
        // runs this callback.
        return [&database, stored](std::string& failure) {
            if (!database.Run("INSERT INTO credits (gold) VALUES (100)", {}, failure))
                return false;
            if (!stored)
                failure = "the disk is full";
            return stored;
        };
    };
    // SUM over an empty table is NULL, which COALESCE turns into 0; -1 stands for a failed read,
    // so that it cannot pass for an empty table.
    const auto creditedGold = [&database] {
        std::vector<gameserver::Database::Row> rows;
        std::string failure;
        database.Run("SELECT COALESCE(SUM(gold), 0) FROM credits", {}, &rows, failure);
        return rows.empty() ? -1 : gameserver::IntegerOf(rows[0][0]);
    };

    // The callback has already inserted its 100 gold when it reports failure, so the sum of 0
    // below shows that its write was undone along with the transaction's row.
    EXPECT_FALSE(transactions.Redeem("T1", "dev-a", "gold.small", unixNow, credit(false), error));
    EXPECT_EQ(error, "the disk is full");
    // Comparing with an optional that holds false also rules out nullopt, a failed read.
    EXPECT_EQ(transactions.Used("T1", error), std::optional<bool>(false));
    EXPECT_EQ(creditedGold(), 0);

    // The same id goes through now, which it could not if the failed attempt had left its row
    // behind.
    EXPECT_TRUE(transactions.Redeem("T1", "dev-a", "gold.small", unixNow, credit(true), error)) << error;
    EXPECT_EQ(transactions.Used("T1", error), std::optional<bool>(true));
    EXPECT_EQ(creditedGold(), 100);

    // This callback would succeed, so the refusal can only come from the repeated id, and the sum
    // stays at 100.
    EXPECT_FALSE(transactions.Redeem("T1", "dev-a", "gold.small", unixNow, credit(true), error))
        << "a transaction is credited once";
    EXPECT_EQ(creditedGold(), 100);
}

struct KeyPair {
    std::string privatePem;
    std::string publicPem;
};

KeyPair MakeKeys() {
    KeyPair keys;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(bank_shop::MakeStoreKeyPair(keys.privatePem, keys.publicPem));
    return keys;
}

// What the device's store hands the application: the receipt and its signature in hex.
std::pair<std::string, std::string> StoreReceipt(const std::string& privatePem,
                                                 const std::string& transaction, const std::string& product,
                                                 const std::string& account) {
    // The signature covers this exact text, so it must be sent as dumped here; parsing and dumping
    // it again could change the bytes. "purchaseTime" is an extra field that Verify does not read.
    const std::string receipt = Json{
        {"transactionId", transaction},
        {"productId", product},
        {"accountId", account},
        {"purchaseTime", 1}}.dump();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(privatePem.data(), static_cast<int>(privatePem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    // Goes in as the room in the buffer and comes back as the signature's length, 64 for Ed25519.
    std::size_t size = sizeof signature;
    EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get());
    EVP_DigestSign(context.get(), signature, &size, reinterpret_cast<const unsigned char*>(receipt.data()),
                   receipt.size());
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        char digits[3];
        // The padding matters: a byte of 10 must become "0a", since a lone "a" would shorten the
        // text and shift the digits after it. The letters are lower-case because the server
        // accepts no others.
        std::snprintf(digits, sizeof digits, "%02x", signature[i]);
        hex += digits;
    }
    return {receipt, hex};
}

TEST(BankShopTest, OnlyAReceiptSignedByTheStoresKeyAndNamingItsIdsIsTaken) {
    const KeyPair store = MakeKeys();
    const KeyPair other = MakeKeys();
    const auto [receipt, signature] = StoreReceipt(store.privatePem, "T1", "gold.small", "4");
    std::string reason;
    const std::optional<bank_shop::Receipt> taken =
        bank_shop::Verify(store.publicPem, receipt, signature, reason);
    ASSERT_TRUE(taken) << reason;
    EXPECT_EQ(taken->transactionId, "T1");
    EXPECT_EQ(taken->productId, "gold.small");
    EXPECT_EQ(taken->accountId, "4");

    std::string tampered = receipt;
    // Both names have ten characters, so the receipt stays valid JSON of the same length and only
    // the signature can give the change away.
    tampered.replace(tampered.find("gold.small"), 10, "gold.large");
    const auto [forged, forgedSignature] = StoreReceipt(other.privatePem, "T1", "gold.small", "4");
    // Properly signed but without a transaction id, so it passes the signature check and fails at
    // the ids.
    const auto [nameless, namelessSignature] = StoreReceipt(store.privatePem, "", "gold.small", "4");
    // Each row breaks one thing. Dropping two digits leaves 126 of 128, "zz" restores the length
    // with characters that are not hex, and the private key's PEM holds no public key to check
    // with.
    const struct {
        std::string key, receipt, signature, reason;
    } refused[] = {
        {store.publicPem, tampered, signature, "the receipt is not signed by the store"},
        {store.publicPem, forged, forgedSignature, "the receipt is not signed by the store"},
        {store.publicPem, receipt, signature.substr(2), "the receipt is not signed by the store"},
        {store.publicPem, receipt, "zz" + signature.substr(2), "the receipt is not signed by the store"},
        {store.privatePem, receipt, signature, "the receipt is not signed by the store"},
        {store.publicPem, nameless, namelessSignature, "the receipt names no transaction, product or player"},
        {"", receipt, signature, "the server has no key of the store to check receipts with"},
    };
    for (const auto& r : refused) {
        // `reason` is shared by all rows, so the comparison that follows relies on Verify writing
        // it at each refusal.
        EXPECT_FALSE(bank_shop::Verify(r.key, r.receipt, r.signature, reason)) << r.reason;
        EXPECT_EQ(reason, r.reason);
    }
}

std::string FormEncode(const std::string& text) {
    std::string encoded;
    // As unsigned char, a byte from 0x80 up is valid input for isalnum and prints as two hex
    // digits instead of a sign-extended number.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
            encoded += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminator: a quote becomes %22.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

// The server as the client meets it: the receipt credited once, whatever comes after, across a restart.
class BankServerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the server goes down before the folder that holds
    // its data.
    engine::testing::TempFolder folder{"bank-shop-test"};
    // Made once for each test, so a restarted server checks receipts with the same store key.
    KeyPair keys = MakeKeys();
    std::unique_ptr<gameserver::GameServer> server;
    // Runs on across a restart, so no two posts of a test carry the same number.
    int requestNum = 0;

    void Start() {
        // The old server must be gone before a new one opens the same data folder, which is what
        // makes a second Start a restart.
        server.reset();
        gameserver::ServerOptions options;
        options.authKey = "bank-test-key";
        options.dataDir = folder.path() / "data";
        options.optionsFile = folder.path() / "options.json";
        options.storePublicKey = keys.publicPem;
        options.clock = [] { return unixNow; };
        options.log = [](const std::string&) {};
        server = std::make_unique<gameserver::GameServer>(std::move(options));
        std::string error;
        // A fatal failure here leaves only Start, not the test that called it.
        ASSERT_TRUE(server->Start(error)) << error;
    }
    Json Post(const std::string& path, std::vector<std::pair<std::string, std::string>> fields) {
        fields.emplace_back("requestNum", std::to_string(++requestNum));
        std::string body;
        for (const auto& [name, value] : fields)
            body += (body.empty() ? "" : "&") + name + "=" + FormEncode(value);
        httplib::Client client("127.0.0.1", server->Port());
        // The header signs the key followed by the body exactly as sent, so every field,
        // requestNum included, must be in the body before this line.
        httplib::Headers headers{{"X-SIGNATURE", gameserver::Sha512Hex("bank-test-key" + body)}};
        auto result = client.Post(path.c_str(), headers, body, "application/x-www-form-urlencoded");
        // No answer gives null and a body that is not JSON a discarded value, so a failed request
        // shows up in the caller's checks instead of throwing here.
        return result ? Json::parse(result->body, nullptr, false) : Json();
    }
    std::string PlayerId(const std::string& device) {
        // dump turns the numeric id into the text that a receipt carries as "accountId".
        return Post("/options/load", {{"device", device}})["playerId"].dump();
    }
    Json Buy(const std::string& device, const std::pair<std::string, std::string>& receipt) {
        return Post("/shop/buyProduct",
                    {{"device", device}, {"receipt", receipt.first}, {"signature", receipt.second}});
    }
    Json Stored(const std::string& device) const {
        // Reads the profile from the server directly rather than through a reply; a device without
        // one gives null.
        return server->StoredProfile(device).value_or(Json())["data"];
    }
};

TEST_F(BankServerTest, AReceiptIsCreditedOnceAndEveryOtherIsRefusedWithItsReasonStoringNothing) {
    // The temporary stream closes at the end of this statement, so the options are fully written
    // before Start reads them.
    std::ofstream(folder.path() / "options.json") << Options().dump();
    Start();
    const std::string player = PlayerId("dev-a");
    PlayerId("dev-b");
    // A new player may already hold gold, so the checks below count from this amount.
    const std::int64_t gold = Stored("dev-a").value("Gold", 0);

    const auto receipt = StoreReceipt(keys.privatePem, "T1", "gold.small", player);
    const Json bought = Buy("dev-a", receipt);
    ASSERT_EQ(bought.value("status", 0), 1) << bought.dump();
    // The reply carries the new balance, not the 100 that was added.
    EXPECT_EQ(bought["profileChanges"], (Json{{"Gold", gold + 100}}));
    EXPECT_EQ(Stored("dev-a")["Gold"], gold + 100);

    // Taken after the purchase that succeeded, so whatever the refused ones might store would show
    // as a difference.
    const Json before = Stored("dev-a");
    const Json otherBefore = Stored("dev-b");
    const KeyPair forger = MakeKeys();
    // The dev-b row holds a valid receipt that names dev-a's player, so only the comparison of the
    // account with the sender can refuse it.
    const struct {
        const char* device;
        std::pair<std::string, std::string> receipt;
        std::string message;
    } refused[] = {
        {"dev-a", receipt, "the receipt was used already"},
        {"dev-b", StoreReceipt(keys.privatePem, "T2", "gold.small", player),
         "the receipt is for another player"},
        {"dev-a", StoreReceipt(forger.privatePem, "T3", "gold.small", player),
         "the receipt is not signed by the store"},
        {"dev-a", StoreReceipt(keys.privatePem, "T4", "gold.huge", player),
         "the product gold.huge is not on sale"},
        {"dev-a", StoreReceipt(keys.privatePem, "T5", "kit.newbie", player),
         "the kit kit.newbie has no contents the server gives"},
    };
    // A repeat is refused like the rows below, yet its reply says "credited", which marks a
    // receipt whose goods were given before.
    EXPECT_EQ(Buy("dev-a", receipt).value("credited", false), true);
    for (const auto& r : refused) {
        const Json reply = Buy(r.device, r.receipt);
        EXPECT_EQ(reply.value("status", 1), 0) << r.message;
        EXPECT_EQ(reply.value("error", 0), 1000) << r.message;
        EXPECT_EQ(reply.value("message", ""), r.message);
    }
    EXPECT_EQ(Stored("dev-a"), before);
    EXPECT_EQ(Stored("dev-b"), otherBefore) << "another player's receipt credits its sender nothing";

    // Same folder and same key, so T1 can be known as used only from what the first server stored.
    Start();
    EXPECT_EQ(Buy("dev-a", receipt).value("message", ""), "the receipt was used already")
        << "after a restart";
    // A refused receipt was not spent: the same transaction of a pack on sale is credited when it comes
    // right.
    const Json vip = Buy("dev-a", StoreReceipt(keys.privatePem, "T5", "vip.week", player));
    ASSERT_EQ(vip.value("status", 0), 1) << vip.dump();
    // Seven days and not the renewal's ten, because no VIP time was running.
    EXPECT_EQ(Stored("dev-a")["VipExpiration"], unixNow + 7 * day);
    EXPECT_EQ(Stored("dev-a")["Gold"], gold + 100);
}

}  // namespace
