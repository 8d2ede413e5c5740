#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Script.h"
#include "game/core/tasks/InstanceSlot.h"

// A product as the device's store offers it: the price in the player's own money.
struct StoreProduct {
    std::string productId;
    // The store's own price text ("$4.99"), shown as it stands.
    std::string localizedPrice;
    double price = 0;
    // ISO code of the money of `price` ("USD").
    std::string currencyCode;
};

// What became of one purchase. A success means the game server credited the pack and its profile changes
// are already applied; otherwise `message` is what the player is shown. A pending purchase is paid later in
// the store and finished at a later start.
struct StorePurchaseResult {
    std::string productId;
    bool success = false;
    bool pending = false;
    std::string message;
};

// The client's side of real-money purchases: asks the device's store for a product, hands the store's
// receipt to the game server, which credits the pack and answers with profile changes. The client never
// credits a pack itself. One per client, kept across scenes.
class StorePurchases : public engine::Script {
public:
    using Completion = std::function<void(const StorePurchaseResult&)>;

    static StorePurchases* Instance();

    // The store's products with their local prices, in the store's order; empty until the store answered.
    static std::vector<StoreProduct> Products();
    static std::optional<StoreProduct> Product(const std::string& productId);

    // Buys the product: the store's purchase flow, then the server's check of the receipt. `done` is called
    // exactly once, on the main thread; a caller bound to an engine object checks that it is still alive.
    // A second purchase while one is under way is refused at once.
    static void Buy(const std::string& productId, Completion done);
    static bool IsBusy();

    // Purchases the store has paid for that the server has not credited yet.
    static std::vector<std::string> Pending();
    // Hands every pending purchase to the server again; `done` is called once per purchase.
    static void Restore(Completion done);

    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr core::InstanceSlot<StorePurchases> instance{};
};
