#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/bus/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/net/fwd.h"

class PriceRenderer;

// The page "RefillGasTank", opened when the player lacks the fuel for the chosen map: it counts down to the
// next unit and the full tank, sells the full tank for gold ("/shop/buyFullFuel") and invites friends for
// the fuel bonus.
class RefillGasTank : public engine::Script {
public:
    static constexpr char PAGE_NAME[] = "RefillGasTank";

    // This client's share of the statics below.
    struct State {
        int32_t minutes = 0;
        int32_t seconds = 0;
        int32_t refillSecondsRemainingCell = 0;
        int32_t refillSecondsRemainingFull = 0;
    };
    static constexpr auto minutes = engine::LiveField{&State::minutes};
    static constexpr auto seconds = engine::LiveField{&State::seconds};
    // Seconds until the next whole unit, as of the last tick of a shown window.
    static constexpr auto refillSecondsRemainingCell = engine::LiveField{&State::refillSecondsRemainingCell};
    // Seconds until the tank is full, as of the last tick of a shown window.
    static constexpr auto RefillSecondsRemainingFull = engine::LiveField{&State::refillSecondsRemainingFull};

    // Where the social networks connect: the invitation and whether one earns the fuel bonus now.
    static inline core::Hook<void()> inviteFriend{"RefillGasTank::inviteFriend"};
    static inline core::Hook<bool()> isBonusForInviteAvailable{"RefillGasTank::isBonusForInviteAvailable"};

    engine::Ref<engine::ui::Label> timer;
    engine::Ref<engine::ui::Label> inviteBonusValue;
    engine::Ref<engine::GameObject> inviteBonus;
    std::vector<engine::Ref<engine::ui::Label>> lblRefillAllGas;
    engine::Ref<PriceRenderer> priceRenderer;
    engine::Ref<engine::GameObject> btnBuy;
    engine::Ref<engine::GameObject> btnCancel;
    engine::Ref<engine::GameObject> btnFriendInvite;

    static RefillGasTank* Instance() { return instance; }

    // Opens the window unless the tank is full.
    void ShowRefillGasTankWindow();
    void BuyFuel();
    void InviteFriends();
    void Cancel();
    // The times of the next unit and of the full tank, shown on the timer.
    void UpdateFuel();
    // The seconds until the fuel, refilling by time, fills the tank; 0 when it is full.
    static int32_t SecondsUntilFull();
    bool IsBusy() const { return m_isBusy; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void LastFriendInviteChanged();
    void OnTimerTick(EventInfo_SimpleEvent&);
    void OnFriendInviteSuccess(EventInfo_SimpleEvent&);
    void OnButton(engine::GameObject* button);
    void OnBuyAnswered(bool success, Http::Response& response);

    bool m_isBusy = false;
    bool subscribed = false;

    static constexpr core::InstanceSlot<RefillGasTank> instance{};
};
