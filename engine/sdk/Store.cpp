/*
 * Plays an app store on the device: it sells products from a catalogue file, signs receipts with
 * an Ed25519 key and remembers purchases until the application finishes them. Configure has to
 * succeed first, as Buy is refused until then. A purchase goes from Buy into the unfinished list
 * and the ledger file, is handed out again by Unfinished, and leaves through Finish. Each change
 * to the list is written to the ledger before it is reported as done, and is undone in memory if
 * the write fails.
 */
#include "engine/sdk/Store.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/ClientState.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::ordered_json;

// Applies to the catalogue and the ledger alike; a file of exactly 1,048,576 bytes is still read.
constexpr std::uintmax_t maxFileBytes = 1024 * 1024;
constexpr std::size_t maxProducts = 256;
// Buy refuses at this count and ReadLedger rejects more, so Buy does not grow a list that the next
// Configure would turn down for its length.
constexpr std::size_t maxUnfinished = 256;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

struct State {
    bool available = false;
    Store::Flow flow = Store::Flow::Completes;
    std::vector<Store::Product> products;
    std::shared_ptr<EVP_PKEY> key;
    std::filesystem::path ledgerFile;
    // The entries here carry no receipt or signature; those are made on the copies handed to the
    // caller.
    std::vector<Store::Purchase> unfinished;
};

