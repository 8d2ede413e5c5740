/*
 * Turns a store's signed receipt into changes to a player's profile and keeps each transaction
 * from being credited twice. Verify checks the signature over the receipt's exact text and only
 * then reads the three ids from it; amounts come from the server's options, never from the
 * receipt. Credit looks the product up and hands it to the VIP, kit or currency path, which
 * returns changes without storing them. Redeem then records the transaction and runs the caller's
 * storing callback as one database change, for which Prepare must have created the table.
 */
#include "tools/gameserver/BankShop.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <vector>

#include "tools/gameserver/Database.h"
#include "tools/gameserver/KitCredit.h"
#include "tools/gameserver/FlashSale.h"
#include "tools/gameserver/Numbers.h"

namespace gameserver::bank_shop {
namespace {

using Json = nlohmann::ordered_json;

using shop::invalidParameters;
// Checked before the signature work and the parse, so an oversized text costs neither.
constexpr std::size_t maxReceiptBytes = 4096;
constexpr std::size_t maxIdBytes = 128;
// An Ed25519 signature is 64 bytes, so its hex text must have exactly 128 characters.
constexpr std::size_t signatureBytes = 64;
// The client keeps the VIP expiry as a 32-bit count of Unix seconds.
constexpr std::int64_t maxExpiry = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t secondsPerDay = 24 * 60 * 60;

using shop::At;
using shop::Refuse;
using shop::Whole;

// One bad character or an odd length rejects the whole text. Each pair builds one byte, high digit
// first: "1f" gives 1, then 1 × 16 + 15 = 31. Empty text gives an empty list, not nullopt, so the
// caller checks the length.
std::optional<std::vector<unsigned char>> FromHex(const std::string& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (const char c : {text[i], text[i + 1]}) {
            // Upper-case digits fall through to -1 and are refused.
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return bytes;
}

bool SignatureMatches(const std::string& publicKeyPem, const std::string& text,
                      const std::vector<unsigned char>& signature) {
    // The BIO reads the string's own memory without a copy, so `publicKeyPem` must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.data(), static_cast<int>(publicKeyPem.size())), BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    // A PEM that holds no public key, a private key's included, gives no key here, and a public
    // key of another algorithm is turned away as well.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The digest arguments are null because Ed25519 hashes within its own scheme and takes the
    // message in one call. The results are compared with 1 because an OpenSSL error may be
    // negative, which a plain truth test would take for a match.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

// An id as the store writes one: printable ASCII without blanks.
bool IsId(const Json& value) {
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    // Bytes above ASCII fail whether char is signed or not: they are either negative, and so below
    // 0x20, or above 0x7F.
    return !text.empty() && text.size() <= maxIdBytes &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// Compares without regard to case. The sizes are compared first because this std::equal reads as
// many characters of `other` as `a` has, and the casts matter because tolower is undefined for
// negative values.
bool SameWord(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The pointer leads into `options` and lives no longer than it. When two products share an id, the
// first one wins.
const Json* FindProduct(const Json& options, const std::string& productId) {
    const Json& catalogue = At(options, "DonateCatalog");
    if (!catalogue.is_array())
        return nullptr;
    for (const Json& product : catalogue)
        if (At(product, "id").is_string() && At(product, "id").get<std::string>() == productId)
            return &product;
    return nullptr;
}

// The offer of `list` for the product while the options' offers run.
const Json* RunningOffer(const Json& options, const char* list, const std::string& productId,
                         std::int64_t unixNow) {
    const Json& offers = At(options, "DiscountOfferItems");
    // The end is exclusive: an offer ending at 1,700,003,600 is over at that very second. A
    // missing end time reads as -1, so the offers count as over.
    if (Whole(At(offers, "endTime")).value_or(-1) <= unixNow || !At(offers, list).is_array())
        return nullptr;
    for (const Json& offer : At(offers, list))
        if (At(offer, "id").is_string() && At(offer, "id").get<std::string>() == productId)
            return &offer;
    return nullptr;
}

ShopVerdict CreditCurrency(const Json& options, const Json& profile, const Json& product,
                           const std::string& productId, std::int64_t unixNow) {
    const Json* offer = RunningOffer(options, "BankOffers", productId, unixNow);
    // The player's own flash sale of the pack outbids the offers everyone sees.
    const std::optional<Json> flashSale = flash_sale::Price(options, profile, productId, unixNow);
    // An offer without a price object falls back to the product's own price. The reference may
    // point into `flashSale`, which therefore has to stay alive to the end of the function.
    const Json& price = flashSale                                   ? *flashSale
                        : offer && At(*offer, "price").is_object() ? At(*offer, "price")
                                                                    : At(product, "price");
    const std::optional<std::int64_t> amount = price.is_object() ? Whole(At(price, "value")) : std::nullopt;
    if (!amount || *amount <= 0)
        return Refuse(invalidParameters, "the product gives no amount of money");
    const std::string currency = shop::Currency(price);
    const std::int64_t balance = Balance(profile, currency);
    // The amount is capped before the addition, so a huge catalogue value cannot overflow the sum
    // by itself, and the sum is capped again. The change holds the new balance, not the
    // difference.
    return ShopVerdict{
        Json{{currency, std::min(balance + std::min(*amount, maxBalance), maxBalance)}}, 0, {}};
}

ShopVerdict CreditVip(const Json& options, const Json& profile, const Json& product,
                      const std::string& productId, std::int64_t unixNow) {
    // A missing or negative expiry counts as 0, which is no VIP, and one beyond the 32-bit limit
    // is brought down to it.
    const std::int64_t expiry =
        std::clamp<std::int64_t>(Whole(At(profile, "VipExpiration")).value_or(0), 0, maxExpiry);
    std::int64_t seconds = Whole(At(product, "vipSeconds")).value_or(0);
    const Json& renewal = At(At(At(options, "VIPRenewal"), "items"), productId.c_str());
    // The renewal length replaces the product's only while VIP still runs; an expiry equal to now
    // has ended. Text that is no whole number leaves the product's length in place.
    if (expiry > unixNow && renewal.is_string())
        seconds = ParseWhole(renewal.get<std::string>()).value_or(seconds);
    // The offer's days are added to either length: 30 days with a "durationDiff" of 7 give 37. The
    // clamp keeps a negative value from shortening the pack and the multiplication from
    // overflowing.
    if (const Json* offer = RunningOffer(options, "VIPOffers", productId, unixNow))
        seconds +=
            std::clamp<std::int64_t>(Whole(At(*offer, "durationDiff")).value_or(0), 0, 3650) * secondsPerDay;
    if (seconds <= 0 || seconds > maxExpiry)
        return Refuse(invalidParameters, "the product gives no VIP time");
    // Time still left is extended rather than lost, and an expiry in the past does not eat into
    // the new time.
    const std::int64_t from = std::max(unixNow, expiry);
    return ShopVerdict{
        Json{{"VipExpiration", std::min(from + seconds, maxExpiry)}, {"IsPlayerVip", true}}, 0, {}};
}

std::string Pem(EVP_PKEY* key, bool privatePart) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    const int written = !bio ? 0
                        : privatePart
                            ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                            : PEM_write_bio_PUBKEY(bio.get(), key);
    char* data = nullptr;
    // The data pointer leads into the BIO's own buffer, so the text is copied out before the BIO
    // is freed. An empty string tells the caller that the key could not be written.
    const long size = written == 1 ? BIO_get_mem_data(bio.get(), &data) : 0;
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

std::optional<Receipt> Verify(const std::string& storePublicKeyPem, const std::string& receipt,
                              const std::string& signature, std::string& reason) {
    if (storePublicKeyPem.empty()) {
        reason = "the server has no key of the store to check receipts with";
        return std::nullopt;
    }
    // Any length other than 128 characters skips the decoding and is reported like a signature
    // that does not match.
    const std::optional<std::vector<unsigned char>> bytes =
        signature.size() == 2 * signatureBytes ? FromHex(signature) : std::nullopt;
    if (receipt.empty() || receipt.size() > maxReceiptBytes || !bytes ||
        !SignatureMatches(storePublicKeyPem, receipt, *bytes)) {
        reason = "the receipt is not signed by the store";
        return std::nullopt;
    }
    // The false makes bad JSON give a discarded value instead of an exception.
    const Json document = Json::parse(receipt, nullptr, false);
    if (!IsId(At(document, "transactionId")) || !IsId(At(document, "productId")) ||
        !IsId(At(document, "accountId"))) {
        reason = "the receipt names no transaction, product or player";
        return std::nullopt;
    }
    // Indexing a const JSON object by a key it lacks is undefined, so these reads depend on the
    // IsId checks above.
    return Receipt{document["transactionId"].get<std::string>(), document["productId"].get<std::string>(),
                   document["accountId"].get<std::string>()};
}

ShopVerdict Credit(const Json& options, const Json& profile, const std::string& productId,
                   std::int64_t unixNow) {
    const Json* product = FindProduct(options, productId);
    // "isActive" must be the boolean true; a missing flag or the text "true" keeps the product off
    // sale.
    if (!product || !At(*product, "isActive").is_boolean() || !At(*product, "isActive").get<bool>())
        return Refuse(invalidParameters, "the product " + productId + " is not on sale");
    const std::string type = At(*product, "type").is_string() ? At(*product, "type").get<std::string>() : "";
    if (SameWord(type, "Vip"))
        return CreditVip(options, profile, *product, productId, unixNow);
    if (SameWord(type, "Kit"))
        return CreditKit(options, profile, *product, unixNow);
    // Every other type, a missing one included, is treated as money, and the price's currency
    // rather than the type decides which balance grows.
    return CreditCurrency(options, profile, *product, productId, unixNow);
}

ShopVerdict CreditKit(const Json& options, const Json& profile, const Json& product, std::int64_t unixNow) {
    return kit_credit::Credit(options, profile, product, unixNow);
}

bool MakeStoreKeyPair(std::string& privateKeyPem, std::string& publicKeyPem) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            EVP_PKEY_free);
    if (!key)
        return false;
    // On a false return after this point, one of the two strings may be filled and the other
    // empty.
    privateKeyPem = Pem(key.get(), true);
    publicKeyPem = Pem(key.get(), false);
    return !privateKeyPem.empty() && !publicKeyPem.empty();
}

// The primary key on `id` is what allows a transaction in only once, and IF NOT EXISTS keeps the
// rows of earlier runs.
bool Transactions::Prepare(std::string& error) {
    return database_.Run(
        "CREATE TABLE IF NOT EXISTS store_transactions (id TEXT PRIMARY KEY, device TEXT NOT NULL, "
        "product TEXT NOT NULL, credited INTEGER NOT NULL)",
        {}, error);
}

// An optional that holds false is itself true in a condition, so a caller has to tell three
// results apart: used, unused and unreadable.
std::optional<bool> Transactions::Used(const std::string& transactionId, std::string& error) const {
    std::vector<Database::Row> rows;
    if (!database_.Run("SELECT 1 FROM store_transactions WHERE id = ?", {transactionId}, &rows, error))
        return std::nullopt;
    return !rows.empty();
}

// The row goes in before the credit runs, so a repeated id breaks the primary key and `credit` is
// never called. `credit` has to write through this same database for its writes to be undone with
// the row when it or the commit fails.
bool Transactions::Redeem(const std::string& transactionId, const std::string& device,
                          const std::string& productId, std::int64_t unixNow,
                          const std::function<bool(std::string& error)>& credit, std::string& error) {
    Database::Transaction change(database_);
    return change.Begun(error) &&
           database_.Run("INSERT INTO store_transactions (id, device, product, credited) VALUES (?, ?, ?, ?)",
                         {transactionId, device, productId, unixNow}, error) &&
           credit(error) && change.Commit(error);
}

}  // namespace gameserver::bank_shop
