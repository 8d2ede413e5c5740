#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/fwd.h"
#include "engine/routine/Routine.h"
#include "engine/ui/fwd.h"
#include "game/bank/BankTab.h"
#include "game/core/bus/fwd.h"

class FuelBarManager;
class IItem;
class InterfaceElementBase;
class UniAligner;
class VipDescriptions;

// The Vip tab: the VIP periods on sale, longest first. Shown to a player without VIP, it makes the
// hangar's VIP-only marks blink to show what VIP adds.
class VIPBankTab : public BankTab {
public:
    static constexpr float BLINK_INTERVAL = 1.0f;

    // This client's share of the statics below.
    struct State {
        bool isOnScreen = false;
    };

    engine::Ref<engine::ui::Sprite> icoVipFuelBar;
    engine::Ref<engine::ui::Sprite> icoVipUserLevel;
    std::vector<engine::Ref<engine::GameObject>> otherBlinkingElementsGameObjects;
    engine::Ref<FuelBarManager> fuelBarManagerFromTopPanel;
    engine::Ref<engine::ui::Label> lblVipTimer;
    engine::Ref<UniAligner> headerAligner;
    engine::Ref<VipDescriptions> descriptions;

    VIPBankTab();
    ~VIPBankTab() override;

    // The Vip tab is shown.
    static bool IsOnScreen() { return isOnScreen.live(); }

    void CreateOrUpdateItems() override;
    void SetActive(bool en) override;
    // Centres the pack of the product in the list; nothing when no pack has that id.
    void GoToNeededOffer(const std::string& productId);
    // Takes the item out of the list without destroying its object.
    void SomeItemDestructed(IItem* item);
    bool IsBlinking() const { return !blinkingRoutines.empty(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void OnVipStatusUpdated(EventInfo_B&);
    void PrepareBlinkLists();
    void UpdateHeader();
    void StartBlinking();
    void StopBlinking();
    // What the player reads on the packs, as the tab comes into view.
    void LogPacks() const;

    std::vector<engine::Ref<engine::ui::Sprite>> blinkingSprites;
    std::vector<engine::Coroutine> blinkingRoutines;
    std::vector<engine::Color> initialColors;
    bool isInited = false;
    bool blinkPending = false;
    std::vector<std::unique_ptr<InterfaceElementBase>> otherBlinkingElements;

    static constexpr auto isOnScreen = engine::LiveField{&State::isOnScreen};
};