// Each device has its own store account.
State& Client() {
    return Live<State>();
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // The high half of the byte comes first, so 0xAF becomes "af" and the text is twice as
        // long as the input.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    // The size is checked before anything is read, so an oversized file is not loaded into memory.
    if (code || size > maxFileBytes) {
        error = "cannot read " + file.string() + (code ? "" : ": larger than 1 MiB");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::vector<Store::Product>> ReadProducts(const std::string& text, std::string& error) {
    // With exceptions turned off, broken JSON gives a discarded value that is not an object, so it
    // ends in the same error as a wrong layout.
    const Json document = Json::parse(text, nullptr, false);
    const Json* list =
        document.is_object() && document.contains("products") ? &document["products"] : nullptr;
    if (!list || !list->is_array() || list->size() > maxProducts) {
        error = "the store's catalogue is not an object with a list \"products\" of at most 256";
        return std::nullopt;
    }
    std::vector<Store::Product> products;
    for (const Json& entry : *list) {
        // A missing field falls back to a null value, which fails the type test, so absent and
        // wrongly typed fields are treated alike. One bad product rejects the whole catalogue.
        if (!entry.is_object() || !entry.value("productId", Json()).is_string() ||
            !entry.value("localizedPrice", Json()).is_string() || !entry.value("price", Json()).is_number() ||
            !entry.value("currencyCode", Json()).is_string()) {
            error =
                "a product of the store's catalogue lacks a text productId, localizedPrice, currencyCode "
                "or a number price";
            return std::nullopt;
        }
        products.push_back({entry["productId"].get<std::string>(), entry["localizedPrice"].get<std::string>(),
                            entry["price"].get<double>(), entry["currencyCode"].get<std::string>()});
    }
    return products;
}

Json ToJson(const Store::Purchase& purchase) {
    return Json{{"transactionId", purchase.transactionId},
                {"productId", purchase.productId},
                {"accountId", purchase.accountId},
                {"pending", purchase.pending}};
}

// The ledger holds what the store owes the application; the receipts are signed again as they are handed
// out, so a key changed between runs still gives receipts the server of the new key takes.
std::optional<std::vector<Store::Purchase>> ReadLedger(const std::filesystem::path& file,
                                                       std::string& error) {
    std::error_code code;
    // No path or no file yet means a store that owes nothing, not an error; a first run starts
    // this way.
    if (file.empty() || !std::filesystem::exists(file, code))
        return std::vector<Store::Purchase>{};
    const std::optional<std::string> text = ReadSmallFile(file, error);
    if (!text)
        return std::nullopt;
    const Json document = Json::parse(*text, nullptr, false);
    if (!document.is_array() || document.size() > maxUnfinished) {
        error = "the store's ledger " + file.string() + " is not a list of at most 256 purchases";
        return std::nullopt;
    }
    std::vector<Store::Purchase> purchases;
    for (const Json& entry : document) {
        if (!entry.is_object() || !entry.value("transactionId", Json()).is_string() ||
            !entry.value("productId", Json()).is_string() || !entry.value("accountId", Json()).is_string()) {
            error = "the store's ledger " + file.string() + " holds a purchase without its ids";
            return std::nullopt;
        }
        purchases.push_back({entry["transactionId"].get<std::string>(),
                             entry["productId"].get<std::string>(),
                             entry["accountId"].get<std::string>(),
                             entry.value("pending", false),
                             {},
                             {}});
    }
    return purchases;
}

// Written beside and renamed over the old one, so that a crash leaves one whole ledger.
bool WriteLedger(const State& state) {
    // Without a ledger path the purchases live only in memory, and every write counts as
    // successful.
    if (state.ledgerFile.empty())
        return true;
    Json document = Json::array();
    for (const Store::Purchase& purchase : state.unfinished)
        document.push_back(ToJson(purchase));
    const std::filesystem::path temporary = state.ledgerFile.string() + ".tmp";
    {
        // The inner block closes the file before the rename, which some platforms refuse on an
        // open file. A failed write returns here and leaves the old ledger in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump();
        out.flush();
        if (!out)
            return false;
    }
    std::error_code code;
    std::filesystem::rename(temporary, state.ledgerFile, code);
    return !code;
}

std::string Sign(EVP_PKEY* key, const std::string& text) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char signature[64];
    std::size_t size = sizeof signature;
    // Ed25519 takes no separate digest, hence the null digest argument, and signs the whole text
    // in one call. The signature is 64 bytes, so the result is 128 hex digits, or an empty text on
    // failure.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), signature, &size, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1)
        return {};
    return Hex(signature, size);
}

// Needs a loaded key. Both callers have one: Buy checks that the store is available, and the
// unfinished list is filled only after Configure has set the key.
void SignReceipt(const State& state, Store::Purchase& purchase) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The signature covers exactly these bytes, so a receipt parsed and written out differently
    // would no longer verify. The time is taken at signing, so handing the same purchase out later
    // gives another receipt.
    purchase.receipt = Json{
        {"transactionId", purchase.transactionId},
        {"productId", purchase.productId},
        {"accountId", purchase.accountId},
        {"purchaseTime",
         now}}.dump();
    purchase.signature = Sign(state.key.get(), purchase.receipt);
}

std::string NewTransactionId() {
    unsigned char bytes[16];
    // Sixteen random bytes give "T" and 32 hex digits. An empty id signals failure, and Buy then
    // answers Unavailable.
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    return "T" + Hex(bytes, sizeof bytes);
}

std::string Pem(EVP_PKEY* key, bool privatePart) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio)
        return {};
    const int written = privatePart
                            ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                            : PEM_write_bio_PUBKEY(bio.get(), key);
    if (written != 1)
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the BIO, which is freed on return, so it is copied into the string
    // first.
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

