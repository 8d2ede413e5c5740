/*
 * Sells the store's products for real money and has the game server credit each paid purchase. Buy
 * runs the store's flow and passes a paid outcome to Deliver, which posts the receipt and
 * signature; Restore sends unfinished purchases through the same Deliver, one at a time. A
 * purchase is finished with the store only after the server has answered that it is credited, so
 * one that fails on the way stays in the store's unfinished list for a later Restore. One busy
 * flag in the client's state covers both paths, and the path that set it has to clear it.
 */
#include "game/services/StorePurchases.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/sdk/Store.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/ProfileInfo.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(StorePurchases, "StorePurchases");

namespace {

using engine::sdk::Store;

constexpr const char* logPrefix = "[StorePurchases] ";
// A server's refusal is shown as it says it, within reason.
constexpr std::size_t maxMessageBytes = 200;

struct State {
    // A purchase or a restore is with the store or the server.
    bool busy = false;
    // Set when a profile load has started the restore, so that later loads do not start it again.
    bool restored = false;
};

State& Client() {
    return engine::Live<State>();
}

StorePurchaseResult Failure(const std::string& productId, std::string message) {
    return StorePurchaseResult{productId, false, false, std::move(message)};
}

// Printable ASCII only: the text comes from outside and goes into the log and on the screen.
std::string ServerMessage(const Http::Response& response) {
    const JsonPrefs* prefs = response.Prefs();
    std::string message = prefs ? prefs->ValueString("message") : std::string();
    // Bytes above 0x7E go whether char is signed or not: a signed one reads them as negative and
    // fails the first test. Characters are removed, not replaced, so a line break between "Sold"
    // and "out" leaves "Soldout".
    message.erase(std::remove_if(message.begin(), message.end(), [](char c) { return c < 0x20 || c > 0x7E; }),
                  message.end());
    // Cut after the filter, when one byte is one character, so none is split. The limit counts the
    // server's text alone: with the 26 characters in front and the full stop behind, such a
    // message has at most 227.
    if (message.size() > maxMessageBytes)
        message.resize(maxMessageBytes);
    // Covers a response without prefs as well as a message the filter has emptied.
    if (message.empty())
        message = response.Reason().empty() ? "the server did not answer" : response.Reason();
    return "The purchase was refused: " + message + ".";
}

// Tells the log and the player first, then the caller. A success raises no box; pending and
// cancelled purchases raise none either, because Buy calls done for them directly.
void Finish(const StorePurchases::Completion& done, const StorePurchaseResult& result) {
    if (!result.success && !result.message.empty()) {
        engine::Debug::Log(std::string(logPrefix) + result.productId + ": " + result.message);
        MessageBox::Show(MessageBox::Type::Info, result.message);
    }
    if (done)
        done(result);
}

// Hands one paid purchase's receipt to the server; the store lets go of it once the server has credited it,
// now or before.
void Deliver(const Store::Purchase& purchase, StorePurchases::Completion done) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/buyProduct");
    request->Form().AddField("receipt", purchase.receipt);
    request->Form().AddField("signature", purchase.signature);
    // Copied out because the callbacks may run after this call has returned, when the caller's
    // purchase can be gone: in DeliverEach it is a local.
    const std::string transactionId = purchase.transactionId;
    const std::string productId = purchase.productId;
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [transactionId, productId, done](Http::Response&) {
            // Finishing any earlier would give up the store's record, from which Restore resends
            // the receipt.
            Store::Finish(transactionId);
            engine::Debug::Log(std::string(logPrefix) + "the server credited " + productId + " (" +
                               transactionId + ")");
            Finish(done, StorePurchaseResult{productId, true, false, {}});
        },
        [transactionId, productId, done](Http::Response& response) {
            const JsonPrefs* prefs = response.Prefs();
            // A refusal can still say that the receipt is credited; such a purchase would
            // otherwise be sent again at each restore. Without the flag, or without prefs, it
            // stays unfinished and can be delivered again.
            if (prefs && prefs->ValueBool("credited", false))
                Store::Finish(transactionId);
            Finish(done, Failure(productId, ServerMessage(response)));
        });
}

