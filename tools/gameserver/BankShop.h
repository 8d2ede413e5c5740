#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/gameserver/ShopRules.h"

namespace gameserver {

class Database;

// The bank's real-money packs: a pack is credited only against a receipt of the device's store, signed with
// the store's Ed25519 key, for a product of the options' "DonateCatalog", of the player who sends it, and
// whose transaction the server has never credited before.
namespace bank_shop {

// What a store receipt says, once its signature is checked.
struct Receipt {
    std::string transactionId;
    std::string productId;
    std::string accountId;
};

// The receipt when `signature` (lower-case hex) is the store key's signature of its text and it names a
// transaction, a product and an account; else none, with `reason`.
std::optional<Receipt> Verify(const std::string& storePublicKeyPem, const std::string& receipt,
                              const std::string& signature, std::string& reason);

// The pack's changes to the profile: gold or silver (a running bank offer's amount in place of the
// product's), or VIP time from the later of now and the current expiry (a running VIP offer's extra days,
// the renewal's length for a player who is VIP already). `unixNow` is the server's clock.
ShopVerdict Credit(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                   const std::string& productId, std::int64_t unixNow);
// The contents of a kit product; kits have none the server gives yet, so a kit's receipt is refused and
// stays with the store.
ShopVerdict CreditKit(const nlohmann::ordered_json& options, const nlohmann::ordered_json& profile,
                      const nlohmann::ordered_json& product, std::int64_t unixNow);

// The transactions credited, kept in the database so that a restart keeps them.
class Transactions {
public:
    explicit Transactions(Database& database) : database_(database) {}

    bool Prepare(std::string& error);
    // Nullopt when it cannot be read.
    std::optional<bool> Used(const std::string& transactionId, std::string& error) const;
    bool MarkUsed(const std::string& transactionId, const std::string& device, const std::string& productId,
                  std::int64_t unixNow, std::string& error);

private:
    Database& database_;
};

}  // namespace bank_shop
}  // namespace gameserver