bool Store::Configure(const Settings& settings, std::string& error) {
    State& state = Client();
    // The old setup is dropped before anything is read, so a failed Configure leaves the store
    // unavailable instead of running on earlier settings.
    state = State{};
    const std::optional<std::string> catalogue = ReadSmallFile(settings.productsFile, error);
    std::optional<std::vector<Product>> products = catalogue ? ReadProducts(*catalogue, error) : std::nullopt;
    if (!products)
        return false;
    // This BIO reads straight from the settings' text without copying it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(settings.privateKeyPem.data(), static_cast<int>(settings.privateKeyPem.size())),
        BIO_free);
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        error = "the store's key is not an Ed25519 private key in PEM";
        return false;
    }
    std::optional<std::vector<Purchase>> ledger = ReadLedger(settings.ledgerFile, error);
    if (!ledger)
        return false;
    // The catalogue, key and ledger have all been accepted by now; until here they were held in
    // locals.
    state.products = std::move(*products);
    state.key = std::shared_ptr<EVP_PKEY>(key.release(), EVP_PKEY_free);
    state.flow = settings.flow;
    state.ledgerFile = settings.ledgerFile;
    state.unfinished = std::move(*ledger);
    // A purchase left pending by an earlier run counts as paid after a restart: Buy returned it
    // without a receipt, and Unfinished now signs it. The write below stores the change.
    for (Purchase& purchase : state.unfinished)
        purchase.pending = false;
    state.available = WriteLedger(state);
    if (!state.available)
        error = "cannot write the store's ledger " + settings.ledgerFile.string();
    return state.available;
}

bool Store::Available() {
    return Client().available;
}

void Store::SetFlow(Flow flow) {
    Client().flow = flow;
}

const std::vector<Store::Product>& Store::Products() {
    return Client().products;
}

Store::Result Store::Buy(const std::string& productId, const std::string& accountId) {
    State& state = Client();
    if (!state.available)
        return {Outcome::Unavailable, {}};
    // The product is looked up before the flow is considered, so an unknown one is reported as
    // such even when the flow cancels.
    const bool known = std::any_of(state.products.begin(), state.products.end(),
                                   [&](const Product& product) { return product.productId == productId; });
    if (!known)
        return {Outcome::UnknownProduct, {}};
    if (state.flow == Flow::Cancels)
        return {Outcome::Cancelled, {}};
    Purchase purchase{NewTransactionId(), productId, accountId, state.flow == Flow::Pends, {}, {}};
    if (purchase.transactionId.empty() || state.unfinished.size() >= maxUnfinished)
        return {Outcome::Unavailable, {}};
    // Recorded and written before the caller hears of it, so a purchase reported as made is
    // already in the ledger. If the write fails the entry is taken off again and nothing was
    // bought.
    state.unfinished.push_back(purchase);
    if (!WriteLedger(state)) {
        state.unfinished.pop_back();
        return {Outcome::Unavailable, {}};
    }
    if (purchase.pending)
        return {Outcome::Pending, std::move(purchase)};
    SignReceipt(state, purchase);
    return {Outcome::Purchased, std::move(purchase)};
}

std::vector<Store::Purchase> Store::Unfinished() {
    State& state = Client();
    // Works on a copy, so the receipts do not end up in the stored list. Pending purchases are
    // included but stay unsigned.
    std::vector<Purchase> purchases = state.unfinished;
    for (Purchase& purchase : purchases)
        if (!purchase.pending)
            SignReceipt(state, purchase);
    return purchases;
}

bool Store::Finish(const std::string& transactionId) {
    State& state = Client();
    const auto found =
        std::find_if(state.unfinished.begin(), state.unfinished.end(),
                     [&](const Purchase& purchase) { return purchase.transactionId == transactionId; });
    if (found == state.unfinished.end())
        return false;
    // Copied because erasing destroys the entry, which is needed again if the write fails.
    const Purchase kept = *found;
    const auto at = state.unfinished.erase(found);
    if (!WriteLedger(state)) {
        // The iterator points at the entry after the erased one, so inserting there restores the
        // order: with A, B, C and B erased, it stands at C and B goes back before it.
        state.unfinished.insert(at, kept);
        return false;
    }
    return true;
}

bool Store::MakeKeyPair(std::string& privateKeyPem, std::string& publicKeyPem) {
    // If no key can be made, both output texts are left as they were. Otherwise the private text
    // is in the form Configure accepts, and the public one is for checking receipts.
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key)
        return false;
    privateKeyPem = Pem(key.get(), true);
    publicKeyPem = Pem(key.get(), false);
    return !privateKeyPem.empty() && !publicKeyPem.empty();
}

}  // namespace engine::sdk