// Runs the purchases one after the other, so that the busy flag covers them all.
void DeliverEach(std::vector<Store::Purchase> purchases, std::size_t next, StorePurchases::Completion done) {
    // Ends the chain. With two purchases the calls run with next 0, 1 and 2, and the third clears
    // the flag.
    if (next == purchases.size()) {
        Client().busy = false;
        return;
    }
    // A copy, because the vector moves into the callback below and a reference into it would
    // depend on that callback's lifetime.
    const Store::Purchase purchase = purchases[next];
    Deliver(purchase, [purchases = std::move(purchases), next, done](const StorePurchaseResult& result) {
        // The busy flag is still set here, so a callback that calls Buy is refused, even after the
        // last purchase.
        if (done)
            done(result);
        DeliverEach(purchases, next + 1, done);
    });
}

}  // namespace

StorePurchases* StorePurchases::Instance() {
    return instance;
}

std::vector<StoreProduct> StorePurchases::Products() {
    std::vector<StoreProduct> products;
    for (const Store::Product& product : Store::Products())
        products.push_back({product.productId, product.localizedPrice, product.price, product.currencyCode});
    return products;
}

std::optional<StoreProduct> StorePurchases::Product(const std::string& productId) {
    // The loop walks a list made for this call, so the match can be moved out of it.
    for (StoreProduct& product : Products())
        if (product.productId == productId)
            return std::move(product);
    return std::nullopt;
}

void StorePurchases::Buy(const std::string& productId, Completion done) {
    if (!instance || !Store::Available()) {
        Finish(done, Failure(productId, "The store is not available."));
        return;
    }
    State& state = Client();
    if (state.busy) {
        Finish(done, Failure(productId, "A purchase is under way."));
        return;
    }
    const Store::Result bought = Store::Buy(productId, std::to_string(ProfileInfo::profileId));
    switch (bought.outcome) {
        case Store::Outcome::Purchased:
            break;
        case Store::Outcome::Pending:
            engine::Debug::Log(std::string(logPrefix) + productId + " is pending with the store");
            if (done)
                done(StorePurchaseResult{productId, false, true,
                                         "The payment is pending; the pack comes once the store has it."});
            return;
        case Store::Outcome::Cancelled:
            engine::Debug::Log(std::string(logPrefix) + productId + " was cancelled in the store");
            if (done)
                done(Failure(productId, "The purchase was cancelled."));
            return;
        case Store::Outcome::UnknownProduct:
            Finish(done, Failure(productId, "The store does not sell this product."));
            return;
        case Store::Outcome::Unavailable:
            Finish(done, Failure(productId, "The store is not available."));
            return;
    }
    // Set for a paid purchase alone, since the outcomes above return with nothing left to clear
    // it, and before Deliver, so that no answer can come ahead of it.
    state.busy = true;
    Deliver(bought.purchase, [done](const StorePurchaseResult& result) {
        // Cleared before done runs, so the callback may start the next purchase at once.
        Client().busy = false;
        if (done)
            done(result);
    });
}

bool StorePurchases::IsBusy() {
    return Client().busy;
}

std::vector<std::string> StorePurchases::Pending() {
    std::vector<std::string> products;
    for (const Store::Purchase& purchase : Store::Unfinished())
        products.push_back(purchase.productId);
    return products;
}

void StorePurchases::Restore(Completion done) {
    State& state = Client();
    // Unlike Buy, a restore that cannot start is silent: done is not called and no message is
    // shown.
    if (!instance || state.busy || !Store::Available())
        return;
    std::vector<Store::Purchase> paid;
    // Purchases whose payment is still pending stay with the store and are not delivered.
    for (Store::Purchase& purchase : Store::Unfinished())
        if (!purchase.pending)
            paid.push_back(std::move(purchase));
    if (paid.empty())
        return;
    engine::Debug::Log(std::string(logPrefix) + "restoring " + std::to_string(paid.size()) +
                       " purchase(s) the server has not credited");
    state.busy = true;
    DeliverEach(std::move(paid), 0, std::move(done));
}

void StorePurchases::Awake() {
    // A second instance stops here, before it subscribes to the profile event.
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject,
                       "[StorePurchases] A second store service is destroyed."))
        return;
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &StorePurchases::OnProfileLoaded>(this, 3);
}

void StorePurchases::OnDestroy() {
    // Undone in the reverse order of Awake, so no event finds a handler whose instance has already
    // left the slot.
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &StorePurchases::OnProfileLoaded>(this);
    instance.Release(this);
}

// Purchases paid while the application was away are delivered once the player is known to the server; a
// purchase still under way then leaves the restore to the next profile load.
void StorePurchases::OnProfileLoaded(EventInfo_SimpleEvent&) {
    State& state = Client();
    if (state.restored || state.busy || instance != this)
        return;
    state.restored = true;
    // No completion is needed: Deliver logs a credit, and Finish logs a refusal and shows it to
    // the player.
    Restore({});
}
