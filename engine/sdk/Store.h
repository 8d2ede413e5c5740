#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::sdk {

// The device's application store, headless: it sells the products of its catalogue for the player's own
// money, signs the receipt of each paid purchase with the store's Ed25519 key, and keeps the purchases the
// application has not finished in a file of the device, so that they survive a restart (restore). How it
// answers a purchase is set by the program or a test, never by the application.
class Store {
public:
    Store() = delete;

    struct Product {
        std::string productId;
        std::string localizedPrice;
        double price = 0;
        std::string currencyCode;
    };

    // What the store does with the purchases asked for from now on.
    enum class Flow {
        Completes,  // paid at once
        Cancels,    // the player closes the payment sheet
        Pends,      // paid later, outside the application; paid by the next start
    };

    struct Settings {
        // A JSON object {"products": [{"productId", "localizedPrice", "price", "currencyCode"}]}.
        std::filesystem::path productsFile;
        // The store's private key, PEM.
        std::string privateKeyPem;
        Flow flow = Flow::Completes;
        // The device's record of unfinished purchases; none kept when empty.
        std::filesystem::path ledgerFile;
    };

    // A purchase the store holds for the application. `receipt` is the text the store signed: a JSON object
    // {"transactionId", "productId", "accountId", "purchaseTime"}; `signature` its Ed25519 signature in
    // lower-case hex. A pending purchase has neither yet.
    struct Purchase {
        std::string transactionId;
        std::string productId;
        std::string accountId;
        bool pending = false;
        std::string receipt;
        std::string signature;
    };

    enum class Outcome { Purchased, Pending, Cancelled, UnknownProduct, Unavailable };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        Purchase purchase;
    };

    // Reads the catalogue, the key and the ledger; the ledger's pending purchases are paid now. False, with
    // `error`, when any of them cannot be read; the store is unavailable then.
    static bool Configure(const Settings& settings, std::string& error);
    static bool Available();
    static void SetFlow(Flow flow);
    static const std::vector<Product>& Products();

    // The purchase flow for one product, bound to the application's account id.
    static Result Buy(const std::string& productId, const std::string& accountId);
    // The purchases paid or pending that the application has not finished, oldest first.
    static std::vector<Purchase> Unfinished();
    // The application has delivered the purchase; the store forgets it. False for one it does not hold.
    static bool Finish(const std::string& transactionId);

    // A fresh key pair of the store, PEM; false when it cannot be made.
    static bool MakeKeyPair(std::string& privateKeyPem, std::string& publicKeyPem);
};

}  // namespace engine::sdk
