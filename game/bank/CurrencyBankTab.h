#pragma once

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/di/Container.h"
#include "game/bank/BankTab.h"
#include "game/core/bus/fwd.h"

class BonusForPurchaseOptions;

// The Gold or the Silver tab: the active packs of its currency, largest first, after the purchase-bonus
// entry when a purchase earns one.
class CurrencyBankTab : public BankTab, public engine::di::Injectable {
public:
    // The first pack's rank; each later pack takes one less, down to the picture with 0.
    static constexpr int32_t FIRST_ORDER = 5;

    engine::Ref<engine::Template> tapjoyItem;
    engine::Ref<engine::Template> freeVehicleItem;
    engine::Ref<engine::Template> bankLotPrefab;
    const BonusForPurchaseOptions* brOptions = nullptr;

    void CreateOrUpdateItems() override;
    // Shown, the tab says which packs the player sees.
    void SetActive(bool en) override;
    void Inject(engine::di::Container& container) override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Rebuild(EventInfo_SimpleEvent&) { CreateOrUpdateItems(); }
    void LogPacks() const;
};
