#include "game/services/StorePurchases.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(StorePurchases, "StorePurchases");

StorePurchases* StorePurchases::Instance() {
    return instance;
}

std::vector<StoreProduct> StorePurchases::Products() {
    return {};
}

std::optional<StoreProduct> StorePurchases::Product(const std::string&) {
    return std::nullopt;
}

void StorePurchases::Buy(const std::string& productId, Completion done) {
    if (done)
        done(StorePurchaseResult{productId, false, false, "The store is not available."});
}

bool StorePurchases::IsBusy() {
    return false;
}

std::vector<std::string> StorePurchases::Pending() {
    return {};
}

void StorePurchases::Restore(Completion) {}

void StorePurchases::Awake() {
    if (!instance.Take(this, core::SecondInstance::DestroysItsObject,
                       "[StorePurchases] A second store service is destroyed."))
        return;
    DontDestroyOnLoad(gameObject());
}

void StorePurchases::OnDestroy() {
    instance.Release(this);
}
